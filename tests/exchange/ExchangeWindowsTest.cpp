// The File menu's import and export, and the command line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <fstream>

#include "birthdays/BrowseBirthdays.h"
#include "exchange/ExchangeFixture.h"
#include "support/FrameFixture.h"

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
    ASSERT_FALSE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.ui.messages.shown.back().caption, "Export complete...");
    EXPECT_EQ(f.ui.messages.shown.back().text, "3 people written to " + chosen.string() + ".");
    EXPECT_EQ(test::readBytes(chosen).substr(0, 13), "BIR:LASTNAME,");
    QApplication::processEvents();
    EXPECT_EQ(topLevel("ExportPeople"), nullptr);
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
    ASSERT_EQ(f.ui.messages.shown.size(), 2u);
    EXPECT_EQ(f.ui.messages.shown[1].caption, "Import complete...");
    EXPECT_EQ(countPeople(people), 4);

    // A cancelled file dialog asks nothing more.
    f.ui.messages.shown.clear();
    f.choose("FILEIMPORTPEOPLE");
    EXPECT_TRUE(f.ui.messages.shown.empty());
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
        EXPECT_NE(r.err.find("Usage: natalix --export"), std::string::npos);
    }
    r = natalix(to.folder.path(), {"--import", "missing.vcf"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "The file could not be opened.\n0 people to add.\n0 people already present "
              "(same last name, first name and date of birth), skipped.\n0 cards or lines "
              "could not be read.\n");
}

}  // namespace
}  // namespace ntx
