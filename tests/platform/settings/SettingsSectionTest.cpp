/*
 * Tests SettingsSection, a read view of one section of a SettingsStore, and SectionChanges, which
 * gathers edits to a section and applies them to a store. SectionFile writes a small settings file
 * and opens a store on it. Its [Other] section also holds a Key, so a lookup that strayed into the
 * wrong section would return 99. The cases cover number parsing and ranges, the accepted switch
 * spellings, text taken as it stands, and how many times applying changes replaces the file.
 */
#include "platform/settings/SettingsSection.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <string>

#include "platform/settings/SectionChanges.h"
#include "support/FileReplacements.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

// A settings file holding `line` (as "Key=..." or nothing) in section "Test".
class SectionFile {
  public:
    explicit SectionFile(const std::string& line) {
        // The stream is a temporary, so it is destroyed, flushing the text, at the end of this
        // statement, before open reads the file.
        std::ofstream(file()) << "[Other]\nKey=99\n\n[Test]\n" << line << "\n";
        store.open(file());
    }
    [[nodiscard]] std::filesystem::path file() const { return folder / "NTX.ini"; }
    [[nodiscard]] SettingsSection section() const { return {store, "Test"}; }

    // Declared before store, so the store is destroyed while the folder holding its file still
    // exists.
    test::TempFolder folder;
    SettingsStore store;
};

TEST(SettingsSection, ReadsWholeNumbersAndGivesTheDefaultForAnythingElse) {
    constexpr int kDefault = -5;
    struct Case {
        const char* line;
        int least, most;
        int expected;
    };
    // Only a whole decimal number with at most one sign is accepted, and it must fit in int and
    // lie within least..most inclusive; anything else, or a missing key, gives the default.
    const Case cases[] = {
        {"Key=42", INT_MIN, INT_MAX, 42},
        {"key = 42 ", INT_MIN, INT_MAX, 42},  // names without case, blanks not kept
        {"Key=+7", INT_MIN, INT_MAX, 7},
        {"Key=-3", INT_MIN, INT_MAX, -3},
        {"Key=007", INT_MIN, INT_MAX, 7},
        {"Key=-2147483648", INT_MIN, INT_MAX, INT_MIN},
        {"Key=2147483648", INT_MIN, INT_MAX, kDefault},  // too large for the number
        {"Key=100abc", INT_MIN, INT_MAX, kDefault},      // junk after the digits
        {"Key=abc", INT_MIN, INT_MAX, kDefault},
        {"Key=1 2", INT_MIN, INT_MAX, kDefault},
        {"Key=1e3", INT_MIN, INT_MAX, kDefault},
        {"Key=0x10", INT_MIN, INT_MAX, kDefault},
        {"Key=12.5", INT_MIN, INT_MAX, kDefault},
        {"Key=+-1", INT_MIN, INT_MAX, kDefault},
        {"Key=++1", INT_MIN, INT_MAX, kDefault},
        {"Key=-", INT_MIN, INT_MAX, kDefault},
        {"Key=", INT_MIN, INT_MAX, kDefault},
        {"", INT_MIN, INT_MAX, kDefault},  // missing
        {"Key=25", 25, 400, 25},           // both ends of a range belong to it
        {"Key=400", 25, 400, 400},
        {"Key=24", 25, 400, kDefault},
        {"Key=401", 25, 400, kDefault},
        {"Key=100abc", 25, 400, kDefault},
    };
    for (const Case& c : cases) {
        const SectionFile f(c.line);
        EXPECT_EQ(f.section().integer("Key", kDefault, c.least, c.most), c.expected) << c.line;
        // The overloads without a range are compared only where the case's range is all of int.
        // The overload without a default gives nothing where the others give kDefault.
        if (c.least == INT_MIN && c.most == INT_MAX) {
            EXPECT_EQ(f.section().integer("Key", kDefault), c.expected) << c.line;
            const auto plain = f.section().integer("Key");
            EXPECT_EQ(plain.value_or(kDefault), c.expected) << c.line;
        }
    }
}

TEST(SettingsSection, ReadsSwitchesInEitherSpellingTheProgramWrites) {
    struct Case {
        const char* line;
        std::optional<bool> expected;  // nothing: the default is given
    };
    // Yes and No in any case, and 1 and 0, are the only spellings read; any other value, like a
    // missing key, gives nothing or the default passed.
    const Case cases[] = {
        {"Key=Yes", true}, {"Key=yes", true},      {"Key=YES", true}, {"Key=1", true},
        {"Key=No", false}, {"Key=no", false},      {"Key=NO", false}, {"Key=0", false},
        {"Key=", {}},      {"Key=true", {}},       {"Key=2", {}},     {"Key=Y", {}},
        {"Key=01", {}},    {"Key=Yes please", {}}, {"Other=Yes", {}},  // missing
    };
    for (const Case& c : cases) {
        const SectionFile f(c.line);
        EXPECT_EQ(f.section().flag("Key"), c.expected) << c.line;
        EXPECT_EQ(f.section().flag("Key", true), c.expected.value_or(true)) << c.line;
        EXPECT_EQ(f.section().flag("Key", false), c.expected.value_or(false)) << c.line;
    }
}

TEST(SettingsSection, ReadsTextAsItStandsAndTellsAnEmptyValueFromAMissingKey) {
    // Neither =, ;, # nor | ends the value or starts a comment. Key and section names match
    // whatever their case, and a value that is not a number still gives integer's default.
    const SectionFile f("Key=C:\\odd=value;#|~");
    EXPECT_EQ(f.section().text("KEY", "none"), "C:\\odd=value;#|~");
    EXPECT_EQ(f.section().text("Missing", "none"), "none");
    EXPECT_EQ(f.section().text("Missing"), "");
    EXPECT_TRUE(f.section().has("key"));
    EXPECT_FALSE(f.section().has("Missing"));
    EXPECT_EQ(SettingsSection(f.store, "test").integer("Key", 1), 1);  // not a number
    EXPECT_EQ(SettingsSection(f.store, "OTHER").integer("Key", 1), 99);
    EXPECT_EQ(SettingsSection(f.store, "Nowhere").text("Key", "none"), "none");

    // An empty value counts as present, so has() is true and text() gives "" rather than the
    // default.
    const SectionFile empty("Key=");
    EXPECT_TRUE(empty.section().has("Key"));
    EXPECT_EQ(empty.section().text("Key", "none"), "");
}

TEST(SectionChanges, WritesEveryKeyInOneWriteOfTheFileInEachKeysSpelling) {
    SectionFile f("Gone=1\nKept=here");
    test::FileReplacements writes(f.file());
    ASSERT_TRUE(writes.watching());
    // The edits are chained and applied together. New keys follow the existing Kept in call order,
    // Gone is removed, and YesNo or OneZero picks how each switch is spelled.
    ASSERT_TRUE(SectionChanges("Test")
                    .text("Name", "Ann Example")
                    .integer("Count", -12)
                    .flag("Shown", true, FlagSpelling::YesNo)
                    .flag("Hidden", false, FlagSpelling::YesNo)
                    .flag("On", true, FlagSpelling::OneZero)
                    .flag("Off", false, FlagSpelling::OneZero)
                    .remove("Gone")
                    .apply(f.store));
    // FileReplacements counts how often the file was replaced, so one apply makes exactly one
    // write however many keys it holds.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(test::readBytes(f.file()),
              "[Other]\nKey=99\n\n[Test]\nKept=here\nName=Ann Example\nCount=-12\nShown=Yes\n"
              "Hidden=No\nOn=1\nOff=0\n");

    // What is written reads back as written.
    const SettingsSection back = f.section();
    EXPECT_EQ(back.integer("Count", 0), -12);
    EXPECT_TRUE(back.flag("Shown", false));
    EXPECT_FALSE(back.flag("Hidden", true));
    EXPECT_TRUE(back.flag("On", false));
    EXPECT_FALSE(back.flag("Off", true));

    // A value the file cannot hold fails the whole, and the rest is still written, once.
    const Status broken =
        SectionChanges("Test").text("Name", "two\nlines").text("Kept", "changed").apply(f.store);
    EXPECT_FALSE(broken);
    EXPECT_EQ(writes.count(), 2);
    // The refused Name keeps the value from the first apply, while Kept took its change.
    EXPECT_EQ(f.section().text("Name"), "Ann Example");
    EXPECT_EQ(f.section().text("Kept"), "changed");
}

}  // namespace
}  // namespace ntx
