/*
 * Copies the program's files into a backup folder on a drive letter, one item at a time from the
 * fixed list kItems. Record files go through the store's StoreCopy; the others through
 * PlainFileCopy, which writes a private temporary file step by step and renames it to the real
 * name only after fsync. A failed or abandoned plain copy removes its temporary file.
 * startBackUpFile hands back a copy for the caller to step; backUpFile and copyPlainFile step it
 * to the end in one call.
 */
#include "maintenance/DataBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/settings/SettingsStore.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// The .tps files are marked as record files and so take the store's copy.
constexpr std::array kItems{
    BackupItem{kSettingsFileName.data(), 5, false},
    BackupItem{"ntx.chm", 10, false},
    BackupItem{"viewlic.txt", 15, false},
    BackupItem{"BDAY.tps", 35, true},
    BackupItem{"REMS.tps", 75, true},
    BackupItem{"NTX107.exe", 100, false},
};

std::string errorText() {
    // Call right after the failing call, before anything else changes errno.
    return std::strerror(errno);
}

// Writes all of `size` bytes; false on a failed write.
bool writeAll(int fd, const char* data, ssize_t size) {
    // Loops over short writes and retries a write interrupted by a signal; a size of 0 returns
    // true at once.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Copies a record file through the store's stepped copy.
class RecordFileCopy final : public FileCopy {
  public:
    RecordFileCopy(const std::filesystem::path& from, std::filesystem::path to)
        : copy_(from, std::move(to)) {}
    bool step(std::size_t bytes) override {
        // FileCopy::kAll maps onto StoreCopy::kAll; other byte counts pass unchanged.
        return copy_.step(bytes == kAll ? StoreCopy::kAll : bytes);
    }
    [[nodiscard]] const Status& status() const override { return copy_.status(); }
    [[nodiscard]] double fractionDone() const override { return copy_.fractionDone(); }

  private:
    StoreCopy copy_;
};

}  // namespace

std::filesystem::path driveRoot(char letter) {
    // Example: letter 'D' gives $NATALIX_DRIVE_ROOT/D when that variable is set, else /mnt/d.
    if (const char* root = std::getenv("NATALIX_DRIVE_ROOT"); root != nullptr && *root != '\0')
        return std::filesystem::path(root) / std::string(1, letter);
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return std::filesystem::path("/mnt") / std::string(1, lower);
}

std::filesystem::path backupFolder(char letter) {
    return driveRoot(letter) / "BirthBup";
}

std::string backupFolderText(char letter) {
    // The Windows-style path shown to the user, not the one written to.
    return std::string(1, letter) + ":\\BirthBup";
}

std::span<const BackupItem> backupItems() {
    return kItems;
}

PlainFileCopy::PlainFileCopy(const std::filesystem::path& from, std::filesystem::path to)
    : to_(std::move(to)), temp_(temporaryNameFor(to_)) {
    // On failure here no descriptor is opened and status_ keeps the reason.
    if (Status made = createPrivateFile(temp_); !made) {
        status_ = std::move(made);
        return;
    }
    tempMade_ = true;
    in_ = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in_ < 0) {
        fail(errorText());
        return;
    }
    struct stat st {};
    // size_ stays 0 when the size is unknown or zero, so fractionDone reads 0 until done.
    if (::fstat(in_, &st) == 0 && st.st_size > 0) size_ = static_cast<std::uint64_t>(st.st_size);
    // Without O_CREAT: the temporary file must already exist, made above.
    out_ = ::open(temp_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out_ < 0) fail(errorText());
}

PlainFileCopy::~PlainFileCopy() {
    if (!done_) abandon();
}

bool PlainFileCopy::step(std::size_t bytes) {
    // Once done or failed, every further step returns false.
    if (done_ || !status_) return false;
    std::array<char, 65536> buffer{};
    std::size_t left = bytes;
    while (left > 0) {
        const ssize_t n = ::read(in_, buffer.data(), std::min(left, buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 passes writeAll, which returns true for size 0, and reaches the completion
        // below. Example: step(100000) reads 65536 then 34464 and returns true; a later step
        // reading 0 completes.
        if (n < 0 || !writeAll(out_, buffer.data(), n)) {
            fail(errorText());
            return false;
        }
        if (n == 0) {
            // False on success and on failure alike; status() tells which.
            complete();
            return false;
        }
        copied_ += static_cast<std::uint64_t>(n);
        left -= static_cast<std::size_t>(n);
    }
    // What this step wrote goes to the disk now: a slow medium makes each step slow, not
    // the last one.
    if (::fdatasync(out_) != 0) {
        fail(errorText());
        return false;
    }
    return true;
}

double PlainFileCopy::fractionDone() const {
    if (done_) return 1.0;
    if (size_ == 0) return 0.0;
    // Capped at 1 when the source grew during the copy.
    return std::min(1.0, static_cast<double>(copied_) / static_cast<double>(size_));
}

void PlainFileCopy::complete() {
    // On the disk before it takes the real name.
    if (::fsync(out_) != 0) {
        fail(errorText());
        return;
    }
    const int closed = ::close(out_);
    out_ = -1;
    // The close result counts, since a write error can show only at close.
    if (closed != 0) {
        fail(errorText());
        return;
    }
    ::close(in_);
    in_ = -1;
    std::error_code ec;
    // The rename replaces any earlier file of that name in one step.
    std::filesystem::rename(temp_, to_, ec);
    if (ec) {
        fail(ec.message());
        return;
    }
    // Cleared so that the destructor's abandon does not remove the renamed file.
    tempMade_ = false;
    done_ = true;
}

void PlainFileCopy::fail(std::string why) {
    // Abandoned first, then status_ set, so that every later step returns false.
    abandon();
    status_ = failure(std::move(why));
}

void PlainFileCopy::abandon() {
    if (out_ >= 0) ::close(out_);
    if (in_ >= 0) ::close(in_);
    out_ = in_ = -1;
    std::error_code ec;
    // Descriptors and the flag are cleared, so a second call does nothing more.
    if (tempMade_) std::filesystem::remove(temp_, ec);
    tempMade_ = false;
}

std::unique_ptr<FileCopy> startBackUpFile(const BackupItem& item,
                                          const std::filesystem::path& folder,
                                          const std::filesystem::path& destination) {
    const std::filesystem::path from = folder / item.name;
    const std::filesystem::path to = destination / item.name;
    if (item.recordFile) return std::make_unique<RecordFileCopy>(from, to);
    return std::make_unique<PlainFileCopy>(from, to);
}

Status backUpFile(const BackupItem& item, const std::filesystem::path& folder,
                  const std::filesystem::path& destination) {
    const std::unique_ptr<FileCopy> copy = startBackUpFile(item, folder, destination);
    while (copy->step(FileCopy::kAll)) {
    }
    return copy->status();
}

Status copyPlainFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    PlainFileCopy copy(from, to);
    while (copy.step(FileCopy::kAll)) {
    }
    return copy.status();
}

}  // namespace ntx
