// The age update killed at any moment leaves an intact file in which every person has
// either the old or the new age and as-at date, never a mix.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <thread>

#include "data/PersonCalculations.h"
#include "maintenance/AgeFixture.h"
#include "maintenance/AgeUpdate.h"
#include "platform/store/StoreFile.h"

extern char** environ;

namespace ntx {
namespace {

using test::ymd;

// Starts the child on `folder` and returns once it has the file open.
pid_t startChild(const std::filesystem::path& folder, const std::string& day) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dir = folder.string();
    char* args[] = {const_cast<char*>(NATALIX_AGE_UPDATE_CHILD), const_cast<char*>(dir.c_str()),
                    const_cast<char*>(day.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, NATALIX_AGE_UPDATE_CHILD, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char c = 0;
    // "open\n" once the child holds the file; nothing if it failed.
    while (rc == 0 && ::read(out[0], &c, 1) == 1 && c != '\n') {
    }
    ::close(out[0]);
    return rc == 0 ? pid : -1;
}

// Kills the child after `waitMs` and waits for it to be gone; false when it had already ended
// by itself.
bool killAfter(pid_t child, int waitMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

TEST(AgeUpdateCrash, AKillAtAnyMomentLeavesEveryPersonWhole) {
    test::StoreFixture f;
    ASSERT_TRUE(f.people().open());
    test::addMany(f.people(), 4000);
    const auto original = test::storedAges(f.people().path());
    f.people().close();

    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> wait(0, 120);
    const Date firstDay = ymd(2026, 1, 1);
    int changedSeen = 0;
    for (int run = 0; run < 30; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const pid_t child = startChild(f.folder.path(), std::to_string(firstDay + run * 10));
        ASSERT_GT(child, 0);
        ASSERT_TRUE(killAfter(child, wait(random))) << "the child ended by itself";

        // The next reader rolls an interrupted commit back, as the program does on opening.
        recoverInterruptedCommit(f.people().path(), 10000);
        // Opened as the program opens it, no journal stays: whatever the kill left was either
        // rolled back or is one SQLite is done with.
        ASSERT_TRUE(f.people().open());
        f.people().close();
        ASSERT_FALSE(std::filesystem::exists(journalPath(f.people().path())));
        ASSERT_EQ(test::integrityOf(f.people().path()), "ok");
        const auto now = test::storedAges(f.people().path());
        ASSERT_EQ(now.size(), original.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            const test::StoredAge& was = original[i];
            const test::StoredAge& is = now[i];
            if (is == was) continue;
            ++changedSeen;
            ASSERT_EQ(was.updateAge, 0) << is.last;
            ASSERT_TRUE(was.dob > 0 && was.asAt > 0) << is.last;
            ASSERT_GE(is.asAt, firstDay) << is.last;
            ASSERT_EQ(is.age, completedYears(is.dob, is.asAt)) << is.last << " is half updated";
            ASSERT_EQ(is.dob, was.dob);
            ASSERT_EQ(is.notes, was.notes);
        }
    }
    EXPECT_GT(changedSeen, 0);
}

// What the safety copy leaves when killed half-way ("BDAYCopy.tps.new-<process>" and its
// journal) goes on the next start; the temporary files of a running process stay, and so do
// the copy and files that are not ours.
TEST(AgeUpdateCrash, TheTemporaryFilesOfAKilledSafetyCopyGoOnTheNextStart) {
    test::StoreFixture f;
    ASSERT_TRUE(f.people().open());
    test::addMany(f.people(), 4000);
    f.people().close();
    const std::filesystem::path folder = f.folder.path();
    const auto leftovers = [&folder] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.find(".new-") != std::string::npos) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> wait(5, 60);
    int killedHalfWay = 0;
    for (int run = 0; run < 10; ++run) {
        const pid_t child = startChild(folder, "copy");
        ASSERT_GT(child, 0);
        ASSERT_TRUE(killAfter(child, wait(random))) << "the child ended by itself";
        if (!leftovers().empty()) ++killedHalfWay;
    }
    ASSERT_GT(killedHalfWay, 0) << "no kill fell inside a copy";

    // Files of a running process (this one), and names that only look alike, stay.
    const std::filesystem::path mine = temporaryNameFor(folder / "BDAY.tps");
    std::ofstream(mine) << "being written";
    std::ofstream(folder / "notes.txt.new-1") << "not ours";
    EXPECT_GT(removeStaleTemporaries(folder), 0);
    EXPECT_EQ(leftovers(), (std::vector<std::string>{mine.filename().string(), "notes.txt.new-1"}));
    EXPECT_EQ(test::integrityOf(folder / kSafetyCopyName), "ok");
    EXPECT_EQ(test::storedAges(folder / kSafetyCopyName).size(), 4000u);
}

}  // namespace
}  // namespace ntx
