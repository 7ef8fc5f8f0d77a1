// The File menu's import and export, and the command line.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <map>

#include "birthdays/BrowseBirthdays.h"
#include "exchange/ExchangeFixture.h"
#include "platform/qt/ProgressWindow.h"
#include "support/FrameFixture.h"
#include "support/Waiting.h"

namespace ntx {
namespace {

using test::FrameFixture;

QWidget* topLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

std::int64_t countPeople(FileAccessManager& file) {
    if (!file.open()) return -1;
    const std::int64_t n = file.recordCount().valueOr(-1);
    file.close();
    return n;
}

class ExchangeWindows : public ::testing::Test {
  protected:
    ExchangeWindows() {
        for (const auto& p : test::samplePeople()) test::addFull(f.first.files().birthdays(), p);
        f.openFrame();
    }
    // Exports and imports run from the event loop; their messages come when they end.
    bool waitForMessages(std::size_t n) {
        return test::waitUntil([&] { return f.ui.messages.shown.size() >= n; });
    }
    FrameFixture f;
};

TEST_F(ExchangeWindows, ExportDialogWritesTheChosenFormatToTheChosenFile) {
    f.choose("FILEEXPORT");
    QWidget* dialog = topLevel("ExportPeople");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->findChild<QRadioButton*>("TABPEOPLE")->isEnabled())
        << "no birthday list is open";
    QTest::keyClick(dialog->findChild<QComboBox*>("FORMAT"), Qt::Key_F1);
    EXPECT_EQ(f.ui.help.asked, std::vector<std::string>{"topic:Exchange"});
    dialog->findChild<QComboBox*>("FORMAT")->setCurrentIndex(3);
    auto* file = dialog->findChild<QLineEdit*>("FILE");
    EXPECT_TRUE(file->text().endsWith(".csv"));
    // The file dialog's answer takes the place of the proposed name.
    const auto chosen = f.folder / "people.csv";
    f.ui.files.answers = {chosen.string()};
    dialog->findChild<QPushButton*>("BROWSE")->click();
    EXPECT_EQ(file->text().toStdString(), chosen.string());
    dialog->findChild<QPushButton*>("OK")->click();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(f.ui.messages.shown.back().caption, "Export complete...");
    EXPECT_EQ(f.ui.messages.shown.back().text, "3 people written to " + chosen.string() + ".");
    EXPECT_EQ(test::readBytes(chosen).substr(0, 13), "BIR:LASTNAME,");
    QApplication::processEvents();
    EXPECT_EQ(topLevel("ExportPeople"), nullptr);
}

// A file typed in the entry that exists already is replaced only when the user agrees; one
// the file dialog gave was agreed there. The folder of the last file written is proposed
// the next time, also after a restart, as it is kept in the settings file.
TEST_F(ExchangeWindows, ExportAsksBeforeReplacingAndRemembersTheFolder) {
    const auto folder = f.folder / "exports";
    std::filesystem::create_directory(folder);
    const auto target = folder / "people.vcf";
    std::ofstream(target) << "keep me";
    f.choose("FILEEXPORT");
    QWidget* dialog = topLevel("ExportPeople");
    ASSERT_NE(dialog, nullptr);
    auto* file = dialog->findChild<QLineEdit*>("FILE");
    EXPECT_EQ(file->text().toStdString(), (f.folder / "Natalix.vcf").string());
    file->setText(QString::fromStdString(target.string()));

    f.ui.messages.answers = {2};  // "&No"
    dialog->findChild<QPushButton*>("OK")->click();
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    const MessageRequest& asked = f.ui.messages.shown[0];
    EXPECT_EQ(asked.caption, "Please confirm...");
    EXPECT_EQ(asked.text,
              "The file " + target.string() + " already exists.||Do you want to replace it?");
    EXPECT_EQ(asked.buttons, "&Yes|&No");
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_EQ(test::readBytes(target), "keep me");
    ASSERT_EQ(topLevel("ExportPeople"), dialog) << "the dialog stays for another name";

    f.ui.messages.answers = {1};  // "&Yes"
    dialog->findChild<QPushButton*>("OK")->click();
    ASSERT_TRUE(waitForMessages(3));
    EXPECT_EQ(f.ui.messages.shown[2].caption, "Export complete...");
    EXPECT_EQ(test::readBytes(target).substr(0, 11), "BEGIN:VCARD");
    QApplication::processEvents();
    EXPECT_EQ(f.settings.fetchValue("ExportPeople", "Folder"), folder.string());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Next time: the remembered folder; a name from the file dialog is not asked about again.
    f.ui.messages.shown.clear();
    f.choose("FILEEXPORT");
    dialog = topLevel("ExportPeople");
    ASSERT_NE(dialog, nullptr);
    file = dialog->findChild<QLineEdit*>("FILE");
    EXPECT_EQ(file->text().toStdString(), (folder / "Natalix.vcf").string());
    f.ui.files.answers = {target.string()};
    dialog->findChild<QPushButton*>("BROWSE")->click();
    EXPECT_EQ(f.ui.files.requests.back().folder, (folder / "Natalix.vcf").string());
    dialog->findChild<QPushButton*>("OK")->click();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(f.ui.messages.shown[0].caption, "Export complete...");
    QApplication::processEvents();
}

// Every access key of the export dialog leads to one control only.
TEST_F(ExchangeWindows, TheExportDialogsAccessKeysAreAllDifferent) {
    f.choose("FILEEXPORT");
    QWidget* dialog = topLevel("ExportPeople");
    ASSERT_NE(dialog, nullptr);
    std::map<QChar, QStringList> keys;
    const auto note = [&keys](const QString& text) {
        for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
             i = text.indexOf(QLatin1Char('&'), i + 2)) {
            if (text[i + 1] != QLatin1Char('&')) keys[text[i + 1].toUpper()] << text;
        }
    };
    for (auto* b : dialog->findChildren<QAbstractButton*>()) note(b->text());
    for (auto* l : dialog->findChildren<QLabel*>()) note(l->text());
    EXPECT_GE(keys.size(), 5u) << "the dialog's keys were not found";
    for (const auto& [key, texts] : keys)
        EXPECT_EQ(texts.size(), 1) << "key " << QString(key).toStdString() << ": "
                                   << texts.join(QStringLiteral(", ")).toStdString();
    dialog->close();
}

TEST_F(ExchangeWindows, ExportOffersThePeopleOfTheBirthdayListsTab) {
    BrowseBirthdays* list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    ASSERT_NE(list, nullptr);
    list->findChild<QTabBar*>("CURRENTTAB")->setCurrentIndex(4);  // March
    f.choose("FILEEXPORT");
    QWidget* dialog = topLevel("ExportPeople");
    ASSERT_NE(dialog, nullptr);
    auto* tab = dialog->findChild<QRadioButton*>("TABPEOPLE");
    ASSERT_TRUE(tab->isEnabled());
    EXPECT_EQ(tab->text(), "The people of the birthday list's tab \"Mar\"");
    tab->setChecked(true);
    dialog->findChild<QLineEdit*>("FILE")->setText(
        QString::fromStdString((f.folder / "m.vcf").string()));
    dialog->findChild<QPushButton*>("OK")->click();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(f.ui.messages.shown.back().text,
              "1 person written to " + (f.folder / "m.vcf").string() + ".");
    EXPECT_NE(test::readBytes(f.folder / "m.vcf").find("N:Smith;John;;;"), std::string::npos);
    list->parentWidget()->close();
}

TEST_F(ExchangeWindows, ImportShowsTheSummaryFirstAndAddsOnlyWhenAsked) {
    const auto path = f.folder / "in.vcf";
    std::ofstream(path, std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:New;Nora;;;\r\nBDAY:1999-09-09\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nBDAY:1950-03-15\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:nameless\r\nEND:VCARD\r\n";
    FileAccessManager& people = f.first.files().birthdays();

    // Cancelled at the summary: nothing is added.
    f.ui.files.answers = {path.string()};
    f.ui.messages.answers = {2};
    f.choose("FILEIMPORTPEOPLE");
    ASSERT_TRUE(waitForMessages(2));
    ASSERT_EQ(f.ui.messages.shown.size(), 2u);
    const MessageRequest& summary = f.ui.messages.shown[0];
    EXPECT_EQ(summary.caption, "Import People...");
    EXPECT_EQ(summary.buttons, "&Import|&Cancel");
    EXPECT_EQ(summary.text,
              "Importing " + path.string() +
                  ":||1 person to add.|1 person already present (same last name, first name "
                  "and date of birth), skipped.|1 card or line could not be read.|Not read: card "
                  "3 (line 11): it has no first or last name||Add these people to the Birthday "
                  "file now?");
    EXPECT_EQ(f.ui.messages.shown[1].text, "No changes have been made.");
    EXPECT_EQ(countPeople(people), 3);

    // Confirmed: the person is added.
    f.ui.messages.shown.clear();
    f.ui.files.answers = {path.string()};
    f.ui.messages.answers = {1, 1};
    f.choose("FILEIMPORTPEOPLE");
    ASSERT_TRUE(waitForMessages(2));
    ASSERT_EQ(f.ui.messages.shown.size(), 2u);
    EXPECT_EQ(f.ui.messages.shown[1].caption, "Import complete...");
    EXPECT_EQ(countPeople(people), 4);

    // An open birthday list shows the people added at once, on the tab it shows.
    BrowseBirthdays* list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    ASSERT_NE(list, nullptr);
    list->findChild<QTabBar*>("CURRENTTAB")->setCurrentIndex(0);
    const std::int64_t before = list->recordCount();
    std::ofstream(path, std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Added;Anna;;;\r\nBDAY:2001-01-01\r\nEND:VCARD\r\n";
    f.ui.messages.shown.clear();
    f.ui.files.answers = {path.string()};
    f.ui.messages.answers = {1, 1};
    f.choose("FILEIMPORTPEOPLE");
    ASSERT_TRUE(waitForMessages(2));
    ASSERT_EQ(f.ui.messages.shown.size(), 2u);
    EXPECT_EQ(list->recordCount(), before + 1);
    EXPECT_EQ(list->list().model().rowCount(), before + 1);
    list->parentWidget()->close();

    // A cancelled file dialog asks nothing more.
    f.ui.messages.shown.clear();
    f.choose("FILEIMPORTPEOPLE");
    EXPECT_TRUE(f.ui.messages.shown.empty());
}

// An import and an export run from the event loop behind a progress window that is not
// modal: while they run, the frame and an open birthday list take input; Cancel stops them,
// adding nobody and leaving no file.
TEST_F(ExchangeWindows, ImportAndExportLeaveTheOtherWindowsInUseAndStopOnCancel) {
    BrowseBirthdays* list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    ASSERT_NE(list, nullptr);
    auto* tabs = list->findChild<QTabBar*>("CURRENTTAB");
    const auto progressShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<ProgressWindow*>(w); p != nullptr && p->isVisible())
                return p;
        return static_cast<ProgressWindow*>(nullptr);
    };
    const auto othersInUse = [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(f.frame->isEnabled());
        EXPECT_TRUE(list->isEnabled() && list->window()->isEnabled());
        const int other = tabs->currentIndex() == 4 ? 5 : 4;
        tabs->setCurrentIndex(other);
        EXPECT_EQ(tabs->currentIndex(), other);
    };

    // The import of a file long enough to take many slices.
    const auto path = f.folder / "many.vcf";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 20000; ++i)
            out << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Many" << i
                << ";Ann;;;\r\nBDAY:1990-01-01\r\nEND:VCARD\r\n";
    }
    f.ui.files.answers = {path.string()};
    f.choose("FILEIMPORTPEOPLE");
    ProgressWindow* progress = progressShown();
    ASSERT_NE(progress, nullptr) << "the import runs on after the menu item returned";
    othersInUse();
    // Once reading, the import holds its one transaction from slice to slice: a window
    // that opens the Birthday file meanwhile is told at once that an import is writing it,
    // rather than waiting for a lock that cannot be freed while it waits.
    ASSERT_TRUE(
        test::waitUntil([&] { return progressShown() == nullptr || progress->percent() > 0; }));
    ASSERT_NE(progressShown(), nullptr) << "the file takes more than one slice to read";
    ThreadContext& other = f.app.threads.start();
    EXPECT_FALSE(openShowing(other.files().birthdays()));  // as a window opens it
    ASSERT_EQ(f.ui.messages.shown.size(), 1u);
    EXPECT_NE(f.ui.messages.shown[0].text.find("an import is writing it"), std::string::npos)
        << f.ui.messages.shown[0].text;
    f.app.threads.end(other.number());
    f.ui.messages.shown.clear();
    othersInUse();
    progress->cancelButton()->click();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(f.ui.messages.shown[0].text, "The import was stopped; nothing has been added.");
    EXPECT_EQ(countPeople(f.first.files().birthdays()), 3);
    EXPECT_EQ(progressShown(), nullptr);

    // The export: its dialog waits, disabled, and the rest of the program goes on.
    f.ui.messages.shown.clear();
    f.choose("FILEEXPORT");
    QWidget* dialog = topLevel("ExportPeople");
    ASSERT_NE(dialog, nullptr);
    const auto target = f.folder / "stopped.vcf";
    dialog->findChild<QLineEdit*>("FILE")->setText(QString::fromStdString(target.string()));
    dialog->findChild<QPushButton*>("OK")->click();
    progress = progressShown();
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(dialog->isEnabled());
    othersInUse();
    progress->cancelButton()->click();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(f.ui.messages.shown[0].text, "The export was stopped.");
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(f.folder / "stopped.vcf.part"));
    EXPECT_TRUE(dialog->isEnabled()) << "the dialog stays for another try";
    dialog->close();
    list->parentWidget()->close();
}

// The program run as `natalix ARGS` in `folder`, without any display to open a window on.
struct Finished {
    int code;
    std::string out, err;
};
Finished natalix(const std::filesystem::path& folder, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(folder.string()));
    p.start(QStringLiteral(NATALIX_BINARY), args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

TEST(ExchangeCommandLine, ExportAndImportInTheDataFolderPrintingTheSummary) {
    test::StoreFixture from;
    for (const auto& p : test::samplePeople()) test::addFull(from.people(), p);
    Finished r = natalix(from.folder.path(), {"--export", "vcard3", "people.vcf"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "3 people written to people.vcf.\n");

    test::StoreFixture to;
    std::filesystem::copy_file(from.folder / "people.vcf", to.folder / "people.vcf");
    r = natalix(to.folder.path(), {"--import", "people.vcf", "--dry-run"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 17), "3 people to add.\n");
    EXPECT_EQ(countPeople(to.people()), 0);
    r = natalix(to.folder.path(), {"--import", "people.vcf"});
    EXPECT_EQ(r.out.substr(0, 15), "3 people added.");
    EXPECT_EQ(countPeople(to.people()), 3);

    for (const QStringList& wrong :
         {QStringList{"--export", "pdf", "x"}, QStringList{"--export", "csv"},
          QStringList{"--import"}, QStringList{"--import", "a", "--wet-run"}}) {
        r = natalix(to.folder.path(), wrong);
        EXPECT_EQ(r.code, 2) << wrong.join(' ').toStdString();
        EXPECT_NE(r.err.find("natalix --export vcard|vcard3|ical|csv FILE"), std::string::npos);
    }
    r = natalix(to.folder.path(), {"--import", "missing.vcf"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "The file could not be opened: No such file or directory.\n0 people to add.\n0 "
              "people already present "
              "(same last name, first name and date of birth), skipped.\n0 cards or lines "
              "could not be read.\n");
}

// A dry run in a folder without a Birthday file tells what would be added, people named
// twice included, and leaves the folder as it was: no file made, none changed.
TEST(ExchangeCommandLine, ADryRunMakesAndChangesNoFile) {
    test::TempFolder folder;
    std::ofstream(folder / "in.vcf", std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:New;Nora;;;\r\nBDAY:1999-09-09\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:NEW;NORA;;;\r\nBDAY:1999-09-09\r\nEND:VCARD\r\n";
    const auto listing = [&folder] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    const Finished r = natalix(folder.path(), {"--import", "in.vcf", "--dry-run"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "1 person to add.\n0 people already present (same last name, first name and date "
              "of birth), skipped.\n1 person twice in the file (same last name, first name and "
              "date of birth), skipped.\n0 cards or lines could not be read.\n");
    EXPECT_EQ(listing(), before);
}

}  // namespace
}  // namespace ntx
