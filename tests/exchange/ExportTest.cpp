// Export: which people, and a file that is whole or not there at all.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/ExchangeFixture.h"
#include "exchange/Export.h"

namespace ntx {
namespace {

using test::StoreFixture;

class Export : public ::testing::Test {
  protected:
    Export() {
        for (const auto& p : test::samplePeople()) test::addFull(f.people(), p);
    }
    ExportSummary run(ExportRequest request, const ExchangeProgress& progress = {}) {
        return exportPeople(f.people(), f.reminders(), request, progress);
    }
    ExportRequest csv(int tab) {
        ExportRequest r;
        r.format = ExchangeFormat::Csv;
        r.file = f.folder / "out.csv";
        r.people = birthdayTabPeople(tab);
        return r;
    }
    // The last names in the CSV file, in order.
    std::vector<std::string> lastNames() {
        std::ifstream in(f.folder / "out.csv", std::ios::binary);
        std::vector<std::string> names;
        std::string line;
        std::getline(in, line);
        // A row's first physical line holds its fields up to the notes, commas between them.
        while (std::getline(in, line))
            if (line.find(',') != std::string::npos)
                names.push_back(line.substr(0, line.find(',')));
        return names;
    }
    StoreFixture f;
};

TEST_F(Export, ThePeopleOfAListTabInItsOrder) {
    struct Case {
        int tab;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {0, {"Ørsted-Müller", "Smith", "山田"}},  // by name: everyone
        {1, {"Ørsted-Müller", "Smith"}},          // by age: people with an age, youngest first
        {3, {"Ørsted-Müller"}},                   // February
        {4, {"Smith"}},                           // March
        {5, {}},                                  // April: nobody
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const ExportSummary s = run(csv(c.tab));
        ASSERT_TRUE(s.ok) << s.error;
        EXPECT_EQ(s.people, static_cast<std::int64_t>(c.names.size()));
        EXPECT_EQ(lastNames(), c.names);
    }
}

TEST_F(Export, AFailedOrStoppedExportLeavesTheOlderFileAsItWas) {
    FileAccessManager& file = f.people();
    ASSERT_TRUE(file.open() && file.beginTransaction());
    for (int i = 0; i < 600; ++i) {
        file.buffer().clear();
        file.buffer().setText(bir::LASTNAME, "Many" + std::to_string(i));
        ASSERT_TRUE(file.insert());
    }
    ASSERT_TRUE(file.commitTransaction());
    file.close();
    // More people than the export reads at a time: each is written once.
    EXPECT_EQ(run(csv(0)).people, 603);
    EXPECT_EQ(lastNames().size(), 603u);
    std::ofstream(f.folder / "out.csv") << "older file";

    // Stopped by the user part-way.
    int told = 0;
    ExportSummary s = run(csv(0), [&told](double) { return ++told < 2; });
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, "The export was stopped.");
    // A folder that is not there.
    ExportRequest nowhere = csv(0);
    nowhere.file = f.folder / "missing-folder" / "out.csv";
    s = run(nowhere);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error.find("cannot be written"), std::string::npos);

    EXPECT_EQ(test::readBytes(f.folder / "out.csv"), "older file");
    EXPECT_FALSE(std::filesystem::exists(f.folder / "out.csv.part"));
    EXPECT_FALSE(std::filesystem::exists(f.folder / "missing-folder"));
}

TEST_F(Export, TheReportSaysWhatWasWrittenAndLeftOut) {
    ExportRequest r = csv(0);
    r.format = ExchangeFormat::ICalendar;
    r.file = f.folder / "out.ics";
    const ExportSummary s = run(r);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(exportReport(s, r), "2 people written to " + r.file.string() +
                                      ".|0 reminders written.|1 person has no date of birth "
                                      "and no birthday in the calendar.");
}

}  // namespace
}  // namespace ntx
