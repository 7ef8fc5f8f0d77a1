#include "maintenance/Win_BackupData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "data/Globals.h"
#include "maintenance/AgeFixture.h"
#include "support/FrameFixture.h"

namespace ntx {
namespace {

using ::testing::ElementsAre;

// A frame over a program folder with the settings, the licence text and both record files
// (no help file, no program file), and drives D: to H: under a temporary drive root.
struct BackupFixture : test::FrameFixture {
    BackupFixture() {
        ::setenv("NATALIX_DRIVE_ROOT", drives.path().c_str(), 1);
        for (const char* d : {"D", "E", "F", "G", "H"})
            std::filesystem::create_directory(drives / d);
        settings.updateValue("Backup test", "Key", "value");
        std::ofstream(folder / "viewlic.txt") << "licence";
        FileAccessManager& file = first.files().birthdays();
        EXPECT_TRUE(file.open());
        test::addAged(file, {"Ann", test::ymd(1980, 1, 1), test::ymd(2000, 1, 1), 20});
        file.close();
        openFrame();
    }
    ~BackupFixture() { ::unsetenv("NATALIX_DRIVE_ROOT"); }

    QDialog* open() {
        choose("FILECREATEADATABACKUP");
        window = frame->findChild<QDialog*>("Win_BackupData");
        if (window == nullptr) return nullptr;
        window->activateWindow();
        QApplication::setActiveWindow(window);
        return window;
    }
    template <class T>
    T* control(const char* name) const {
        return window->findChild<T*>(name);
    }
    void click(const char* name) const {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
    }
    void type(const QString& letter) const {
        control<QLineEdit>("LOC:DRIVELETTER")->setFocus();
        control<QLineEdit>("LOC:DRIVELETTER")->setText(letter);
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& m : ui.messages.shown) out.push_back(m.caption);
        return out;
    }
    bool closed() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame->findChild<QDialog*>("Win_BackupData") == nullptr;
    }
    std::filesystem::path backup(const char* drive) const { return drives / drive / "BirthBup"; }

    test::TempFolder drives;
    QDialog* window = nullptr;
};

TEST(Win_BackupData, ADriveButtonSetsTheDestinationAndMakesTheFolderAtOnce) {
    BackupFixture f;
    ASSERT_NE(f.open(), nullptr);
    EXPECT_EQ(f.window->windowTitle(), "Data Backup");
    EXPECT_EQ(f.window->windowModality(), Qt::NonModal);
    EXPECT_EQ(f.app.shared.backupWindowThread, f.first.number());
    EXPECT_EQ(f.control<QPushButton>("EBUT")->toolTip(), "Backup to drive E:");
    f.click("EBUT");
    EXPECT_EQ(f.control<QLineEdit>("LOC:DRIVELETTER")->text(), "E");
    EXPECT_EQ(f.control<QLabel>("FULLDIRECTORYNAME")->text(), "E:\\BirthBup");
    EXPECT_TRUE(std::filesystem::is_directory(f.backup("E")));
    EXPECT_TRUE(f.ui.messages.shown.empty());

    // A second start brings the open window forward instead of opening another.
    f.choose("BUPBUT");
    EXPECT_EQ(f.frame->findChildren<QDialog*>("Win_BackupData").size(), 1);
}

// The whole backup: the files the folder holds, in order, the progress reaching 100, then
// the question; "&No" closes without "Close selected!".
TEST(Win_BackupData, CopiesTheFilesThenAsksForAnotherBackup) {
    BackupFixture f;
    ASSERT_NE(f.open(), nullptr);
    std::vector<int> progress;
    QObject::connect(f.control<QProgressBar>("PROGRESS1"), &QProgressBar::valueChanged,
                     [&progress](int v) { progress.push_back(v); });
    f.ui.messages.answers = {2};  // "&No"
    const std::string settings = test::readBytes(f.folder / "NTX.ini");
    f.click("FBUT");
    f.click("STARTBUP");
    EXPECT_THAT(progress, ElementsAre(5, 10, 15, 35, 75, 100));
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Data Backup..."});
    const MessageRequest& ask = f.ui.messages.shown[0];
    EXPECT_EQ(ask.text, "The backup process is complete.||   Create another backup?");
    EXPECT_EQ(ask.buttons, "&Yes|&No");
    EXPECT_TRUE(ask.systemModal);
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(f.captions().size(), 1u);
    EXPECT_EQ(f.app.shared.backupWindowThread, 0);

    std::vector<std::string> copied;
    for (const auto& e : std::filesystem::directory_iterator(f.backup("F")))
        copied.push_back(e.path().filename().string());
    std::sort(copied.begin(), copied.end());
    EXPECT_THAT(copied, ElementsAre("BDAY.tps", "NTX.ini", "REMS.tps", "viewlic.txt"));
    EXPECT_EQ(test::readBytes(f.backup("F") / "NTX.ini"), settings);
    EXPECT_EQ(test::integrityOf(f.backup("F") / "BDAY.tps"), "ok");
    EXPECT_EQ(test::storedAges(f.backup("F") / "BDAY.tps").at(0).last, "Ann");
    EXPECT_TRUE(f.settings.fetchValue("Win_BackupData", "XPos").has_value());
}

// "&Yes" leaves the window ready for another backup with a blank drive letter; Start at once
// asks for a drive, and closing then says nothing was backed up.
TEST(Win_BackupData, AnotherBackupStartsFromABlankDriveLetter) {
    BackupFixture f;
    ASSERT_NE(f.open(), nullptr);
    f.ui.messages.answers = {1};  // "&Yes"
    f.click("GBUT");
    f.click("STARTBUP");
    EXPECT_TRUE(f.control<QLineEdit>("LOC:DRIVELETTER")->text().isEmpty());
    EXPECT_EQ(f.control<QProgressBar>("PROGRESS1")->value(), 0);
    for (const char* b : {"STARTBUP", "CLOSE", "HELPBUT"})
        EXPECT_TRUE(f.control<QPushButton>(b)->isEnabled()) << b;
    f.click("STARTBUP");
    f.click("CLOSE");
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Data Backup...", "No destination drive!",
                                                      "Close selected!"}));
    EXPECT_EQ(f.ui.messages.shown[2].text, "No data files have been backed up!");
}

TEST(Win_BackupData, TheDriveLetterMustBeACapitalLetterAndDriveCIsWarnedOnce) {
    BackupFixture f;
    std::filesystem::create_directory(f.drives / "C");
    ASSERT_NE(f.open(), nullptr);
    for (const QString& wrong : {QStringLiteral("e"), QStringLiteral("3"), QString()}) {
        SCOPED_TRACE(wrong.toStdString());
        f.ui.messages.shown.clear();
        f.type(wrong);
        f.click("STARTBUP");
        EXPECT_EQ(f.captions(), std::vector<std::string>{"No destination drive!"});
        EXPECT_EQ(f.ui.messages.shown[0].text,
                  "The Drive Letter must be in the range of [ A - Z ].|| Please enter a backup "
                  "destination drive letter.");
        EXPECT_TRUE(f.control<QLineEdit>("LOC:DRIVELETTER")->hasFocus());
    }
    EXPECT_TRUE(f.control<QLabel>("FULLDIRECTORYNAME")->text().isEmpty());

    // Typed in lower case, a letter is shown and taken as the capital.
    auto* entry = f.control<QLineEdit>("LOC:DRIVELETTER");
    entry->clear();
    QTest::keyClicks(entry, "e");
    EXPECT_EQ(entry->text(), QStringLiteral("E"));

    f.ui.messages.shown.clear();
    f.type("C");
    f.click("STARTBUP");  // the warning; nothing copied
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Are you sure?"});
    EXPECT_FALSE(std::filesystem::exists(f.backup("C")));
    f.ui.messages.answers = {2};
    f.click("STARTBUP");  // accepted now
    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Are you sure?", "Data Backup..."}));
    EXPECT_TRUE(std::filesystem::exists(f.backup("C") / "BDAY.tps"));
}

// A destination that fails half-way: "Error..." with the causes, the files copied before it
// stay, nothing half-written under a real name, and a retry works at once.
TEST(Win_BackupData, ACopyThatFailsHalfWayCanBeRetriedAtOnce) {
    BackupFixture f;
    ASSERT_NE(f.open(), nullptr);
    f.click("HBUT");
    // Something in the way of the Birthday file's copy.
    std::filesystem::create_directories(f.backup("H") / "BDAY.tps" / "in the way");
    f.click("STARTBUP");
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Error..."});
    EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::RedCross);
    EXPECT_EQ(f.ui.messages.shown[0].text,
              "Some possible reasons...|     - Is drive the letter entered correct?|     - Is the "
              "backup media in the selected drive?|     - Is the disk full?||     Please check "
              "then retry.");
    EXPECT_EQ(f.control<QProgressBar>("PROGRESS1")->value(), 0);
    EXPECT_EQ(f.control<QLineEdit>("LOC:DRIVELETTER")->text(), "H");
    EXPECT_TRUE(f.control<QPushButton>("STARTBUP")->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(f.backup("H") / "viewlic.txt"));
    EXPECT_FALSE(std::filesystem::exists(f.backup("H") / "REMS.tps"));
    for (const auto& e : std::filesystem::directory_iterator(f.backup("H")))
        EXPECT_EQ(e.path().filename().string().find(".new-"), std::string::npos);

    std::filesystem::remove_all(f.backup("H") / "BDAY.tps");
    f.ui.messages.answers = {2};
    f.click("STARTBUP");
    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Error...", "Data Backup..."}));
    EXPECT_EQ(test::integrityOf(f.backup("H") / "BDAY.tps"), "ok");
    EXPECT_TRUE(f.closed());
}

TEST(Win_BackupData, HelpLooksUpBackup) {
    BackupFixture f;
    ASSERT_NE(f.open(), nullptr);
    f.click("HELPBUT");
    EXPECT_THAT(f.ui.help.asked, ElementsAre("keyword:Backup"));
    // Not found: a message titled "Help Topic" saying "Not found".
    EXPECT_THAT(f.ui.help.notFound,
                ElementsAre(std::pair<std::string, std::string>{"Help Topic", "Not found"}));
    f.click("CLOSE");
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Close selected!"});
}

}  // namespace
}  // namespace ntx
