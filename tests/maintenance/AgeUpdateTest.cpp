/*
 * Tests the age update from the rule up to the safety copy. First comes updatedAge case by case,
 * then runAgeUpdate over SmallFile's five persons, then AgeWriter writing a row that another
 * thread saved after the view read it, then a write refused by an SQLite trigger part-way through
 * a pass, and finally the safety copy and backup taken while a second connection keeps writing.
 * Every check reads rows back with storedAges through a read-only connection of its own, so it
 * sees what reached the file rather than what a buffer holds.
 */
#include "maintenance/AgeUpdate.h"

#include <gtest/gtest.h>

#include <thread>

#include "data/BirthdayFile.h"
#include "maintenance/AgeFixture.h"
#include "maintenance/DataBackup.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

using test::addAged;
using test::Person;
using test::storedAges;
using test::ymd;

TEST(AgeUpdateRule, CompletedYearsOnTheDayOfTheUpdate) {
    struct Case {
        const char* name;
        Date dob, asAt, today;
        std::optional<std::int64_t> age;  // nothing: both fields stay
    };
    // Worked numbers: someone born 15 Jun 1980 has completed 46 years on 15 Jun 2026 but only 45
    // on 14 Jun. Someone born 29 Feb 2000 is still 22 on 28 Feb 2023 and turns 23 on 1 Mar.
    const Case cases[] = {
        {"birthday today counts", ymd(1980, 6, 15), ymd(2001, 1, 1), ymd(2026, 6, 15), 46},
        {"the day before does not", ymd(1980, 6, 15), ymd(2001, 1, 1), ymd(2026, 6, 14), 45},
        {"earlier month", ymd(1980, 6, 15), ymd(2001, 1, 1), ymd(2026, 5, 30), 45},
        {"later month", ymd(1980, 6, 15), ymd(2001, 1, 1), ymd(2026, 7, 1), 46},
        {"29 Feb on 28 Feb of a common year", ymd(2000, 2, 29), ymd(2001, 1, 1), ymd(2023, 2, 28),
         22},
        {"29 Feb on 1 Mar of a common year", ymd(2000, 2, 29), ymd(2001, 1, 1), ymd(2023, 3, 1),
         23},
        {"29 Feb on 29 Feb of a leap year", ymd(2000, 2, 29), ymd(2001, 1, 1), ymd(2024, 2, 29),
         24},
        {"born today", ymd(2026, 6, 15), ymd(2026, 6, 15), ymd(2026, 6, 15), 0},
        {"no date of birth", kNoDate, ymd(2001, 1, 1), ymd(2026, 6, 15), std::nullopt},
        {"no as-at date", ymd(1980, 6, 15), kNoDate, ymd(2026, 6, 15), std::nullopt},
        {"negative date of birth", -5, ymd(2001, 1, 1), ymd(2026, 6, 15), std::nullopt},
        {"negative as-at date", ymd(1980, 6, 15), -1, ymd(2026, 6, 15), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = updatedAge(c.dob, c.asAt, c.today);
        // Presence is compared first, so the dereference of c.age below only happens when both
        // sides hold a value.
        ASSERT_EQ(result.has_value(), c.age.has_value());
        if (!result) continue;
        EXPECT_EQ(result->age, *c.age);
        EXPECT_EQ(result->asAt, c.today);
    }
}

// Rows in insertion order: Ann, Excluded (updateAge 1), NoBirth (no date of birth), NoAsAt (no
// as-at date), Leap. Only Ann (index 0) and Leap (index 4) take part in an update.
struct SmallFile : test::StoreFixture {
    SmallFile() {
        EXPECT_TRUE(people().open());
        addAged(people(),
                {.last = "Ann", .dob = ymd(1980, 6, 15), .age = 20, .asAt = ymd(2001, 1, 1)});
        addAged(people(), {.last = "Excluded",
                           .dob = ymd(1970, 1, 1),
                           .age = 31,
                           .asAt = ymd(2001, 1, 1),
                           .updateAge = 1});
        addAged(people(), {.last = "NoBirth", .age = 7, .asAt = ymd(2001, 1, 1)});
        addAged(people(), {.last = "NoAsAt", .dob = ymd(1990, 3, 3), .age = 9});
        addAged(people(),
                {.last = "Leap", .dob = ymd(2000, 2, 29), .age = 10, .asAt = ymd(2010, 5, 5)});
    }
    ~SmallFile() { people().close(); }
    std::filesystem::path path() { return people().path(); }
};

TEST(AgeUpdate, UpdatesThoseTakingPartAndLeavesTheOthersAsTheyWere) {
    SmallFile f;
    const auto before = storedAges(f.path());
    const Date today = ymd(2023, 2, 28);
    std::int64_t updated = 0;
    ASSERT_TRUE(runAgeUpdate(f.people(), today, 2, &updated));
    EXPECT_EQ(updated, 2);
    auto after = storedAges(f.path());
    ASSERT_EQ(after.size(), before.size());
    // Ann, born 15 Jun 1980, has completed 42 years on 28 Feb 2023 because her June birthday is
    // still ahead.
    EXPECT_EQ(after[0].age, 42);
    EXPECT_EQ(after[0].asAt, today);
    EXPECT_EQ(after[4].age, 22);  // 29 February not yet reached
    EXPECT_EQ(after[4].asAt, today);
    // Whole rows are compared for Excluded, NoBirth and NoAsAt, so any change to age, as-at date
    // or notes fails.
    for (const int untouched : {1, 2, 3}) EXPECT_EQ(after[untouched], before[untouched]);

    // A second run on the same day changes nothing.
    ASSERT_TRUE(runAgeUpdate(f.people(), today, 100, &updated));
    // Ann and Leap already carry today's as-at date and the same ages, so the second run leaves
    // every row equal to the first run's result.
    EXPECT_EQ(storedAges(f.path()), after);
}

// The update writes the age and the as-at date only, worked out from the person as stored
// when written: a form that saved the person after the view read it is never undone.
TEST(AgeUpdate, APersonSavedMeanwhileKeepsWhatTheFormWrote) {
    SmallFile f;
    // The values and the position are captured before the other window saves, so the writer is
    // handed a stale picture of Ann.
    View view(f.people(), ageUpdateView());
    ASSERT_TRUE(view.next());  // Ann, as the pass read her
    const RecordValues asRead = f.people().buffer().values();
    const std::int64_t rowid = f.people().buffer().position();

    // Another window saves Ann with a new date of birth and notes.
    ThreadContext& other = f.threads.start();
    FileAccessManager& form = other.files().birthdays();
    ASSERT_TRUE(form.open());
    form.buffer().clear();
    form.buffer().setText(bir::LASTNAME, "Ann");
    // The fetch by name key loads Ann's stored row into the form's buffer, so the update changes
    // only the date of birth and the notes.
    ASSERT_EQ(form.fetch(birkey::NameKey), true);
    form.buffer().setDate(bir::DOB, ymd(1990, 1, 1));
    form.buffer().setText(bir::NOTES, "saved by the form");
    ASSERT_TRUE(form.update());
    form.close();

    // The writer needs a transaction begun on the same file before write, and commit afterwards.
    AgeWriter writer(f.people(), ymd(2026, 6, 15));
    ASSERT_TRUE(f.people().beginTransaction());
    ASSERT_TRUE(writer.write(rowid, asRead));
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(writer.updated(), 1);
    const auto ann = storedAges(f.path())[0];
    EXPECT_EQ(ann.dob, ymd(1990, 1, 1));
    EXPECT_EQ(ann.notes, "saved by the form");
    // 36 is the age from the saved birth date 1 Jan 1990 on 15 Jun 2026. The stale 1980 date would
    // give 46, so this shows the age is worked out from the stored row.
    EXPECT_EQ(ann.age, 36);
    EXPECT_EQ(ann.asAt, ymd(2026, 6, 15));
}

// A write that fails in the middle: what was written before stays, the rest is untouched,
// and the failure is reported as a failed record update of the Birthday file.
TEST(AgeUpdate, AFailedWriteStopsThePassAndKeepsWhatWasWritten) {
    SmallFile f;
    SqliteDatabase db;
    ASSERT_EQ(db.open(f.path().string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
    // The trigger aborts only the AGE update of Leap, the last row, so Ann is written before the
    // failure.
    ASSERT_EQ(db.exec("CREATE TRIGGER refuse BEFORE UPDATE OF AGE ON BDAY WHEN old.LASTNAME = "
                      "'Leap' BEGIN SELECT RAISE(ABORT, 'disk says no'); END"),
              SQLITE_OK);
    db.close();
    // With collecting on, the error can be taken and checked below.
    f.people().errors().setCollecting(true);
    std::int64_t updated = 0;
    // One transaction holds both Ann and Leap: Ann's write is kept all the same.
    EXPECT_FALSE(runAgeUpdate(f.people(), ymd(2026, 6, 15), 100, &updated));
    // Only Ann's write counts; Leap's was refused.
    EXPECT_EQ(updated, 1);
    const auto errors = f.people().errors().takeCollected();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, ErrorCode::RecordUpdateError);
    EXPECT_EQ(errors[0].details.file, "BDAY.tps");
    EXPECT_NE(errors[0].details.errorText.find("disk says no"), std::string::npos);
    const auto after = storedAges(f.path());
    // Ann, born 15 Jun 1980, is 46 on 15 Jun 2026. Leap keeps age 10 and as-at 5 May 2010, as
    // before the pass.
    EXPECT_EQ(after[0].age, 46);
    EXPECT_EQ(after[4].age, 10);
    EXPECT_EQ(after[4].asAt, ymd(2010, 5, 5));
}

// The safety copy and the backup of the Birthday file are each one consistent picture even
// while another connection writes the file every few milliseconds.
TEST(SafetyCopy, TheCopyAndTheBackupAreWholeWhileAnotherConnectionWrites) {
    SmallFile f;
    // 3000 more persons on top of SmallFile's five give the 3005 rows expected in every copy.
    test::addMany(f.people(), 3000);
    std::atomic<bool> stop = false;
    std::atomic<int> writes = 0;
    std::thread writer([&] {
        SqliteDatabase db;
        if (db.open(f.path().string(), SQLITE_OPEN_READWRITE) != SQLITE_OK) return;
        db.setBusyTimeout(10000);
        for (int i = 0; !stop; ++i) {
            // Each write sets notes on every fiftieth row, moving through the remainders 0 to 49,
            // so most copies overlap some write.
            if (db.exec("UPDATE BDAY SET NOTES = 'w" + std::to_string(i) +
                        "' WHERE rowid % 50 = " + std::to_string(i % 50)) == SQLITE_OK)
                ++writes;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    // Index 3 is BDAY.tps in the backup order, and the assertion guards that.
    const BackupItem& birthdays = backupItems()[3];
    ASSERT_STREQ(birthdays.name, "BDAY.tps");
    for (int i = 0; i < 8; ++i) {
        const auto folder = f.folder / ("copy" + std::to_string(i));
        std::filesystem::create_directory(folder);
        // Odd rounds take the backup under the real name, even rounds the safety copy.
        const auto copy = folder / (i % 2 ? "BDAY.tps" : kSafetyCopyName);
        if (i % 2) {
            EXPECT_TRUE(backUpFile(birthdays, f.folder.path(), folder));
        } else {
            EXPECT_TRUE(copyStoreFile(f.path(), copy));
        }
        EXPECT_EQ(test::integrityOf(copy), "ok");
        EXPECT_EQ(storedAges(copy).size(), 3005u);
        // Neither kind of copy leaves its temporary file behind after success.
        EXPECT_FALSE(std::filesystem::exists(temporaryNameFor(copy)));
    }
    stop = true;
    writer.join();
    // At least one write must have gone through, or the test proved nothing about copying while
    // writing.
    EXPECT_GT(writes.load(), 0);
}

// Copying a file that is not there fails, and the folder stays empty, so no temporary file or
// journal is left.
TEST(SafetyCopy, AMissingFileIsAFailureAndLeavesNothing) {
    test::TempFolder folder;
    EXPECT_FALSE(copyStoreFile(folder / "BDAY.tps", folder / kSafetyCopyName));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
}  // namespace ntx
