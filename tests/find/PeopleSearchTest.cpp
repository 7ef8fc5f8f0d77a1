#include "find/PeopleSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "find/PeopleReading.h"
#include "platform/store/SearchKey.h"
#include "support/OpenStore.h"

namespace ntx {
namespace {

// The search folds as the name keys do, one level coarser: accents go too.
TEST(SearchKey, CaseAndAccentsAreIgnoredOtherLettersAreNot) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Élodie", "elodie", true}, {"MÜLLER", "muller", true}, {"Straße", "STRASSE", true},
        {"Çelik", "celik", true},   {"Ærø", "AERO", true},      {"ann", "anne", false},
        {"Smith", "Smyth", false},  {"e\xcc\x81", "e", true},  // a combining accent
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchKey(c.a) == searchKey(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(searchKey("").size(), 0U);
    EXPECT_EQ(searchKey("a b").find(char16_t{0}), std::u16string::npos);
    EXPECT_FALSE(searchKey("\xff\xfe").empty());  // not UTF-8: still a key
}

class Search : public ::testing::Test {
  protected:
    void SetUp() override {
        s.addPerson({.last = "Smith",
                     .first = "Ann",
                     .second = "Maria",
                     .maiden = "Øberg",
                     .homePhone = "+44 20 7946 0958"});
        s.addPerson({.last = "Jones", .first = "Bob", .fax = "0049-30-1234", .email2 = "bob@b.de"});
        s.addPerson({.last = "Ng", .first = "Li", .nick = "Ace"});
        s.addPerson({.last = "Ng", .first = "Mo"});
        auto built = PeopleIndex::read(s.people());
        ASSERT_TRUE(built.ok());
        index = std::move(*built);
    }

    std::vector<std::string> names(std::string_view typed, std::size_t limit = 100) const {
        std::vector<std::string> out;
        for (std::size_t i : index.find(typed, limit))
            out.push_back(index.person(i).last + "/" + index.person(i).first);
        return out;
    }

    test::OpenStore s;
    PeopleIndex index;
};

TEST_F(Search, EveryNameEMailAndPhoneFieldIsSearched) {
    using V = std::vector<std::string>;
    EXPECT_EQ(names("mari"), V{"Smith/Ann"});   // second name
    EXPECT_EQ(names("oberg"), V{"Smith/Ann"});  // maiden name, Ø as O
    EXPECT_EQ(names("ACE"), V{"Ng/Li"});        // nickname
    EXPECT_EQ(names("b.de"), V{"Jones/Bob"});   // second e-mail address
    EXPECT_EQ(names("30 12"), V{"Jones/Bob"});  // fax digits
    EXPECT_EQ(names("(020) 7946"), V{});        // a digit the number does not have
    EXPECT_EQ(names("20 79 46"), V{"Smith/Ann"});
    EXPECT_EQ(names("  ng "), (V{"Ng/Li", "Ng/Mo"}));  // blanks around do not count
    EXPECT_EQ(names("   "), V{});
}

TEST_F(Search, ALimitKeepsNameOrderAndTheCountTellsAll) {
    EXPECT_EQ(names("n", 2), (std::vector<std::string>{"Jones/Bob", "Ng/Li"}));
    EXPECT_EQ(index.count("n"), 4U);  // Smith/Ann has "Ann"
    EXPECT_EQ(index.count("zz"), 0U);
}

// A reading a part at a time goes on from the last person read: it reads everyone once, in
// name order, also a person added between parts further on; the file is open only while
// the reading runs, and dropping a reading before its end closes the file too.
TEST(PeopleReadingTest, PartByPartReadsEveryoneOnceAndClosesTheFile) {
    test::OpenStore s;
    const auto n = static_cast<int>(2 * PeopleReading::kPartSize);
    ASSERT_TRUE(s.people().beginTransaction());
    for (int i = 0; i < n; ++i) s.addPerson({.last = "P" + std::to_string(1000 + i)});
    ASSERT_TRUE(s.people().commitTransaction());
    ThreadContext& reader = s.threads.start();
    reader.setUpFiles(s.folder.path());
    FileAccessManager& file = reader.files().birthdays();
    const auto past = std::chrono::steady_clock::time_point::min();  // one part per call

    PeopleReading reading(file);
    EXPECT_EQ(reading.readUntil(past), true);
    EXPECT_TRUE(file.isOpen());
    s.addPerson({.last = "Q"});  // after the people read so far
    EXPECT_EQ(reading.readUntil(past), true);
    EXPECT_EQ(reading.readUntil(past), false);  // the last part is short
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(reading.readUntil(past), false);
    const PeopleIndex index = reading.take();
    ASSERT_EQ(index.size(), static_cast<std::size_t>(n) + 1);
    for (std::size_t i = 0; i < index.size(); ++i) {
        const std::string last = index.person(i).last;
        EXPECT_EQ(last, i + 1 < index.size() ? "P" + std::to_string(1000 + i) : "Q");
    }

    {
        PeopleReading dropped(file);
        EXPECT_EQ(dropped.readUntil(past), true);
        EXPECT_TRUE(file.isOpen());
    }
    EXPECT_FALSE(file.isOpen());
}

}  // namespace
}  // namespace ntx
