// The help file read in the helper process (NATALIX_HELP_READER), its answer, and what the
// caller gets when the helper crashes, hangs, runs out of its limits or answers nonsense.
#include "platform/help/HelpReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/help/HelpAnswer.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

using ::testing::HasSubstr;

// Compares two opened help files in full: the paths and the bytes of each, the title, the default
// page, and the contents and index entries in order. A pointer to member lets one loop walk both
// entry lists.
void expectSameFile(const ChmFile& a, const ChmFile& b) {
    EXPECT_EQ(a.list(), b.list());
    // read's result is dereferenced without a check, so every listed path must read back.
    for (const std::string& path : a.list()) EXPECT_EQ(*a.read(path), *b.read(path)) << path;
    EXPECT_EQ(a.title(), b.title());
    EXPECT_EQ(a.defaultPage(), b.defaultPage());
    for (auto lines : {&ChmFile::contents, &ChmFile::index}) {
        ASSERT_EQ((a.*lines)().size(), (b.*lines)().size());
        for (std::size_t i = 0; i < (a.*lines)().size(); ++i) {
            EXPECT_EQ((a.*lines)()[i].name, (b.*lines)()[i].name);
            EXPECT_EQ((a.*lines)()[i].page, (b.*lines)()[i].page);
            EXPECT_EQ((a.*lines)()[i].depth, (b.*lines)()[i].depth);
        }
    }
}

// readHelpFileApart runs the helper program on the file and decodes its answer. The result must
// match opening the same file in this process.
TEST(HelpReader, TheHelperReadsTheBuiltFileAsTheLibraryDoesInProcess) {
    const ChmFile::Opened apart = readHelpFileApart(NATALIX_HELP_READER, NATALIX_HELP_FILE);
    ASSERT_TRUE(apart.file) << apart.detail;
    const ChmFile::Opened here = ChmFile::open(NATALIX_HELP_FILE);
    ASSERT_TRUE(here.file);
    expectSameFile(*apart.file, *here.file);
    EXPECT_EQ(apart.file->topicPage("Birthdays").value_or(""), "/Birthdays.htm");
    EXPECT_EQ(apart.file->keywordPage("Backup").value_or(""), "/Backup.htm");

    test::TempFolder folder;
    // A missing help file comes back from the helper as Missing.
    const ChmFile::Opened missing = readHelpFileApart(NATALIX_HELP_READER, folder / "ntx.chm");
    EXPECT_EQ(missing.problem, ChmFile::Problem::Missing);
    // A helper program that does not exist gives Unreadable, with a detail naming the help reader.
    const ChmFile::Opened noReader = readHelpFileApart(folder / "no-reader", NATALIX_HELP_FILE);
    EXPECT_EQ(noReader.problem, ChmFile::Problem::Unreadable);
    EXPECT_THAT(noReader.detail, HasSubstr("help reader"));
}

// Every malformed help file of tests/fuzz/cases (chm_*.chm) is damaged, with a detail, and
// this process goes on.
TEST(HelpReader, MalformedFilesAreDamagedAndTheCallerGoesOn) {
    int seen = 0;
    // Files of other kinds in the folder are skipped. The expected count of 8 means the loop
    // cannot pass by finding no cases.
    for (const auto& entry : std::filesystem::directory_iterator(NATALIX_FUZZ_CASES)) {
        if (entry.path().extension() != ".chm") continue;
        ++seen;
        const ChmFile::Opened opened = readHelpFileApart(NATALIX_HELP_READER, entry.path());
        EXPECT_FALSE(opened.file) << entry.path().filename();
        EXPECT_EQ(opened.problem, ChmFile::Problem::Damaged) << entry.path().filename();
        EXPECT_FALSE(opened.detail.empty());
    }
    EXPECT_EQ(seen, 8);
}

// Stand-in helpers, as shell scripts, for each way a helper can fail.
TEST(HelpReader, AHelperThatFailsInAnyWayGivesADamagedFile) {
    test::TempFolder folder;
    struct Case {
        const char* what;
        const char* script;
        const char* detail;
        bool hangs = false;  // waits for the answer time only when it has to
    };
    // "lingers" closes its output and keeps running, so a closed output alone is not taken as an
    // answer. "floods" goes past answerBytes, and "answers half" prints the fixed start of an
    // answer and stops.
    const Case cases[] = {
        {"crashes", "kill -SEGV $$", "signal 11"},
        {"hangs", "exec sleep 60", "no answer in time", true},
        {"lingers", "exec >&-; exec sleep 60", "no answer in time", true},
        {"spins", "exec python3 -c 'while True: pass'", "signal 24"},            // processor time
        {"grows", "exec python3 -c 'x = bytearray(1 << 31)'", "exit status 1"},  // memory
        {"floods", "exec cat /dev/zero", "answered too much"},
        {"talks nonsense", "echo nonsense", "not understood"},
        {"says nothing", "exit 0", "not understood"},
        {"fails", "exit 3", "exit status 3"},
        {"answers half", "printf 'NTXHELP1\\000\\000\\000\\000'", "not understood"},
    };
    // Tight limits make the runaway helpers end quickly: one second of processor time and a
    // one-megabyte answer.
    HelpReaderLimits limits;
    limits.processorSeconds = 1;
    limits.answerBytes = 1 << 20;
    for (const Case& c : cases) {
        // Only the hanging cases get the short wait, so every other case fails through its own
        // cause and not through a timeout.
        limits.answerTime = c.hangs ? std::chrono::milliseconds(300) : std::chrono::minutes(2);
        const auto reader = folder / "reader";
        // Each case writes a fresh shell script as the helper, runnable by its owner only, and
        // removes it afterwards.
        std::ofstream(reader) << "#!/bin/sh\n" << c.script << "\n";
        std::filesystem::permissions(reader, std::filesystem::perms::owner_all);
        const ChmFile::Opened opened = readHelpFileApart(reader, NATALIX_HELP_FILE, limits);
        EXPECT_FALSE(opened.file) << c.what;
        EXPECT_EQ(opened.problem, ChmFile::Problem::Damaged) << c.what;
        EXPECT_THAT(opened.detail, HasSubstr(c.detail)) << c.what;
        std::filesystem::remove(reader);
    }
}

TEST(HelpAnswer, ProblemsAndFilesComeBackAsSentAndNoCutAnswerIsTaken) {
    for (const auto problem :
         {ChmFile::Problem::Missing, ChmFile::Problem::Unreadable, ChmFile::Problem::Damaged}) {
        // A problem-only answer must keep both the problem and its detail.
        const ChmFile::Opened back = decodeHelpAnswer(encodeHelpAnswer({nullptr, problem, "why"}));
        EXPECT_EQ(back.problem, problem);
        EXPECT_EQ(back.detail, "why");
    }
    const ChmFile::Opened built = ChmFile::open(NATALIX_HELP_FILE);
    ASSERT_TRUE(built.file);
    const std::string answer = encodeHelpAnswer(built);
    const ChmFile::Opened back = decodeHelpAnswer(answer);
    ASSERT_TRUE(back.file);
    expectSameFile(*back.file, *built.file);

    // Every 97th prefix of a good answer, starting from empty, must be refused with "not
    // understood". One extra trailing byte is refused as well.
    for (std::size_t n = 0; n < answer.size(); n += 97) {
        const ChmFile::Opened cut = decodeHelpAnswer(answer.substr(0, n));
        EXPECT_FALSE(cut.file) << n;
        EXPECT_THAT(cut.detail, HasSubstr("not understood")) << n;
    }
    EXPECT_FALSE(decodeHelpAnswer(answer + "x").file);
    // A count far beyond what the answer holds is refused before anything is reserved.
    std::string huge = answer;
    const std::size_t count = 8 + 4 + 4;  // magic, problem, empty detail
    // The built file's answer has no problem and an empty detail, so the first count starts 16
    // bytes in.
    huge.replace(count, 4, "\xFF\xFF\xFF\x7F");
    EXPECT_FALSE(decodeHelpAnswer(huge).file);
}

}  // namespace
}  // namespace ntx
