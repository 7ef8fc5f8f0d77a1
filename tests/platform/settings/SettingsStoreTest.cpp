/*
 * Exercises SettingsStore, which holds an INI-style settings file between open and close, and the
 * list layout memory built on it. The tests use readFile and writeFile to see exactly what is on
 * disk. They check that unknown sections and comments survive, a garbled file yields what can be
 * read, and values the file cannot hold are refused. They also check that unreadable or blocked
 * files are not overwritten and that the __Dont_Touch_Me__ Sectors list is settled at close. An
 * independent Python INI reader checks the output, and the ini_ fuzz cases are replayed.
 */
#include "platform/settings/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/settings/ListLayout.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The list format the birthday list is designed with, and a rearranged one.
constexpr const char* kDesigned =
    "50L(2)|M*~Last name~L(1)@s22@41L(2)|M*~First name~L(1)@s25@42C|M*~Age~L(2)@N3B@"
    "41C|M*~Born~L(2)@D017B@";
// The designed list with the first column widened to 80, Age moved before First name and Born
// dropped.
constexpr const char* kRearranged =
    "80L(2)|M*~Last name~L(1)@s22@42C|M*~Age~L(2)@N3B@41L(2)|M*~First name~L(1)@s25@";

// Read in binary so the tests see line endings and bytes exactly as stored.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// folder is declared before store, so the store is destroyed while its folder still exists.
class Settings : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return folder / "NTX.ini"; }
    // Close must succeed before reopening, so a test using reopen also checks that pending changes
    // reached the file.
    void reopen() {
        EXPECT_TRUE(store.close());
        store.open(file());
    }
    test::TempFolder folder;
    SettingsStore store;
};

TEST_F(Settings, KeepsUnknownSectionsAndOddCharactersAcrossRuns) {
    // A hand-written file with CRLF endings, a leading comment, a ; inside a value, a # comment
    // line, brackets and % in a path, and a section the program also uses.
    writeFile(file(),
              "; written by hand\r\n"
              "[Someone Else]\r\n"
              "Colour = Blue; not a comment\r\n"
              "# a comment line\r\n"
              "Path=C:\\Users\\x\\[odd]%PATH%\r\n"
              "[BrowseBirthdays]\r\n"
              "Maximize=No\r\n");
    store.open(file());
    EXPECT_TRUE(store.updateValue("BrowseBirthdays", "SRCF?Browse:2", kDesigned));
    // Section and key names match whatever their case, so this replaces the existing Maximize.
    EXPECT_TRUE(store.updateValue("BROWSEBIRTHDAYS", "maximize", "Yes"));
    EXPECT_TRUE(store.updateValue("Win_ViewNotes", "Note", "Élodie's 100% «café» = ok"));
    EXPECT_TRUE(store.close());

    store.open(file());
    // Blanks around = are dropped, but the ; inside the value stays as text.
    EXPECT_EQ(store.fetchValue("someone else", "COLOUR"), "Blue; not a comment");
    EXPECT_EQ(store.fetchValue("Someone Else", "Path"), "C:\\Users\\x\\[odd]%PATH%");
    EXPECT_EQ(store.fetchValue("browsebirthdays", "srcf?browse:2"), kDesigned);
    EXPECT_EQ(store.fetchValue("BrowseBirthdays", "Maximize"), "Yes");
    EXPECT_EQ(store.fetchValue("Win_ViewNotes", "Note"), "Élodie's 100% «café» = ok");
    EXPECT_EQ(store.fetchValue("Win_ViewNotes", "Missing"), std::nullopt);
    EXPECT_EQ(store.fetchValue("Missing", "Note"), std::nullopt);

    const std::string text = readFile(file());
    // The rewritten file uses LF endings and puts a blank line between the leading comment and the
    // first section.
    EXPECT_THAT(text, HasSubstr("; written by hand\n\n[Someone Else]\n"));
    EXPECT_THAT(text, HasSubstr("# a comment line\n"));
    EXPECT_THAT(text, HasSubstr("[BrowseBirthdays]\nMaximize=Yes\n"));  // first spelling kept
    // Writes go through NTX.ini.tmp, which a successful write does not leave behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "NTX.ini.tmp"));
}

// Python's configparser, with interpolation off, "=" as the only delimiter (keys hold
// ":") and keys folded to lower case, reads exactly what the store holds.
TEST_F(Settings, AnotherIniReaderReadsTheFileAsTheStoreDoes) {
    if (std::system("python3 -c 'import configparser' > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    writeFile(file(), "[Unknown]\nx = 1\n[Main]\nXPos=3\n");
    store.open(file());
    EXPECT_TRUE(store.updateValue("BrowseBirthdays", "SRCF?Browse:2", kDesigned));
    EXPECT_TRUE(store.updateValue("BrowseBirthdays", "SRCFOriginal?Browse:2", kRearranged));
    EXPECT_TRUE(store.updateValue("Main", "Note", "100% (sure) ~ | * @ [x] ; # é"));
    EXPECT_TRUE(store.updateValue("Main", "Empty", ""));
    EXPECT_TRUE(store.deleteValue("Main", "XPos"));
    ASSERT_TRUE(store.close());

    const auto script = folder / "read.py";
    const auto out = folder / "read.txt";
    // default_section is a name no section has, so no key is inherited, and strict=True rejects a
    // repeated section or key. Each entry comes out as three lines: section, key and value.
    writeFile(script,
              "import configparser, sys\n"
              "p = configparser.ConfigParser(interpolation=None, delimiters=('=',),\n"
              "                              default_section='\\x01none', strict=True)\n"
              "with open(sys.argv[1], encoding='utf-8') as f:\n"
              "    p.read_file(f)\n"
              "with open(sys.argv[2], 'w', encoding='utf-8', newline='\\n') as o:\n"
              "    for s in p.sections():\n"
              "        for k, v in p.items(s):\n"
              "            o.write(s + '\\n' + k + '\\n' + v + '\\n')\n");
    const std::string command =
        "python3 '" + script.string() + "' '" + file().string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    store.open(file());
    std::string expected;
    // The same three-line form is built from the store's own entries; keys are lowered to match
    // configparser's folding, while sections and values are compared as they are.
    for (auto e : store.snapshot().entries()) {
        for (char& c : e.key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        expected += e.section + "\n" + e.key + "\n" + e.value + "\n";
    }
    EXPECT_THAT(expected, HasSubstr("Main\nnote\n100% (sure) ~ | * @ [x] ; # é\n"));
    // The store adds a bookkeeping section listing the sections written this run, in the order
    // they were first written; [Unknown] was only carried along and is not listed.
    EXPECT_THAT(expected, HasSubstr("__Dont_Touch_Me__\nsectors\nBrowseBirthdays,Main\n"));
    EXPECT_EQ(readFile(out), expected);
}

TEST_F(Settings, AGarbledFileGivesWhatCanBeReadAndIsWrittenClean) {
    // A byte-order mark, a key before any section, a line without =, a repeated key in another
    // case, a Latin-1 byte, an empty key, an unclosed header and binary bytes. Then the same
    // section in lower case, a lone CR as a line break and a last line ending in NULs.
    writeFile(file(),
              std::string("\xEF\xBB\xBF"
                          "orphan=before any section\n"
                          "[Main]\n"
                          "XPos=10\n"
                          "this line means nothing\n"
                          "xpos=99\n"
                          "Name=M\xFCller\n"  // Latin-1, as an old Windows file has it
                          "=no key\n"
                          "[Main\n"
                          "\x01\x02\x03 binary \xFF\xFE\n"
                          "[main]\n"
                          "YPos=20\r"
                          "Width=30") +
                  std::string("\0\0", 2));
    store.open(file());
    // The first XPos wins over the later xpos, and YPos comes from [main], which joins [Main].
    EXPECT_EQ(store.fetchValue("Main", "XPos"), "10");
    EXPECT_EQ(store.fetchValue("Main", "YPos"), "20");
    EXPECT_EQ(store.fetchValue("Main", "Name"), "Müller");
    EXPECT_EQ(store.fetchValue("Main", "Width"), std::nullopt);  // holds NUL characters
    EXPECT_TRUE(store.updateValue("Main", "Height", "40"));
    // An update rewrites the whole file from what was read: only the readable entries remain, the
    // Latin-1 name is stored as UTF-8, and the mark, the orphan and the meaningless lines are
    // gone.
    EXPECT_EQ(readFile(file()),
              "[Main]\n"
              "XPos=10\n"
              "Name=Müller\n"
              "YPos=20\n"
              "Height=40\n");
}

TEST_F(Settings, RefusesWhatTheFileCannotHoldAndChangesNothing) {
    store.open(file());
    ASSERT_TRUE(store.updateValue("Main", "XPos", "1"));
    const std::string before = readFile(file());
    // Each of these would break the file's lines or sections or read back differently: a line
    // break, a bracket, = or a leading ; in a name, an empty or blank name, or text that is not
    // valid UTF-8.
    EXPECT_FALSE(store.updateValue("Main", "XPos", "1\n[Evil]\nx=y"));
    EXPECT_FALSE(store.updateValue("Main]\n[Evil", "XPos", "1"));
    EXPECT_FALSE(store.updateValue("Main", "a=b", "1"));
    EXPECT_FALSE(store.updateValue("Main", "[x]", "1"));
    EXPECT_FALSE(store.updateValue("Main", "; x", "1"));
    EXPECT_FALSE(store.updateValue("", "XPos", "1"));
    EXPECT_FALSE(store.updateValue("Main", " ", "1"));
    // Text that is not UTF-8 would read back as something else.
    EXPECT_FALSE(store.updateValue("Main", "XPos", "\xFF"));
    EXPECT_FALSE(store.updateValue("Main", "XPos", "caf\xE9"));
    EXPECT_FALSE(store.updateValue("Main", "XPos", "\xC0\xAF"));  // an overlong "/"
    EXPECT_FALSE(store.updateValue("M\xE9in", "XPos", "1"));
    EXPECT_FALSE(store.updateValue("Main", "XP\xF6s", "1"));
    // Refused updates leave both the file and the value in memory untouched.
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(store.fetchValue("Main", "XPos"), "1");
    // Blanks around key and value are trimmed before storing, so this finds XPos and stores 2.
    EXPECT_TRUE(store.updateValue("Main", "  XPos ", "  2  "));  // blanks the file cannot hold
    EXPECT_EQ(store.fetchValue("Main", "XPos"), "2");
}

TEST_F(Settings, AFileThatCannotBeReadIsNeverWrittenOver) {
    // A directory stands where the file should be: it exists and must not be replaced, yet open
    // still leaves the store open.
    std::filesystem::create_directory(file());  // exists, but is no readable file
    store.open(file());
    EXPECT_TRUE(store.isOpen());
    EXPECT_THAT(store.updateValue("Main", "XPos", "1").error(), HasSubstr("NTX.ini"));
    // The failed write keeps the value in memory for the rest of the run, and close reports that
    // it still cannot write.
    EXPECT_EQ(store.fetchValue("Main", "XPos"), "1");  // the run still remembers it
    EXPECT_FALSE(store.close());
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(Settings, AFailedWriteLeavesTheOldFileAndIsRetriedOnClose) {
    store.open(file());
    ASSERT_TRUE(store.updateValue("Main", "XPos", "1"));
    // A directory at the temporary path makes the write fail before the real file is touched.
    std::filesystem::create_directory(folder / "NTX.ini.tmp");  // blocks the next write
    const Status blocked = store.updateValue("Main", "XPos", "2");
    EXPECT_FALSE(blocked);
    EXPECT_THAT(blocked.error(), HasSubstr("NTX.ini cannot be written: "));
    EXPECT_EQ(readFile(file()), "[Main]\nXPos=1\n");
    std::filesystem::remove(folder / "NTX.ini.tmp");
    // The update that failed is still pending, and close writes it once the temporary path is
    // free.
    EXPECT_TRUE(store.close());
    EXPECT_THAT(readFile(file()), HasSubstr("[Main]\nXPos=2\n"));
}

TEST_F(Settings, BookkeepingListIsReadAtOpenAndWrittenAtClose) {
    writeFile(file(), "[__Dont_Touch_Me__]\nSectors=Main, AboutProgram\n");
    store.open(file());
    // Sectors is split at commas when the file opens; below, BrowseReminders is added, but main
    // matches Main and adds nothing.
    EXPECT_THAT(store.sectors(), ElementsAre("Main", "AboutProgram"));
    EXPECT_TRUE(store.updateValue("BrowseReminders", "Maximize", "No"));
    EXPECT_TRUE(store.updateValue("main", "Maximize", "No"));
    // During the run the file keeps the list as it was read; only close writes the new one, joined
    // with commas and no spaces.
    EXPECT_THAT(readFile(file()), HasSubstr("Sectors=Main, AboutProgram\n"));
    EXPECT_TRUE(store.close());
    EXPECT_THAT(readFile(file()), HasSubstr("Sectors=Main,AboutProgram,BrowseReminders\n"));
}

// Names in the list are trimmed of spaces and tabs as the file trims section names, so the
// first close settles the file and later runs leave it as it is.
TEST_F(Settings, OneCloseSettlesTheBookkeepingList) {
    struct Case {
        const char* list;
        const char* settled;
    };
    // The tab inside About\tProgram stays because only the ends of names are trimmed. Names that
    // are empty or repeated after trimming are dropped, so "c,c\t," settles to "c" and a list of
    // blanks settles to nothing.
    const Case cases[] = {
        {"c,c\t,", "c"},
        {"\tMain\t,  Main ,About\tProgram", "Main,About\tProgram"},
        {" a, _[__dMDont_Touch_Me_]_,c,_]_,c\t,", "a,_[__dMDont_Touch_Me_]_,c,_]_"},
        {",,\t,", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        writeFile(file(), std::string("[__Dont_Touch_Me__]\nSectors=") + c.list + "\n");
        store.open(file());
        EXPECT_TRUE(store.close());
        const std::string once = readFile(file());
        EXPECT_THAT(once, HasSubstr(std::string("Sectors=") + c.settled + "\n"));
        store.open(file());
        EXPECT_TRUE(store.close());
        // A second open and close leave the file byte for byte as the first close left it.
        EXPECT_EQ(readFile(file()), once);
    }
}

// The settings cases of tests/fuzz/cases (ini_*): a settings file whose "Sectors" list has
// a tab after a name is settled by one close; "section\x01key\x01value" is written and reads
// back as written after a close, or is refused.
TEST_F(Settings, HostileCasesAreSettledByOneCloseOrRefused) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NATALIX_FUZZ_CASES)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("ini_")) continue;
        ++seen;
        SCOPED_TRACE(name);
        const std::string input = readFile(entry.path());
        // Each case starts with no settings file.
        std::filesystem::remove(file());
        if (name.starts_with("ini_sectors_")) {
            writeFile(file(), input);
            store.open(file());
            EXPECT_TRUE(store.close());
            const std::string once = readFile(file());
            store.open(file());
            EXPECT_TRUE(store.close());
            EXPECT_EQ(readFile(file()), once);
            continue;
        }
        const auto first = input.find('\x01');
        const auto second = input.find('\x01', first + 1);
        ASSERT_NE(second, std::string::npos);
        const std::string section = input.substr(0, first);
        const std::string key = input.substr(first + 1, second - first - 1);
        const std::string value = input.substr(second + 1);
        store.open(file());
        const bool written = store.updateValue(section, key, value).ok();
        EXPECT_TRUE(store.close());
        store.open(file());
        // A written value reads back trimmed, as update trims it, and a refused one stays absent
        // through a close and reopen.
        if (written) {
            EXPECT_EQ(store.fetchValue(section, key), IniDocument::trimmed(value));
        } else {
            EXPECT_EQ(store.fetchValue(section, key), std::nullopt);
        }
        EXPECT_TRUE(store.close());
    }
    // Exactly three ini_ files are expected in the folder.
    EXPECT_EQ(seen, 3);
}

TEST_F(Settings, NoFileUntilSomethingIsWritten) {
    store.open(file());
    EXPECT_EQ(store.fetchValue("Main", "Maximize"), std::nullopt);
    EXPECT_TRUE(store.close());
    // Opening a missing file and only reading from it leaves nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(file()));
    // Once closed, the store refuses updates.
    EXPECT_FALSE(store.updateValue("Main", "Maximize", "No"));  // closed
}

// The column layout memory of a list window.
TEST_F(Settings, ListLayoutUsesTheSavedFormatOnlyWhileTheDesignIsUnchanged) {
    struct Case {
        const char* name;
        std::optional<std::string> designedStored;
        std::optional<std::string> saved;
        std::string opensWith;
        bool reset;
    };
    const std::string changedDesign = std::string(kDesigned) + "41L(2)|M*~Star~L(2)@s12@";
    // The saved layout is used only while the stored design equals the current one. A missing,
    // blank or different stored design resets both keys to the current design. A missing or blank
    // saved layout under an unchanged design opens with the design and leaves the saved key as it
    // was.
    const Case cases[] = {
        {"first run", std::nullopt, std::nullopt, kDesigned, true},
        {"same design", kDesigned, kRearranged, kRearranged, false},
        {"same design, nothing saved", kDesigned, std::nullopt, kDesigned, false},
        {"same design, saved blank", kDesigned, "", kDesigned, false},
        {"new design", changedDesign, kRearranged, kDesigned, true},
        {"stored design blank", "", kRearranged, kDesigned, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file());
        store.open(file());
        // As the fetches below show, the design is kept under SRCFOriginal and the saved layout
        // under SRCF, each followed by the suffix.
        const ListLayoutKeys list{"BrowseBirthdays", "?Browse:2"};
        if (c.designedStored) {
            EXPECT_TRUE(store.updateValue(list.section, list.designedKey(), *c.designedStored));
        }
        if (c.saved) {
            EXPECT_TRUE(store.updateValue(list.section, list.savedKey(), *c.saved));
        }
        EXPECT_EQ(openListLayout(store, list, kDesigned), c.opensWith);
        if (c.reset) {
            EXPECT_EQ(store.fetchValue("BrowseBirthdays", "SRCFOriginal?Browse:2"), kDesigned);
            EXPECT_EQ(store.fetchValue("BrowseBirthdays", "SRCF?Browse:2"), kDesigned);
        } else {
            EXPECT_EQ(store.fetchValue("BrowseBirthdays", "SRCF?Browse:2"), c.saved);
        }
        EXPECT_TRUE(store.close());
    }
    // A design without "@" never keeps a saved layout.
    std::filesystem::remove(file());
    store.open(file());
    const ListLayoutKeys reminders{"BrowseReminders", "?Browse:1"};
    EXPECT_TRUE(store.updateValue("BrowseReminders", "SRCFOriginal?Browse:1", "40L|M~Date~"));
    EXPECT_TRUE(store.updateValue("BrowseReminders", "SRCF?Browse:1", kRearranged));
    // This design has no @, so the saved layout is ignored at open even though the stored design
    // matches. saveListLayout still stores the new layout, and it survives a reopen.
    EXPECT_EQ(openListLayout(store, reminders, "40L|M~Date~"), "40L|M~Date~");
    EXPECT_TRUE(saveListLayout(store, reminders, kRearranged));
    reopen();
    EXPECT_EQ(store.fetchValue("BrowseReminders", "SRCF?Browse:1"), kRearranged);
    // Only the Browse:1 list was written since the file was removed.
    EXPECT_THAT(readFile(file()), Not(HasSubstr("Browse:2")));
}

}  // namespace
}  // namespace ntx
