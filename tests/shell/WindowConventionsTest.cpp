// What every window owes a keyboard and screen-reader user: no access key used twice among
// the controls live at one time, no Alt+letter typed as text, a name for every control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "data/BirthdayFile.h"
#include "support/FormFixture.h"
#include "support/Waiting.h"
#include "support/WindowWalk.h"

namespace ntx {
namespace {

using test::accessKeyClashes;
using test::menuKeyClashes;
using test::unnamedControls;

// Collects the windows on screen; popup menus are left out, as they are top-level widgets too but
// not windows to check.
std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) out.push_back(w);
    }
    return out;
}

// Closes every shown window except the frame, then processes events so the closes take effect
// before the next step; child windows in the frame's MDI area are not top-level and stay open.
void closeAllBut(QWidget* frame) {
    for (QWidget* w : shownWindows()) {
        if (w != frame) w->close();
    }
    QApplication::processEvents();
}

// Finds a child window of the frame by its inner widget's object name; it throws instead of
// returning null, so a missing list fails the step at once.
QWidget* child(test::FrameFixture& f, const char* procedure) {
    for (QMdiSubWindow* c : f.frame->mdiArea()->subWindowList()) {
        if (c->widget()->objectName() == QLatin1String(procedure)) return c->widget();
    }
    throw std::runtime_error(std::string("no child window ") + procedure);
}

// Each way a user opens a window, followed by a look at every window then shown.
struct Step {
    const char* what;
    // Opens the window or windows of the step; it may click buttons in windows that earlier steps
    // left open.
    std::function<void(test::FrameFixture&)> open;
    // False for the frame and for the two lists, whose buttons open the viewers and forms in later
    // steps.
    bool closeAfter;
};

TEST(WindowConventions, EveryWindowHasUniqueAccessKeysAndNamesEveryControl) {
    test::FrameFixture f;
    // One person with notes and a photograph, for the viewers and a report.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // The saved photo and the memo below give the photo and notes viewers something to show.
    ASSERT_TRUE(photo.save(QString::fromStdString((f.folder / "face.bmp").string())));
    FileAccessManager& people = f.first.files().birthdays();
    ASSERT_TRUE(people.open());
    people.buffer().clear();
    people.buffer().setText(bir::LASTNAME, "Bianchi");
    people.buffer().setText(bir::FIRSTNAME, "Luca");
    people.buffer().setDate(bir::DOB, test::ymd(1980, 3, 15));
    people.buffer().setMemo("Likes sailing.");
    people.buffer().setText(bir::PHOTOIMAGEPATH, (f.folder / "face.bmp").string());
    ASSERT_TRUE(people.insert());
    people.close();
    Main& frame = f.openFrame();
    frame.resize(1200, 900);
    // Clicks a named button in one of the two lists, which must already be open.
    const auto press = [](test::FrameFixture& fx, const char* list, const char* button) {
        test::click(test::control<QPushButton>(child(fx, list), button));
    };
    const std::vector<Step> steps = {
        {"the frame", [](test::FrameFixture&) {}, false},
        {"export dialog", [](test::FrameFixture& fx) { fx.choose("FILEEXPORT"); }, true},
        {"About window", [](test::FrameFixture& fx) { fx.choose("HELPABOUTTHISPROGRAM"); }, true},
        {"backup window", [](test::FrameFixture& fx) { fx.choose("BUPBUT"); }, true},
        {"month dialog", [](test::FrameFixture& fx) { fx.choose("RPTSBIRSELECTMONTH"); }, true},
        {"print preview",
         [](test::FrameFixture& fx) {
             fx.choose("RPTBYNAME");
             // The preview may appear only after choose returns, so the step waits for it; an
             // ASSERT failing here ends only this lambda, not the test.
             ASSERT_TRUE(test::waitUntil([] {
                 const std::vector<QWidget*> shown = shownWindows();
                 return std::any_of(shown.begin(), shown.end(),
                                    [](QWidget* w) { return w->inherits("ntx::ReportPreview"); });
             }));
         },
         true},
        {"both lists",
         [](test::FrameFixture& fx) {
             fx.choose("BROWSEBIRTHDAYS");
             fx.choose("BROWSEREMINDERS");
         },
         false},
        {"notes viewer", [&](test::FrameFixture& fx) { press(fx, "BrowseBirthdays", "VIEWNOTES"); },
         true},
        {"photo viewer", [&](test::FrameFixture& fx) { press(fx, "BrowseBirthdays", "BUTTON9"); },
         true},
        {"birthday form", [&](test::FrameFixture& fx) { press(fx, "BrowseBirthdays", "INSERT:2"); },
         true},
        {"reminder form", [&](test::FrameFixture& fx) { press(fx, "BrowseReminders", "INSERT:2"); },
         true},
    };
    // All steps share one fixture, so each check also covers windows left open by earlier steps,
    // such as the frame and both lists.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.open(f);
        QApplication::processEvents();
        for (QWidget* window : shownWindows()) {
            SCOPED_TRACE(window->objectName().toStdString());
            // Each window is checked on its own, so the same key in two different windows is no
            // clash.
            EXPECT_EQ(accessKeyClashes(window), std::vector<std::string>{});
            EXPECT_EQ(menuKeyClashes(window), std::vector<std::string>{});
            EXPECT_EQ(unnamedControls(window), std::vector<std::string>{});
        }
        // Closing everything but the frame keeps one step's dialogs out of the checks for the
        // next.
        if (step.closeAfter) closeAllBut(&frame);
    }
}

// At its designed size a list shows its whole tab row, every caption whole, with no scroll
// arrows; the birthday list's age line has room for its longest text.
TEST(WindowConventions, ListsShowTheirWholeTabRowAndAgeLine) {
    test::FrameFixture f;
    Main& frame = f.openFrame();
    frame.resize(1300, 950);
    f.choose("BROWSEBIRTHDAYS");
    f.choose("BROWSEREMINDERS");
    QApplication::processEvents();
    for (const char* name : {"BrowseBirthdays", "BrowseReminders"}) {
        SCOPED_TRACE(name);
        QWidget* list = child(f, name);
        auto* tabs = list->findChild<QTabBar*>(QStringLiteral("CURRENTTAB"));
        ASSERT_NE(tabs, nullptr);
        // Hidden scroll arrows mean the tab row fitted without scrolling.
        for (auto* arrow : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
        for (int i = 0; i < tabs->count(); ++i) {
            const int text = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
            // Each tab must be wider than its caption and end inside the bar, so no caption is
            // cut.
            EXPECT_GT(tabs->tabRect(i).width(), text) << tabs->tabText(i).toStdString();
            EXPECT_LE(tabs->tabRect(i).right(), tabs->width()) << tabs->tabText(i).toStdString();
        }
    }
    auto* age = child(f, "BrowseBirthdays")->findChild<QLabel*>(QStringLiteral("LOC:AGESTRING"));
    ASSERT_NE(age, nullptr);
    // The age line must be at least as wide as its text, the longest being checked below.
    EXPECT_GE(age->width(), age->fontMetrics().horizontalAdvance(age->text()));
    EXPECT_EQ(age->text(), QStringLiteral("To show current age tick box >"));
}

// Alt with a letter no control answers to is dropped; Alt with a control's key still
// moves to that control.
TEST(WindowConventions, AltLetterNeverBecomesTextInAForm) {
    test::FrameFixture f;
    f.openFrame();
    f.choose("BROWSEBIRTHDAYS");
    test::click(test::control<QPushButton>(child(f, "BrowseBirthdays"), "INSERT:2"));
    QWidget* form = nullptr;
    for (QWidget* w : shownWindows()) {
        if (w->objectName() == QLatin1String("UpdateBirthdays")) form = w;
    }
    ASSERT_NE(form, nullptr);
    // The form is made the active window so the key clicks below reach it.
    test::activate(form);
    auto* firstName = test::control(form, "BIR:FIRSTNAME");
    test::typeInto(firstName, QStringLiteral("Ann"));
    // Neither Alt+O nor Alt+Shift+Z is a key of any control on this page, so both must be dropped.
    QTest::keyClick(firstName, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(firstName, Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(firstName->text(), QStringLiteral("Ann"));

    // Index 1 is the second tab, the page with the e-mail and nick name fields.
    form->findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* email = test::control(form, "BIR:EMAIL");
    test::typeInto(email, QStringLiteral("ann@example.org"));
    QTest::keyClick(email, Qt::Key_L, Qt::AltModifier);
    // Alt+L is dropped here as well; the e-mail text is unchanged.
    EXPECT_EQ(email->text(), QStringLiteral("ann@example.org"));
    // Alt+K is the nick name's key on this page: the focus moves there and nothing is typed.
    QTest::keyClick(email, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), test::control(form, "BIR:NICKNAME"));
    EXPECT_EQ(test::control(form, "BIR:NICKNAME")->text(), QString());
    form->close();
}

}  // namespace
}  // namespace ntx
