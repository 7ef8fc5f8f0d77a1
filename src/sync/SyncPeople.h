#pragma once
// Two-way sync of the people of the Birthday file with a CardDAV address book.
//
// New, changed and deleted people here go to the server, each card written only over the
// version last seen there; new, changed and deleted cards there come here, completed as the
// entry form completes a person. A person changed here is seen by the hash of their synced
// fields, whoever changed the file. A person changed on both sides is merged field by field;
// where both changed the same field this computer wins and the server's card is saved in
// "Sync conflicts" beside the record files. A person changed on one side and deleted on the
// other is kept. Each person's change here is written in one transaction with their sync
// state, and the sync token last, so a sync killed at any moment is finished by the next one
// without a duplicate on either side and without losing anyone.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "platform/base/Result.h"
#include "platform/dav/DavHttp.h"
#include "platform/format/Dates.h"
#include "platform/store/FileAccessManager.h"

namespace ntx {

struct SyncCounts {
    int added = 0;
    int changed = 0;
    int deleted = 0;
};

struct SyncSummary {
    SyncCounts server;    // what this sync did on the server
    SyncCounts here;      // and here
    int conflicts = 0;    // server cards saved in "Sync conflicts"
    QStringList notices;  // cards that could not be read, people kept against a deletion
    QUrl book;            // the address book synced with
    QString calendar;     // "calendar: ..." when the birthdays went to a calendar too
    Status outcome;       // failed: why the sync stopped (what was done stays done)
};

inline constexpr const char* kConflictsFolder = "Sync conflicts";

// How far a sync has come, 0 to 100; called on the sync's own thread, never going back.
using SyncProgress = std::function<void(int percent)>;

// Syncs `people` (the Birthday file's manager; opened and closed here) with the address book
// at `url`, or the first one discovery finds from it. `today` is the date for the age of the
// people that come here.
[[nodiscard]] SyncSummary syncPeople(FileAccessManager& people, DavHttp& http, const QUrl& url,
                                     Date today, const SyncProgress& progress = {});

// The summary as the command line prints it: "server: ...", "here: ...", "conflicts: ...",
// the calendar's line when there is one, then the notices.
[[nodiscard]] QStringList syncReport(const SyncSummary& summary);

}  // namespace ntx
