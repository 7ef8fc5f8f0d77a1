/*
 * Maps SyncedPerson to and from the general RemoteState store, set up with a per-UID table
 * SYNCSTATE of four columns and a SYNCBOOK table holding the book and its token.
 */
#include "sync/SyncState.h"

namespace ntx {
namespace {

// Positions in the SYNCBOOK value list {"BOOK", "TOKEN"} given to the constructor; they must match
// its order.
constexpr std::size_t kBook = 0;
constexpr std::size_t kToken = 1;

}  // namespace

SyncState::SyncState(const SqliteDatabase& db)
    : state_(db, {"SYNCSTATE", {"PATH", "ETAG", "HASH", "BASE"}, "SYNCBOOK", {"BOOK", "TOKEN"}}) {}

Result<std::string> SyncState::book() {
    return state_.placeValue(kBook);
}

Result<std::string> SyncState::token() {
    return state_.placeValue(kToken);
}

Status SyncState::useBook(const std::string& book) {
    return state_.usePlace(book);
}

Status SyncState::setToken(const std::string& token) {
    return state_.setPlaceValue(kToken, token);
}

Result<std::map<std::string, SyncedPerson>> SyncState::all() {
    Result<std::map<std::string, RemoteState::Values>> rows = state_.all();
    if (!rows) return rows.failure();
    std::map<std::string, SyncedPerson> out;
    // Values come in the column order PATH, ETAG, HASH, BASE, the same order put() writes, so the
    // column list and both methods must change together.
    for (auto& [uid, v] : *rows)
        out[uid] = SyncedPerson{std::move(v[0]), std::move(v[1]), std::move(v[2]), std::move(v[3])};
    return out;
}

Status SyncState::put(const std::string& uid, const SyncedPerson& state) {
    return state_.put(uid, {state.path, state.etag, state.hash, state.base});
}

Status SyncState::forget(const std::string& uid) {
    return state_.forget(uid);
}

}  // namespace ntx
