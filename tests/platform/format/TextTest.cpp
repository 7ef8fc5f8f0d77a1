/*
 * Checks the UTF-8 text helpers: counting and cutting by characters rather than bytes, trimming
 * only trailing blanks, and case-insensitive comparison. It also checks LimitedText, which applies
 * the same character cut whenever it is assigned.
 */
#include "platform/format/Text.h"

#include <gtest/gtest.h>

namespace ntx {
namespace {

TEST(Text, CharactersAreCountedAndCutWhole) {
    EXPECT_EQ(characterCount("Élodie"), 6u);
    EXPECT_EQ(cutToCharacters("Élodie", 2), "Él");
    // Each of these characters takes three bytes, so cutting at two bytes would split the first
    // one.
    EXPECT_EQ(cutToCharacters("日本語", 2), "日本");
    EXPECT_EQ(cutToCharacters("abc", 10), "abc");
    EXPECT_EQ(characterCount("\xff\xfe"), 2u);  // stray bytes count one each
}

TEST(Text, TrailingBlanksOnly) {
    EXPECT_EQ(trimRight("  Smith  "), "  Smith");
    // Blanks-only text trims to empty text.
    EXPECT_EQ(trimRight("   "), "");
    EXPECT_TRUE(isBlank("    "));
    EXPECT_FALSE(isBlank(" x "));
}

TEST(Text, CaseInsensitiveOrderForAllLetters) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Trailing blanks are ignored, so "" equals " ", but any other extra character sorts the
    // longer text after. Each pair is also compared in reverse and must flip sign.
    const Case cases[] = {
        {"élodie", "Élodie", 0},
        {"SMITH", "smith", 0},
        {"smith", "Smith  ", 0},
        {"Ab", "ab!", -1},
        {"ÖZ", "öz", 0},
        {"abc", "abd", -1},
        {"Straße", "STRASSE", 1},  // simple folding: ß stays ß
        {"", " ", 0},
        {"b", "A", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = compareNoCase(c.a, c.b);
        // Only the sign of the result is checked, reduced here to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = compareNoCase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

// A limited text keeps its length in characters wherever it is set from.
TEST(LimitedText, CutsToItsLengthInCharacters) {
    LimitedText<5> t;
    t = "Élodie Çelik";
    EXPECT_EQ(t, "Élodi");
    t = std::string("abc");
    EXPECT_EQ(t, "abc");
    // Seven two-byte characters are cut to five, which is ten bytes.
    t = "ééééééé";
    EXPECT_EQ(characterCount(t.str()), 5u);
    t.clear();
    EXPECT_TRUE(t.empty());
}

}  // namespace
}  // namespace ntx
