// The frame with the birthday and the reminder list open on record files another SQLite tool
// changed (tests/support/HostileBooks.h): every tab of each list shows its rows, every row can
// be highlighted, and the lists and the frame close.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "birthdays/BrowseBirthdays.h"
#include "reminders/BrowseReminders.h"
#include "support/FrameFixture.h"
#include "support/HostileBooks.h"

namespace ntx {
namespace {

using test::FrameFixture;
using test::HostileKind;

// Every tab, and on each every row highlighted from the first to the last; the names
// listed on each tab.
std::vector<QStringList> walkTabs(BrowseWindow& list, int textField) {
    std::vector<QStringList> shown;
    auto* tabs = list.findChild<QTabBar*>();
    EXPECT_NE(tabs, nullptr);
    if (tabs == nullptr) return shown;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        QStringList names;
        BrowseModel& model = list.list().model();
        for (int row = 0; row < model.rowCount(); ++row) {
            list.list().selectRow(row);
            QApplication::processEvents();
            names << QString::fromStdString(model.rowAt(row)->values.fields[textField].text);
        }
        QTest::keyClick(list.list().table(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(list.list().table(), Qt::Key_Home, Qt::ControlModifier);
        QApplication::processEvents();
        shown.push_back(names);
    }
    return shown;
}

TEST(HostileLists, BothListsWalkEveryTabAndClose) {
    for (const HostileKind kind : {HostileKind::Values, HostileKind::Schema}) {
        SCOPED_TRACE(test::hostileName(kind));
        FrameFixture f;
        test::makeHostileFiles(kind, f.first.files(), f.folder.path());
        f.openFrame();
        QPointer<BrowseBirthdays> people = BrowseBirthdays::start(f.app, f.frame->mdiArea());
        QPointer<BrowseReminders> reminders = BrowseReminders::start(f.app, f.frame->mdiArea());
        ASSERT_TRUE(people && reminders);
        QApplication::processEvents();
        // The list opens on its first tab, everyone by name.
        const std::int64_t opened = people->recordCount();

        const std::vector<QStringList> byTab = walkTabs(*people, bir::LASTNAME);
        ASSERT_FALSE(byTab.empty());
        // The first tab lists everyone by name.
        QStringList everyone;
        if (kind == HostileKind::Values) {
            for (const auto& p : test::hostilePeople()) everyone << QString::fromLatin1(p.last);
            everyone.sort(Qt::CaseInsensitive);
        } else {
            for (const char* last : test::schemaPeopleInOrder())
                everyone << QString::fromLatin1(last);
        }
        EXPECT_EQ(byTab[0], everyone);
        EXPECT_EQ(opened, everyone.size());

        const std::vector<QStringList> remindersByTab = walkTabs(*reminders, rem::DESCRIPTION);
        ASSERT_FALSE(remindersByTab.empty());
        const std::size_t expectedReminders =
            kind == HostileKind::Values ? test::hostileReminders().size() : 3;
        std::size_t most = 0;
        for (const QStringList& tab : remindersByTab)
            most = std::max(most, static_cast<std::size_t>(tab.size()));
        EXPECT_EQ(most, expectedReminders);

        people->parentWidget()->close();
        reminders->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_TRUE(f.frame->mdiArea()->subWindowList().isEmpty());
        f.frame->close();
        EXPECT_TRUE(f.ui.messages.shown.empty()) << f.ui.messages.shown[0].text;
    }
}

}  // namespace
}  // namespace ntx
