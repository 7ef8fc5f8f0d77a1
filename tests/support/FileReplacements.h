#pragma once
// Counts how often a file is written whole, as the settings store writes: a new file
// renamed over the old one. It watches the file's folder (inotify) from the moment it is
// made, so a test can tell one write from several.

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace ntx::test {

class FileReplacements {
  public:
    explicit FileReplacements(const std::filesystem::path& file)
        : name_(file.filename().string()), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO);
    }
    ~FileReplacements() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // False when the folder cannot be watched (the counts then mean nothing).
    [[nodiscard]] bool watching() const { return fd_ >= 0; }

    // The renames onto the file since the counter was made.
    [[nodiscard]] int count() {
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (ssize_t n; (n = ::read(fd_, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t at = 0; at < n;) {
                inotify_event event{};
                std::memcpy(&event, buffer.data() + at, sizeof event);
                const char* name = buffer.data() + at + sizeof event;
                if (event.len > 0 && name_ == name) ++count_;
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
        return count_;
    }

  private:
    std::string name_;
    int fd_;
    int count_ = 0;
};

}  // namespace ntx::test
