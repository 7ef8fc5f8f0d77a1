#include "maintenance/Win_BackupData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "data/Globals.h"
#include "maintenance/AgeFixture.h"
#include "platform/store/StoreFile.h"
#include "support/FrameFixture.h"

namespace ntx {
namespace {

using ::testing::ElementsAre;

// A help file of `size` bytes that differ from one position to the next.
void writeHelpFile(const std::filesystem::path& path, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    std::ofstream(path, std::ios::binary) << bytes;
}
// Larger than what one slice copies at most: its copy takes several slices.
constexpr std::size_t kSlicesOfHelp = 3;
constexpr std::size_t kLargeHelpFile =
    Win_BackupData::kStepBytes * Win_BackupData::kStepsPerSlice * kSlicesOfHelp + 12345;

// A frame over a program folder with the settings, the licence text and both record files
// (no help file, no program file), and drives D: to H: under a temporary drive root.
struct BackupFixture : test::FrameFixture {
    BackupFixture() {
        ::setenv("NATALIX_DRIVE_ROOT", drives.path().c_str(), 1);
        for (const char* d : {"D", "E", "F", "G", "H"})
            std::filesystem::create_directory(drives / d);
        EXPECT_TRUE(settings.updateValue("Backup test", "Key", "value"));
        std::ofstream(folder / "viewlic.txt") << "licence";
        FileAccessManager& file = first.files().birthdays();
        EXPECT_TRUE(file.open());
        test::addAged(file, {.last = "Ann",
                             .dob = test::ymd(1980, 1, 1),
                             .age = 20,
                             .asAt = test::ymd(2000, 1, 1)});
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
    // Whether a backup is copying: the window is up with its Close button off.
    bool copying() const {
        auto* open = frame->findChild<QDialog*>("Win_BackupData");
        return open != nullptr && open->isVisible() &&
               !open->findChild<QPushButton*>("CLOSE")->isEnabled();
    }
    // Lets the event loop run the backup's slices until the backup has ended; returns how
    // many turns of the loop it took.
    int finishCopying() const {
        int turns = 0;
        while (copying() && turns < 1000000) {
            QCoreApplication::processEvents();
            ++turns;
        }
        EXPECT_FALSE(copying());
        return turns;
    }
    // Start Backup pressed, and the backup it starts (if any) run to its end.
    void startBackup() const {
        click("STARTBUP");
        finishCopying();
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
    f.startBackup();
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
    f.startBackup();
    EXPECT_TRUE(f.control<QLineEdit>("LOC:DRIVELETTER")->text().isEmpty());
    EXPECT_EQ(f.control<QProgressBar>("PROGRESS1")->value(), 0);
    for (const char* b : {"STARTBUP", "CLOSE", "HELPBUT"})
        EXPECT_TRUE(f.control<QPushButton>(b)->isEnabled()) << b;
    f.startBackup();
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
        f.startBackup();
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
    f.startBackup();  // the warning; nothing copied
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Are you sure?"});
    EXPECT_FALSE(std::filesystem::exists(f.backup("C")));
    f.ui.messages.answers = {2};
    f.startBackup();  // accepted now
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
    f.startBackup();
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
    f.startBackup();
    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Error...", "Data Backup..."}));
    EXPECT_EQ(test::integrityOf(f.backup("H") / "BDAY.tps"), "ok");
    EXPECT_TRUE(f.closed());
}

// The backup copies in slices from the event loop: Start Backup returns at once, timers fire
// and the bar moves on within a large file while it copies, with Start, Close and Help off,
// and the backup ends with its usual question and a whole copy.
TEST(Win_BackupData, TheEventLoopRunsWhileABackupCopies) {
    BackupFixture f;
    writeHelpFile(f.folder / "ntx.chm", kLargeHelpFile);
    ASSERT_NE(f.open(), nullptr);
    std::vector<int> progress;
    QObject::connect(f.control<QProgressBar>("PROGRESS1"), &QProgressBar::valueChanged,
                     [&progress](int v) { progress.push_back(v); });
    QWidget other;
    other.show();
    int ticksWhileCopying = 0;
    bool otherEnabled = true;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!f.copying()) return;
        ++ticksWhileCopying;
        otherEnabled = otherEnabled && other.isEnabled();
    });
    ticker.start();
    f.ui.messages.answers = {2};  // "&No"
    f.click("EBUT");
    f.click("STARTBUP");
    EXPECT_TRUE(f.copying());
    for (const char* b : {"STARTBUP", "CLOSE", "HELPBUT"})
        EXPECT_FALSE(f.control<QPushButton>(b)->isEnabled()) << b;
    EXPECT_TRUE(f.ui.messages.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(f.backup("E") / "ntx.chm"));

    f.finishCopying();
    ticker.stop();
    EXPECT_GE(ticksWhileCopying, static_cast<int>(kSlicesOfHelp));
    EXPECT_TRUE(otherEnabled);
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Data Backup..."});
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(test::readBytes(f.backup("E") / "ntx.chm"), test::readBytes(f.folder / "ntx.chm"));
    EXPECT_EQ(test::integrityOf(f.backup("E") / "BDAY.tps"), "ok");
    // Within the help file (from 5 to 10) the bar moved on; it never moved back.
    EXPECT_TRUE(
        std::any_of(progress.begin(), progress.end(), [](int v) { return v > 5 && v < 10; }));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
}

// A window closed while it copies, or taken down as the program ends, stops the copy: the
// file being copied leaves no temporary file and its earlier copy stays as it was; the files
// copied before stay, the ones after are not copied.
TEST(Win_BackupData, AWindowClosedWhileItCopiesStopsTheCopy) {
    for (const bool programEnds : {false, true}) {
        SCOPED_TRACE(programEnds ? "the program ends" : "the window is closed");
        BackupFixture f;
        writeHelpFile(f.folder / "ntx.chm", kLargeHelpFile);
        std::filesystem::create_directory(f.backup("D"));
        std::ofstream(f.backup("D") / "ntx.chm") << "earlier copy";
        ASSERT_NE(f.open(), nullptr);
        f.click("DBUT");
        f.click("STARTBUP");
        // Into the copy of the help file.
        const auto temp = temporaryNameFor(f.backup("D") / "ntx.chm");
        for (int i = 0; i < 100000 && !std::filesystem::exists(temp); ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(std::filesystem::exists(temp));
        ASSERT_TRUE(f.copying());
        if (programEnds) {
            EXPECT_TRUE(f.frame->close());
            f.frame.reset();
        } else {
            EXPECT_TRUE(f.window->close());
            EXPECT_TRUE(f.closed());
            EXPECT_EQ(f.captions(), std::vector<std::string>{"Close selected!"});
            EXPECT_EQ(f.app.shared.backupWindowThread, 0);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(std::filesystem::exists(temp));
        EXPECT_EQ(test::readBytes(f.backup("D") / "ntx.chm"), "earlier copy");
        EXPECT_TRUE(std::filesystem::exists(f.backup("D") / "NTX.ini"));
        EXPECT_FALSE(std::filesystem::exists(f.backup("D") / "BDAY.tps"));
        for (const auto& e : std::filesystem::directory_iterator(f.backup("D")))
            EXPECT_EQ(e.path().filename().string().find(".new-"), std::string::npos);
    }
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
