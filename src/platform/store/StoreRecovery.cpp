// Recovery of a file whose writer died in the middle of a commit, and whole copies of a
// store, made in steps or at once.
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <limits>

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

// Restarts after which the rest of a copy is made in one step.
constexpr int kMaxRestarts = 4;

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

StoreCopy::StoreCopy(const SqliteDatabase& from, std::filesystem::path to)
    : source_(&from), to_(std::move(to)), temp_(temporaryNameFor(to_)) {
    begin();
}

StoreCopy::StoreCopy(const std::filesystem::path& from, std::filesystem::path to)
    : to_(std::move(to)), temp_(temporaryNameFor(to_)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) {
        status_ = failure("no such file");
        return;
    }
    // Read-write without creating: a journal left by a writer that died is rolled back first.
    int rc = ownSource_.open(from.string(), SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) rc = ownSource_.open(from.string(), SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK) {
        status_ = failure(SqliteDatabase::errorText(rc));
        return;
    }
    // A writer's commit holds the file for a moment; the copy waits for it.
    ownSource_.setBusyTimeout(10000);
    source_ = &ownSource_;
    begin();
}

StoreCopy::~StoreCopy() {
    if (!done_) abandon();
}

void StoreCopy::begin() {
    if (Status made = createPrivateFile(temp_); !made) {
        status_ = std::move(made);
        return;
    }
    tempMade_ = true;
    if (const int rc = dest_.open(temp_.string(), SQLITE_OPEN_READWRITE); rc != SQLITE_OK) {
        fail(SqliteDatabase::errorText(rc));
        return;
    }
    backup_ = sqlite3_backup_init(dest_.handle(), "main", source_->handle(), "main");
    if (backup_ == nullptr) {
        fail(dest_.errorMessage());
        return;
    }
    SqliteStatement size;
    if (size.prepare(*source_, "PRAGMA page_size") == SQLITE_OK && size.step() == SQLITE_ROW)
        pageSize_ = std::max(512, static_cast<int>(size.columnInt(0)));
}

bool StoreCopy::step(std::size_t bytes) {
    if (done_ || !status_) return false;
    int pages = -1;
    if (bytes != kAll && restarts_ < kMaxRestarts) {
        const std::size_t wanted =
            std::max<std::size_t>(1, bytes / static_cast<std::size_t>(pageSize_));
        pages = static_cast<int>(std::min<std::size_t>(wanted, std::numeric_limits<int>::max()));
    }
    const int rc = sqlite3_backup_step(backup_, pages);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        sqlite3_backup_finish(backup_);
        backup_ = nullptr;
        // The backup leaves its error on the destination's connection when it has one.
        fail(sqlite3_errcode(dest_.handle()) != SQLITE_OK ? dest_.errorMessage()
                                                          : SqliteDatabase::errorText(rc));
        return false;
    }
    const int total = sqlite3_backup_pagecount(backup_);
    const int copied = total - sqlite3_backup_remaining(backup_);
    // Fewer pages than this step added to the earlier ones: SQLite started over.
    if (copied_ > 0 && copied < std::min(copied_ + pages, total)) ++restarts_;
    copied_ = copied;
    total_ = total;
    if (rc == SQLITE_OK) {
        // What this step wrote goes to the disk now: a slow medium makes each step slow,
        // not the last one.
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(dest_.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) ==
                SQLITE_OK &&
            file != nullptr && file->pMethods != nullptr) {
            if (const int synced = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
                synced != SQLITE_OK) {
                fail(SqliteDatabase::errorText(synced));
                return false;
            }
        }
        return true;
    }
    // The last step committed the copy, synced, on the destination.
    const int finished = sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    if (finished != SQLITE_OK) {
        fail(dest_.errorMessage());
        return false;
    }
    dest_.close();
    std::error_code ec;
    std::filesystem::rename(temp_, to_, ec);
    if (ec) {
        fail(ec.message());
        return false;
    }
    tempMade_ = false;
    done_ = true;
    return false;
}

double StoreCopy::fractionDone() const {
    if (done_) return 1.0;
    return total_ > 0 ? static_cast<double>(copied_) / total_ : 0.0;
}

void StoreCopy::fail(std::string why) {
    abandon();
    status_ = failure(std::move(why));
}

void StoreCopy::abandon() {
    if (backup_ != nullptr) sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    dest_.close();
    if (tempMade_) removeTemporaryStore(temp_);
    tempMade_ = false;
}

Status copyStore(const SqliteDatabase& from, const std::filesystem::path& to) {
    StoreCopy copy(from, to);
    while (copy.step(StoreCopy::kAll)) {
    }
    return copy.status();
}

Status copyStoreFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    StoreCopy copy(from, to);
    while (copy.step(StoreCopy::kAll)) {
    }
    return copy.status();
}

}  // namespace ntx
