// Export then import gives the same people, field by field, in each format that reads back.
#include <gtest/gtest.h>

#include "exchange/ExchangeFixture.h"
#include "exchange/Export.h"
#include "exchange/Import.h"

namespace ntx {
namespace {

using test::StoreFixture;

void expectSamePeople(const std::vector<RecordValues>& a, const std::vector<RecordValues>& b) {
    ASSERT_EQ(a.size(), b.size());
    const FileDef& def = birthdayFile();
    for (std::size_t p = 0; p < a.size(); ++p) {
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            EXPECT_EQ(a[p].fields[i].text, b[p].fields[i].text)
                << def.qualifiedName(static_cast<int>(i)) << " of person " << p;
            EXPECT_EQ(a[p].fields[i].number, b[p].fields[i].number)
                << def.qualifiedName(static_cast<int>(i)) << " of person " << p;
        }
        EXPECT_EQ(a[p].memo, b[p].memo) << "notes of person " << p;
    }
}

class RoundTrip : public ::testing::TestWithParam<ExchangeFormat> {};

TEST_P(RoundTrip, ExportThenImportGivesTheSamePeople) {
    StoreFixture from;
    for (const auto& p : test::samplePeople()) test::addFull(from.people(), p);
    ExportRequest request;
    request.format = GetParam();
    request.file = from.folder / ("people" + formatExtension(GetParam()));
    request.people = birthdayTabPeople(0);
    const ExportSummary out = exportPeople(from.people(), from.reminders(), request);
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.people, 3);

    StoreFixture to;
    const ImportSummary in =
        importPeople(to.people(), request.file, ImportMode::Write, test::today());
    ASSERT_TRUE(in.error.empty()) << in.error;
    EXPECT_EQ(in.added, 3);
    EXPECT_TRUE(in.problems.empty()) << in.problems.front();
    EXPECT_TRUE(in.notices.empty()) << in.notices.front();
    expectSamePeople(test::peopleInFile(from.people()), test::peopleInFile(to.people()));

    // The same file again adds nobody: everyone is already present.
    const ImportSummary again =
        importPeople(to.people(), request.file, ImportMode::Write, test::today());
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.skipped, 3);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(ExchangeFormat::VCard4, ExchangeFormat::VCard3,
                                           ExchangeFormat::Csv),
                         [](const ::testing::TestParamInfo<ExchangeFormat>& format) {
                             switch (format.param) {
                                 case ExchangeFormat::VCard4:
                                     return std::string("VCard4");
                                 case ExchangeFormat::VCard3:
                                     return std::string("VCard3");
                                 default:
                                     return std::string("Csv");
                             }
                         });

}  // namespace
}  // namespace ntx
