// The user's data folder of the menu entry: where it is, how it is made, and which of the
// program's own files are put there, from the build folder's layout and the installed one.
#include "shell/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/help/HelpReader.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An installed program: PREFIX/bin/natalix with its help reader and shared files where the
// install rules put them.
struct Installed {
    test::TempFolder prefix;
    fs::path bin = prefix / "bin";
    fs::path shared = bin / NATALIX_SHARED_FROM_PROGRAM;
    Installed() {
        write(bin / "natalix", "program");
        write(bin / NATALIX_HELP_READER_FROM_PROGRAM / "natalix-help-reader", "reader");
        write(shared / "ntx.chm", "help 2");
        write(shared / "viewlic.txt", "licence 2");
    }
};

// Sets an environment variable for the life of the object, then puts the old value back.
class Variable {
  public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~Variable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, HomeIsNatalixHomeElseNatalixInTheHomeFolder) {
    struct Case {
        const char* natalixHome;
        const char* home;
        const char* folder;  // nullptr: a failure
    };
    const Case cases[] = {
        {"/data/book", "/home/ann", "/data/book"},
        {"", "/home/ann", "/home/ann/Natalix"},
        {nullptr, "/home/ann", "/home/ann/Natalix"},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const Variable natalixHome("NATALIX_HOME", c.natalixHome);
        const Variable home("HOME", c.home);
        const Result<fs::path> folder = DataFolder::home();
        if (c.folder == nullptr) {
            EXPECT_FALSE(folder.ok());
            EXPECT_NE(folder.error().find("HOME"), std::string::npos);
        } else {
            ASSERT_TRUE(folder.ok()) << folder.error();
            EXPECT_EQ(folder->string(), c.folder);
        }
    }
}

TEST(DataFolder, TheProgramsFilesAreFoundBesideItOrWhereTheyAreInstalled) {
    Installed installed;
    EXPECT_EQ(DataFolder::programFile(installed.bin, "ntx.chm"),
              (installed.shared / "ntx.chm").lexically_normal());
    EXPECT_EQ(helpReaderOf(installed.bin),
              (installed.bin / NATALIX_HELP_READER_FROM_PROGRAM / "natalix-help-reader")
                  .lexically_normal());
    // In the build folder they lie beside the program, and those count first.
    write(installed.bin / "ntx.chm", "built help");
    write(installed.bin / "natalix-help-reader", "built reader");
    EXPECT_EQ(DataFolder::programFile(installed.bin, "ntx.chm"), installed.bin / "ntx.chm");
    EXPECT_EQ(helpReaderOf(installed.bin), installed.bin / "natalix-help-reader");
    EXPECT_TRUE(DataFolder::programFile(installed.bin, "nothing.txt").empty());
}

TEST(DataFolder, AFirstStartMakesTheFolderWithTheHelpAndTheLicence) {
    Installed installed;
    test::TempFolder user;
    const fs::path folder = user / "deep/Natalix";
    ASSERT_TRUE(DataFolder::prepare(folder, installed.bin).ok());
    EXPECT_EQ(read(folder / "ntx.chm"), "help 2");
    EXPECT_EQ(read(folder / "viewlic.txt"), "licence 2");
    EXPECT_FALSE(fs::exists(folder / "BDAY.tps"));  // the program makes its record files
    EXPECT_FALSE(fs::exists(folder / "ntx.chm.part"));
}

// The user's files stay as they are; only an older help file gives way to the program's.
TEST(DataFolder, ALaterStartKeepsTheUsersFilesAndRenewsOnlyAnOlderHelpFile) {
    struct Case {
        const char* what;
        int helpAgeHours;  // how much older than the installed help file the kept one is
        const char* help;  // the kept help file afterwards
    };
    const Case cases[] = {
        {"older help", 1, "help 2"},
        {"help as new", 0, "help 1"},
        {"newer help", -1, "help 1"},
    };
    for (const Case& c : cases) {
        Installed installed;
        test::TempFolder folder;
        write(folder / "ntx.chm", "help 1");
        write(folder / "viewlic.txt", "licence 1");
        write(folder / "BDAY.tps", "people");
        write(folder / "NTX.ini", "settings");
        const auto installedTime = fs::last_write_time(installed.shared / "ntx.chm");
        fs::last_write_time(folder / "ntx.chm", installedTime - std::chrono::hours(c.helpAgeHours));
        ASSERT_TRUE(DataFolder::prepare(folder.path(), installed.bin).ok()) << c.what;
        EXPECT_EQ(read(folder / "ntx.chm"), c.help) << c.what;
        EXPECT_EQ(read(folder / "viewlic.txt"), "licence 1") << c.what;
        EXPECT_EQ(read(folder / "BDAY.tps"), "people") << c.what;
        EXPECT_EQ(read(folder / "NTX.ini"), "settings") << c.what;
    }
}

TEST(DataFolder, AFolderThatCannotBeMadeIsAFailureThatNamesIt) {
    Installed installed;
    test::TempFolder user;
    write(user / "Natalix", "a file in the way");
    const Status made = DataFolder::prepare(user / "Natalix", installed.bin);
    EXPECT_FALSE(made.ok());
    EXPECT_NE(made.error().find((user / "Natalix").string()), std::string::npos);
    const Status below = DataFolder::prepare(user / "Natalix/inner", installed.bin);
    EXPECT_FALSE(below.ok());
}

// Without the program's files (a program copied alone) the folder is still made.
TEST(DataFolder, MissingProgramFilesAreLeftOut) {
    test::TempFolder bare;
    test::TempFolder user;
    ASSERT_TRUE(DataFolder::prepare(user / "Natalix", bare.path()).ok());
    EXPECT_TRUE(fs::is_directory(user / "Natalix"));
    EXPECT_FALSE(fs::exists(user / "Natalix/ntx.chm"));
}

}  // namespace
}  // namespace ntx
