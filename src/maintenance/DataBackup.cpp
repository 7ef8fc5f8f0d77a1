#include "maintenance/DataBackup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "maintenance/AgeUpdate.h"
#include "platform/settings/SettingsStore.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

constexpr std::array kItems{
    BackupItem{kSettingsFileName.data(), 5, false},
    BackupItem{"ntx.chm", 10, false},
    BackupItem{"viewlic.txt", 15, false},
    BackupItem{"BDAY.tps", 35, true},
    BackupItem{"REMS.tps", 75, true},
    BackupItem{"NTX107.exe", 100, false},
};

std::string errorText() {
    return std::strerror(errno);
}

// Writes all of `size` bytes; false on a failed write.
bool writeAll(int fd, const char* data, ssize_t size) {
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

std::optional<std::string> copyBytes(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errorText();
    const int out = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        const std::string why = errorText();
        ::close(in);
        return why;
    }
    std::optional<std::string> why;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !writeAll(out, buffer.data(), n)) {
            why = errorText();
            break;
        }
        if (n == 0) break;
    }
    // On the disk before it takes the real name.
    if (!why && ::fsync(out) != 0) why = errorText();
    if (::close(out) != 0 && !why) why = errorText();
    ::close(in);
    return why;
}

}  // namespace

std::filesystem::path driveRoot(char letter) {
    if (const char* root = std::getenv("NATALIX_DRIVE_ROOT"); root != nullptr && *root != '\0')
        return std::filesystem::path(root) / std::string(1, letter);
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return std::filesystem::path("/mnt") / std::string(1, lower);
}

std::filesystem::path backupFolder(char letter) {
    return driveRoot(letter) / "BirthBup";
}

std::string backupFolderText(char letter) {
    return std::string(1, letter) + ":\\BirthBup";
}

std::span<const BackupItem> backupItems() {
    return kItems;
}

std::optional<std::string> copyPlainFile(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
    const std::filesystem::path temp = temporaryNameFor(to);
    if (auto why = createPrivateFile(temp)) return why;
    std::optional<std::string> why = copyBytes(from, temp);
    std::error_code ec;
    if (!why) {
        std::filesystem::rename(temp, to, ec);
        if (ec) why = ec.message();
    }
    if (why) std::filesystem::remove(temp, ec);
    return why;
}

std::optional<std::string> backUpFile(const BackupItem& item, const std::filesystem::path& folder,
                                      const std::filesystem::path& destination) {
    const std::filesystem::path from = folder / item.name;
    const std::filesystem::path to = destination / item.name;
    return item.recordFile ? copyStoreFile(from, to) : copyPlainFile(from, to);
}

}  // namespace ntx
