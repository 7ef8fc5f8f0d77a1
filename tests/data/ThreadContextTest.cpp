/*
 * Tests the thread registry, each thread's request codes and files, and the ErrorManager. Thread 1
 * starts without files; every later thread gets its own files, and an opened file stays open until
 * each open has a matching close. The ErrorManager keeps procedure names as a stack and can turn
 * off the no-records notice. It either shows failures as message boxes or, while collecting, keeps
 * them to hand back later.
 */
#include "data/ThreadContext.h"

#include <gtest/gtest.h>

#include "platform/store/View.h"
#include "support/ScriptedServices.h"
#include "support/StoreFixture.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

TEST(Threads, StartHookClearsCodesAndGivesLaterThreadsTheirOwnFiles) {
    test::TempFolder folder;
    RecordedMessages messages;
    ThreadRegistry threads(&messages, folder.path());
    // Threads are numbered from 1.
    ThreadContext& first = threads.start();
    EXPECT_EQ(first.number(), 1);
    EXPECT_FALSE(first.hasFiles());  // the start-up sequence sets them up itself
    ThreadContext& second = threads.start();
    ASSERT_TRUE(second.hasFiles());
    EXPECT_EQ(second.requestCode, NoRequest);
    EXPECT_EQ(second.responseCode, NoResponse);
    EXPECT_FALSE(second.scrollRequest.has_value());
    first.setUpFiles(folder.path());
    // Each thread has its own buffer, so one thread's record never shows up in another's.
    EXPECT_NE(&first.files().birthdays().buffer(), &second.files().birthdays().buffer());

    second.requestCode = InsertRecord;
    second.responseCode = RequestCompleted;
    // takeRequest returns the pending request and puts both the request and the response code back
    // to their empty values.
    EXPECT_EQ(second.takeRequest(), InsertRecord);
    EXPECT_EQ(second.requestCode, NoRequest);
    EXPECT_EQ(second.responseCode, NoResponse);

    const auto n = second.number();
    threads.end(n);
    // After end(), the number no longer resolves and only the first thread is left.
    EXPECT_EQ(threads.find(n), nullptr);
    EXPECT_EQ(threads.size(), 1u);
}

TEST(Threads, AFileStaysOpenWhileAnyProcedureOfTheThreadUsesIt) {
    test::TempFolder folder;
    RecordedMessages messages;
    ThreadRegistry threads(&messages, folder.path());
    ThreadContext& t = threads.start();
    t.setUpFiles(folder.path());
    FileAccessManager& people = t.files().birthdays();
    ASSERT_TRUE(people.open());  // the list
    ASSERT_TRUE(people.open());  // its form
    // Opens are counted: the first close only gives back the form's use, and the list's use keeps
    // the file open.
    people.close();
    EXPECT_TRUE(people.isOpen());
    people.close();
    EXPECT_FALSE(people.isOpen());
}

TEST(ErrorManager, ProcedureNamesAndTheNoRecordsNotice) {
    RecordedMessages messages;
    ErrorManager errors(&messages);
    errors.registerProcedure("BrowseBirthdays");
    errors.registerProcedure("UpdateBirthdays");
    // The latest registered procedure is the current one, and unregistering goes back to the one
    // before.
    EXPECT_EQ(errors.procedure(), "UpdateBirthdays");
    errors.unregisterProcedure();
    EXPECT_EQ(errors.procedure(), "BrowseBirthdays");

    errors.show(Failure{ErrorCode::NoRecords, {}});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, "No Records");
    EXPECT_EQ(messages.shown[0].text, "There are no records available to process.");
    // With the notice off, nothing is shown for NoRecords, but lastError still records it.
    errors.setNoRecordsNotice(false);
    errors.show(Failure{ErrorCode::NoRecords, {}});
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(errors.lastError(), ErrorCode::NoRecords);
    // In the shown text, '|' separates lines and the file and error details follow the code's
    // message.
    errors.show(
        Failure{ErrorCode::RecordInsertError, "disk full", {"BDAY.tps", "disk full", {}, {}}});
    EXPECT_EQ(messages.shown.back().text,
              "An error was experienced during the creation of a record.|File: BDAY.tps|Error: "
              "disk full.");
}

// Batch work collects the store's errors to sum them up at the end; the failed operation
// gives its failure as its result either way.
TEST(ErrorManager, CollectsInsteadOfShowingForBatchWork) {
    test::StoreFixture s;
    ErrorManager& errors = s.people().errors();
    errors.setCollecting(true);
    // The file is never opened, so the count fails with a read error that is collected instead of
    // shown.
    View closed(s.people(), {birkey::NameKey});
    const auto count = closed.count();
    ASSERT_FALSE(count);
    EXPECT_EQ(count.failure().code, ErrorCode::RecordReadError);
    EXPECT_EQ(count.failure().text, "the file is not open");
    EXPECT_TRUE(s.messages.shown.empty());
    const auto kept = errors.takeCollected();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].code, ErrorCode::RecordReadError);
    EXPECT_EQ(kept[0].details.file, "BDAY.tps");
    // takeCollected hands over the kept failures and empties the list.
    EXPECT_TRUE(errors.takeCollected().empty());

    errors.setCollecting(false);
    const auto read = s.people().recordCount();
    EXPECT_FALSE(read);
    // Without collecting, the failure is only returned; show() is what puts up the box, with the
    // caption taken from the error code.
    EXPECT_TRUE(s.messages.shown.empty());  // the store shows nothing; its caller decides
    errors.show(read.failure());
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].caption, "Record Retrieval Error");
}

// A thread that collects (batch work, the sync) never shows a box: a store failure is kept
// once even when its caller shows it as well, and each further failure is kept again.
TEST(ErrorManager, AFailureKeptWhileCollectingIsKeptOnceWhenItsCallerShowsIt) {
    test::StoreFixture s;
    ErrorManager& errors = s.people().errors();
    errors.setCollecting(true);
    const auto first = s.people().recordCount();
    errors.show(first.failure());
    const auto second = s.people().recordCount();
    errors.show(second.failure());
    errors.show(Failure{ErrorCode::NoRecords, {}});
    EXPECT_TRUE(s.messages.shown.empty());
    const auto kept = errors.takeCollected();
    ASSERT_EQ(kept.size(), 3u);
    // The two separate failing counts give two equal entries, one each; the shows of those same
    // failures add nothing.
    EXPECT_EQ(kept[0], kept[1]);
    EXPECT_EQ(kept[0].code, ErrorCode::RecordReadError);
    EXPECT_EQ(kept[2].code, ErrorCode::NoRecords);
}

}  // namespace
}  // namespace ntx
