// Recovery of a file whose writer died in the middle of a commit, and whole copies of an
// open file.
#include <array>
#include <cstring>
#include <fstream>

#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// Starts like one of our files: SQLite's header with our application id.
bool looksLikeOurs(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 100> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    if (in.gcount() < static_cast<std::streamsize>(h.size())) return false;
    std::int32_t id = 0;
    for (int i = 68; i < 72; ++i)
        id = static_cast<std::int32_t>((static_cast<std::uint32_t>(id) << 8) | h[i]);
    return std::memcmp(h.data(), "SQLite format 3", 16) == 0 && id == kApplicationId;
}

}  // namespace

std::filesystem::path journalPath(const std::filesystem::path& path) {
    return path.string() + "-journal";
}

bool hasJournal(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(journalPath(path), ec);
    return !ec && size > 0;
}

bool removeFinishedJournal(const std::filesystem::path& path) {
    const std::filesystem::path journal = journalPath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(journal, ec)) return false;
    std::ifstream in(journal, std::ios::binary);
    if (!in) return false;
    // SQLite judges a journal by its first byte: zero means nothing in it counts.
    char first = 0;
    const bool empty = !in.get(first);
    in.close();
    if (!empty && first != 0) return false;
    return std::filesystem::remove(journal, ec);
}

void recoverInterruptedCommit(const std::filesystem::path& path, int waitMilliseconds) {
    if (!hasJournal(path) || !looksLikeOurs(path)) return;
    SqliteDatabase db;
    if (db.open(path.string(), SQLITE_OPEN_READWRITE) != SQLITE_OK) return;
    db.setBusyTimeout(waitMilliseconds);
    // The first read finds the journal hot and rolls the file back; with a writer still at
    // work it waits for it or gives up, which the open that follows deals with.
    db.exec("SELECT count(*) FROM sqlite_schema");
}

std::optional<std::string> copyStore(const SqliteDatabase& from, const std::filesystem::path& to) {
    const std::filesystem::path temp = temporaryNameFor(to);
    if (auto failed = createPrivateFile(temp)) return failed;
    std::error_code ec;
    std::optional<std::string> why;
    {
        SqliteDatabase dest;
        if (const int rc = dest.open(temp.string(), SQLITE_OPEN_READWRITE); rc != SQLITE_OK) {
            why = sqlite3_errstr(rc);
        } else {
            sqlite3_backup* b = sqlite3_backup_init(dest.handle(), "main", from.handle(), "main");
            if (b == nullptr) {
                why = dest.errorMessage();
            } else {
                // One step copies the whole file under one read lock: a consistent picture.
                const int step = sqlite3_backup_step(b, -1);
                const int done = sqlite3_backup_finish(b);
                if (step != SQLITE_DONE || done != SQLITE_OK) why = dest.errorMessage();
            }
        }
    }
    if (!why) {
        std::filesystem::rename(temp, to, ec);
        if (ec) why = ec.message();
    }
    if (why) removeTemporaryStore(temp);
    return why;
}

}  // namespace ntx
