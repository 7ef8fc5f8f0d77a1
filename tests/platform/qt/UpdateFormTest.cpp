/*
 * These tests drive an UpdateForm subclass through the test fixture. Each test opens a NameForm on
 * the fixture's first thread with a request code, then works its bound controls with typing, OK,
 * Cancel, Escape, Enter or the history key. It then checks the response codes recorded, the
 * message boxes shown and the records left in the Birthday file. NameForm overrides primeRecord,
 * fieldAccepted and checkEntries, so the tests can see when and how often the base class calls
 * them. Message box answers are queued in f.ui.messages.answers before the action that asks.
 */
#include "platform/qt/UpdateForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "support/FormFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::activate;
using test::click;
using test::control;
using test::FormFixture;
using test::tabOut;
using test::typedDate;
using test::typeInto;

// A small form over the Birthday file: the last name, the date of birth, one tick box and
// the memo. It primes new records with a note and counts its checks.
class NameForm : public UpdateForm {
  public:
    // The object names given to the controls are the keys that control() and findChild use in
    // every test below, so renaming one breaks the lookups.
    NameForm(AppContext& app, ThreadContext& thread, QWidget* owner, Done done)
        : UpdateForm(app, thread, thread.files().birthdays(), "NameForm", owner, std::move(done)) {
        auto* layout = new QVBoxLayout(this);
        auto* name = bindEntry(new QLineEdit(this), bir::LASTNAME, "s25");
        name->setObjectName("BIR:LASTNAME");
        auto* dob = bindEntry(new QLineEdit(this), bir::DOB, "D17B");
        dob->setObjectName("BIR:DOB");
        auto* skip = bindCheck(new QCheckBox(this), bir::SKIPPRINTBIRTH);
        skip->setObjectName("BIR:SKIPPRINTBIRTH");
        auto* memo = bindMemo(new QPlainTextEdit(this));
        memo->setObjectName("BIR:NOTESBIG");
        // The completion test expects fields accepted in the order name, date, tick box, memo,
        // which is the order they are added here.
        for (QWidget* w :
             {static_cast<QWidget*>(name), static_cast<QWidget*>(dob), static_cast<QWidget*>(skip),
              static_cast<QWidget*>(memo), static_cast<QWidget*>(okButton()),
              static_cast<QWidget*>(cancelButton())}) {
            layout->addWidget(w);
        }
        // The tests show Add for InsertRecord, Edit for ChangeRecord and View for ViewRecord.
        setCaptions("Add", "Edit", "View");
        setFirstFocus(name);
    }

    // Checks stays at 0 after a view and after an Enter refused for an unreadable entry, so it
    // shows whether completion got as far as checkEntries.
    int checks = 0;
    // The memo is recorded as UpdateForm::kMemoField, since it has no field number of its own
    // here.
    std::vector<int> accepted;

  protected:
    // The insert test finds "primed" in the stored NOTES field, although the form has no control
    // for NOTES.
    void primeRecord() override { record().setText(bir::NOTES, "primed"); }
    void fieldAccepted(int field) override { accepted.push_back(field); }
    // This always passes, so completion here depends only on entries being readable and the write
    // succeeding.
    bool checkEntries() override {
        ++checks;
        return true;
    }
};

struct Fixture : FormFixture {
    // Opens the form on the first thread with `request`, as a list does.
    NameForm* open(std::uint8_t request) {
        first.requestCode = request;
        auto* form = new NameForm(app, first, &owner, recorder());
        form->start();
        if (request != DeleteRecord) activate(form);
        return form;
    }
    // The person stored here is what the Change and View tests open and edit.
    void addSmith() {
        addPerson([](RecordBuffer& b) {
            b.setText(bir::LASTNAME, "Smith");
            b.setText(bir::FIRSTNAME, "Ann");
            b.setDate(bir::DOB, test::ymd(1980, 3, 15));
        });
    }
};

TEST(UpdateForm, InsertAddsAPrimedRecordWithWhatWasTyped) {
    Fixture f;
    f.addSmith();
    QPointer<NameForm> form = f.open(InsertRecord);
    EXPECT_EQ(form->windowTitle(), "Add");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowModality(), Qt::NonModal);  // it blocks only its caller
    EXPECT_EQ(f.first.requestCode, NoRequest);
    // On insert the name entry starts empty even though the buffer last held Smith.
    EXPECT_EQ(control(form, "BIR:LASTNAME")->text(), "");  // cleared, not the caller's person
    EXPECT_TRUE(f.responses.empty());                      // start() returned; nothing ended

    typeInto(control(form, "BIR:LASTNAME"), "Jones");
    control<QCheckBox>(form, "BIR:SKIPPRINTBIRTH")->click();
    // The memo takes no more than the record keeps.
    auto* memo = control<QPlainTextEdit>(form, "BIR:NOTESBIG");
    memo->setFocus(Qt::MouseFocusReason);
    // Five characters more than the memo holds are inserted, and only kMemoCapacity of them
    // remain.
    memo->insertPlainText(QString(kMemoCapacity + 5, QLatin1Char('m')));
    EXPECT_EQ(memo->toPlainText().size(), kMemoCapacity);
    click(form->findChild<QPushButton*>("OK"));

    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
    EXPECT_EQ(f.first.responseCode, RequestCompleted);
    // A QPointer becomes null if closing deleted the form, so this passes whether the form was
    // hidden or deleted.
    EXPECT_FALSE(form && form->isVisible());
    const auto jones = f.stored("Jones", "");
    ASSERT_TRUE(jones);
    EXPECT_EQ(jones->fields[bir::NOTES].text, "primed");
    EXPECT_EQ(jones->fields[bir::SKIPPRINTBIRTH].number, 1);
    EXPECT_EQ(jones->memo, std::string(kMemoCapacity, 'm'));
    EXPECT_TRUE(f.stored("Smith", "Ann"));
    // The window's place is kept under the form's name.
    EXPECT_TRUE(f.settings.fetchValue("NameForm", "XPos").has_value());
    // An empty procedure means no error was recorded on the thread.
    EXPECT_EQ(f.first.errors().procedure(), "");
}

TEST(UpdateForm, ChangeWritesBackAndViewWritesNothing) {
    Fixture f;
    f.addSmith();
    QPointer<NameForm> form = f.open(ChangeRecord);
    EXPECT_EQ(form->windowTitle(), "Edit");
    EXPECT_EQ(control(form, "BIR:DOB")->text(), typedDate(test::ymd(1980, 3, 15)));
    typeInto(control(form, "BIR:DOB"), typedDate(test::ymd(1981, 4, 16)));
    click(form->findChild<QPushButton*>("OK"));
    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
    EXPECT_EQ(f.stored("Smith", "Ann")->fields[bir::DOB].number, test::ymd(1981, 4, 16));

    // This fetches Smith again by the name key, so the view opens on the record just written.
    ASSERT_EQ(f.people().fetch(birkey::NameKey), true);
    form = f.open(ViewRecord);
    EXPECT_EQ(form->windowTitle(), "View");
    EXPECT_TRUE(control(form, "BIR:LASTNAME")->isReadOnly());
    EXPECT_FALSE(control<QCheckBox>(form, "BIR:SKIPPRINTBIRTH")->isEnabled());
    click(form->findChild<QPushButton*>("OK"));
    EXPECT_EQ(f.responses.back(), RequestCompleted);
    // Viewing completes without calling checkEntries, since nothing can have changed.
    EXPECT_EQ(form->checks, 0);
}

TEST(UpdateForm, CancelAfterChangesAsksWhetherToSave) {
    struct Case {
        int answer;  // 1 Yes, 2 No, 3 Cancel
        std::vector<std::uint8_t> responses;
        const char* storedName;
    };
    // The cases are: Yes saves "Smythe" and completes; No cancels and leaves "Smith"; Cancel sends
    // no response and keeps the form open with the typed name.
    for (const Case& c : {Case{1, {RequestCompleted}, "Smythe"},
                          Case{2, {RequestCancelled}, "Smith"}, Case{3, {}, "Smith"}}) {
        SCOPED_TRACE(c.answer);
        Fixture f;
        f.addSmith();
        QPointer<NameForm> form = f.open(ChangeRecord);
        typeInto(control(form, "BIR:LASTNAME"), "Smythe");
        // The answer is queued before the click because the question is asked during Cancel's
        // handling.
        f.ui.messages.answers = {c.answer};
        click(form->findChild<QPushButton*>("CANCEL"));

        ASSERT_EQ(f.ui.messages.shown.size(), 1u);
        const MessageRequest& asked = f.ui.messages.shown[0];
        EXPECT_EQ(asked.caption, "Save Record");
        EXPECT_EQ(asked.text, "Do you want to save the changes to this record?");
        EXPECT_EQ(asked.buttons, "&Yes|&No|&Cancel");
        // Button 3 is Cancel, so a bare Enter on the question keeps the form open.
        EXPECT_EQ(asked.defaultButton, 3);
        EXPECT_EQ(f.responses, c.responses);
        // One record in every case means a Yes replaces Smith rather than adding Smythe beside
        // him.
        EXPECT_EQ(f.people().recordCount(), 1);
        const std::string other = std::string(c.storedName) == "Smith" ? "Smythe" : "Smith";
        EXPECT_TRUE(f.stored(c.storedName, "Ann"));
        EXPECT_FALSE(f.stored(other, "Ann"));
        if (c.answer == 2) {
            EXPECT_EQ(f.buffer().text(bir::LASTNAME), "Smith");  // as it was
        }
        if (c.answer == 3) {
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(control(form, "BIR:LASTNAME")->text(), "Smythe");
        }
    }
}

// Escape in an entry cancels the form. With nothing typed the form sends RequestCancelled without
// asking to save.
TEST(UpdateForm, CancelWithoutChangesAsksNothing) {
    Fixture f;
    f.addSmith();
    QPointer<NameForm> form = f.open(ChangeRecord);
    QTest::keyClick(control(form, "BIR:LASTNAME"), Qt::Key_Escape);
    EXPECT_TRUE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCancelled});
}

// A refused entry gets the focus back, with its value selected, once the event loop has
// ended the focus change under way.
bool focusIsBack(QLineEdit* entry) {
    return entry->hasFocus() && !entry->text().isEmpty() && entry->selectedText() == entry->text();
}

TEST(UpdateForm, AnEntryThatCannotBeReadIsRefusedAndTheFieldKeepsItsValue) {
    Fixture f;
    f.addSmith();
    QPointer<NameForm> form = f.open(ChangeRecord);
    QLineEdit* dob = control(form, "BIR:DOB");
    // The expected text comes from the same parser and user locale conventions, so the test does
    // not depend on the wording or the date order.
    const std::string expected = parseDateEntry("99/99/1980", conventionsOfUserLocale()).error();
    ASSERT_FALSE(expected.empty());

    // Left with Tab: the message, the old value back, and the focus back in the entry.
    typeInto(dob, "99/99/1980");
    tabOut(dob);
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].text, expected);
    EXPECT_EQ(f.buffer().date(bir::DOB), test::ymd(1980, 3, 15));
    EXPECT_EQ(dob->text(), typedDate(test::ymd(1980, 3, 15)));
    // The focus only returns after the event loop has finished the Tab's focus change, hence the
    // wait.
    EXPECT_TRUE(test::waitUntil([dob] { return focusIsBack(dob); }));

    // With Enter (OK is the default button): refused the same way, and nothing is saved.
    typeInto(dob, "99/99/1980");
    QTest::keyClick(dob, Qt::Key_Return);
    // A second message with no response and no checks means the refused entry stops completion
    // before checkEntries runs.
    EXPECT_EQ(f.ui.messages.shown.size(), 2u);
    EXPECT_TRUE(f.responses.empty());
    EXPECT_EQ(form->checks, 0);
    EXPECT_TRUE(test::waitUntil([dob] { return focusIsBack(dob); }));

    // A good entry and Enter complete the form as OK does, checks included.
    typeInto(dob, typedDate(test::ymd(1990, 1, 2)));
    QTest::keyClick(dob, Qt::Key_Return);
    // One check means Enter took the same path as OK.
    EXPECT_EQ(form->checks, 1);
    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCompleted});
    EXPECT_EQ(f.stored("Smith", "Ann")->fields[bir::DOB].number, test::ymd(1990, 1, 2));
}

TEST(UpdateForm, CompletionAcceptsEveryFieldOnceMore) {
    Fixture f;
    QPointer<NameForm> form = f.open(InsertRecord);
    typeInto(control(form, "BIR:LASTNAME"), "Jones");
    // The list is cleared after typing, yet LASTNAME appears twice. The click first takes the
    // still-focused name entry, then accepts every field again.
    form->accepted.clear();
    click(form->findChild<QPushButton*>("OK"));
    // The name typed is taken first, then all four fields in window order.
    EXPECT_EQ(form->accepted, (std::vector<int>{bir::LASTNAME, bir::LASTNAME, bir::DOB,
                                                bir::SKIPPRINTBIRTH, UpdateForm::kMemoField}));
}

TEST(UpdateForm, TheHistoryKeyBringsBackTheLastSavedValueOfTheField) {
    Fixture f;
    QPointer<NameForm> form = f.open(InsertRecord);
    typeInto(control(form, "BIR:LASTNAME"), "Jones");
    typeInto(control(form, "BIR:DOB"), typedDate(test::ymd(1970, 7, 7)));
    control<QPlainTextEdit>(form, "BIR:NOTESBIG")->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(control<QPlainTextEdit>(form, "BIR:NOTESBIG"), "tall");
    click(form->findChild<QPushButton*>("OK"));
    ASSERT_EQ(f.responses.size(), 1u);

    form = f.open(InsertRecord);
    QLineEdit* dob = control(form, "BIR:DOB");
    dob->setFocus(Qt::MouseFocusReason);
    form->accepted.clear();
    // The form's history key fills only the focused control with that field's last saved value.
    QTest::keySequence(dob, UpdateForm::historyKey());
    EXPECT_EQ(dob->text(), typedDate(test::ymd(1970, 7, 7)));
    EXPECT_EQ(f.buffer().date(bir::DOB), test::ymd(1970, 7, 7));
    // The recalled date is taken through fieldAccepted just as a typed one would be.
    EXPECT_EQ(form->accepted, std::vector<int>{bir::DOB});  // taken as if typed
    EXPECT_EQ(control(form, "BIR:LASTNAME")->text(), "");   // only the focused entry
    auto* memo = control<QPlainTextEdit>(form, "BIR:NOTESBIG");
    memo->setFocus(Qt::MouseFocusReason);
    QTest::keySequence(memo, UpdateForm::historyKey());
    EXPECT_EQ(memo->toPlainText(), "tall");

    // Another thread has saved nothing: its forms have no history.
    ThreadContext& other = f.threads.start();
    ASSERT_TRUE(other.files().birthdays().open());
    other.requestCode = InsertRecord;
    auto* elsewhere = new NameForm(f.app, other, &f.owner, {});
    elsewhere->start();
    activate(elsewhere);
    QLineEdit* name = control(elsewhere, "BIR:LASTNAME");
    name->setFocus(Qt::MouseFocusReason);
    QTest::keySequence(name, UpdateForm::historyKey());
    EXPECT_EQ(name->text(), "");
    elsewhere->close();
    other.files().birthdays().close();
}

TEST(UpdateForm, AWriteRefusedKeepsTheFormOpenWithTheEntries) {
    Fixture f;
    f.addSmith();
    QPointer<NameForm> form = f.open(ChangeRecord);
    typeInto(control(form, "BIR:LASTNAME"), "Smythe");

    // Meanwhile another window changes the same person.
    ThreadContext& other = f.threads.start();
    FileAccessManager& theirs = other.files().birthdays();
    ASSERT_TRUE(theirs.open());
    theirs.buffer().setText(bir::LASTNAME, "Smith");
    theirs.buffer().setText(bir::FIRSTNAME, "Ann");
    ASSERT_EQ(theirs.fetch(birkey::NameKey), true);
    theirs.buffer().setText(bir::NOTES, "changed elsewhere");
    // The other thread's update of the same record makes this form's later write fail.
    ASSERT_TRUE(theirs.update());
    theirs.close();

    click(form->findChild<QPushButton*>("OK"));
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Record Update Error");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(f.responses.empty());
    EXPECT_EQ(control(form, "BIR:LASTNAME")->text(), "Smythe");
    // The record keeps the other thread's change, and the form keeps "Smythe" for another try.
    EXPECT_EQ(f.stored("Smith", "Ann")->fields[bir::NOTES].text, "changed elsewhere");

    // Closing still counts as a change, so it asks to save. Answering No ends the form with
    // RequestCancelled.
    f.ui.messages.answers = {2};  // Save Record? No
    form->close();
    EXPECT_EQ(f.responses, std::vector<std::uint8_t>{RequestCancelled});
}

}  // namespace
}  // namespace ntx
