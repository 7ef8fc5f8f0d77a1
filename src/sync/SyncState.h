#pragma once
// What the sync knows of the server, kept in the Birthday file beside the people, so that it
// is written in the same transaction as the person it is about: per person (by their card's
// UID) the card's path on the server, its etag there, and the hash and values of the synced
// fields as they were when the two sides last agreed; and the address book it was with and
// its sync token. A state of another address book than the one synced now is dropped. The
// tables are plain SQLite tables (SYNCSTATE, SYNCBOOK), made when first used; every call
// runs inside whatever transaction the caller holds.

#include <map>
#include <string>

#include "platform/base/Result.h"
#include "platform/store/RemoteState.h"

namespace ntx {

struct SyncedPerson {
    std::string path;  // the card's path on the server
    std::string etag;
    std::string hash;  // of the synced fields when last in step
    std::string base;  // the synced fields then, as SyncFields writes them
};

class SyncState {
  public:
    // Makes the tables when missing; see ready().
    explicit SyncState(const SqliteDatabase& db);
    [[nodiscard]] const Status& ready() const { return state_.ready(); }

    // The book the state is about and its token; empty when none yet.
    Result<std::string> book();
    Result<std::string> token();
    // Takes up `book`: when the state was about another, it is dropped.
    Status useBook(const std::string& book);
    Status setToken(const std::string& token);

    // Every person's state, by UID.
    Result<std::map<std::string, SyncedPerson>> all();
    Status put(const std::string& uid, const SyncedPerson& state);
    Status forget(const std::string& uid);

    // Deletes the person `rowid` (and with them their kept card).
    Status removePerson(std::int64_t rowid);

  private:
    RemoteState state_;
};

}  // namespace ntx
