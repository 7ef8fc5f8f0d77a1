#pragma once
// The data backup without its window: where a drive letter leads, the files backed up in
// their order with the progress after each, and the copying of one file.
//
// Every file reaches the destination under a temporary name and is then renamed over the
// old copy, so a drive pulled out halfway never leaves half a file under the real name.
// The two record files are copied through SQLite's backup, one consistent picture of each
// even while a list or a report has it open or another window writes it. A file is copied
// in steps (FileCopy) so that the window stays responsive; the one-call copies below are
// the same copies made in one step.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/base/Result.h"

namespace ntx {

// The folder that stands for drive `letter` ("A" to "Z"): "$NATALIX_DRIVE_ROOT/E" when that
// variable is set, else "/mnt/e".
[[nodiscard]] std::filesystem::path driveRoot(char letter);
// The backup folder on drive `letter`: its root, then "BirthBup".
[[nodiscard]] std::filesystem::path backupFolder(char letter);
// As the user sees it: "E:\BirthBup".
[[nodiscard]] std::string backupFolderText(char letter);

struct BackupItem {
    const char* name;   // in the program's folder and in the backup folder
    int progressAfter;  // 0 to 100
    bool recordFile;    // copied through SQLite's backup
};
// The files backed up, in order: the settings file (the program's own "NTX.ini"), the help
// file, the licence text, the Birthday file, the Reminder file, the program file.
[[nodiscard]] std::span<const BackupItem> backupItems();

// One file of the backup being copied a bounded number of bytes at a time, so that the
// window copies between the events it answers. The copy is written under
// temporaryNameFor(`to`) and renamed over `to` once it is whole and on the disk; a copy that
// fails, or is destroyed before its end, removes its temporary file and leaves `to` as it
// was. Not copyable.
class FileCopy {
  public:
    // All that remains, in one step.
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

    FileCopy() = default;
    virtual ~FileCopy() = default;
    FileCopy(const FileCopy&) = delete;
    FileCopy& operator=(const FileCopy&) = delete;

    // Copies about `bytes` more, on the disk before it returns; after the last byte puts the
    // copy in place. Returns whether more remains: false once the copy is in place or has
    // failed (see status()).
    virtual bool step(std::size_t bytes) = 0;
    // Failed, with the reason, once the copy has failed; else ok.
    [[nodiscard]] virtual const Status& status() const = 0;
    // The part copied, 0 to 1.
    [[nodiscard]] virtual double fractionDone() const = 0;
};

// The copy of a plain file, byte for byte, as the file was when the copy opened it.
class PlainFileCopy final : public FileCopy {
  public:
    PlainFileCopy(const std::filesystem::path& from, std::filesystem::path to);
    ~PlainFileCopy() override;
    bool step(std::size_t bytes) override;
    [[nodiscard]] const Status& status() const override { return status_; }
    [[nodiscard]] double fractionDone() const override;

  private:
    void complete();
    void fail(std::string why);
    void abandon();

    std::filesystem::path to_;
    std::filesystem::path temp_;
    bool tempMade_ = false;
    int in_ = -1;
    int out_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t copied_ = 0;
    bool done_ = false;
    Status status_;
};

// Starts the copy of `item` from `folder` into `destination`, replacing an earlier copy: a
// record file through SQLite's backup (one consistent picture), any other byte for byte.
[[nodiscard]] std::unique_ptr<FileCopy> startBackUpFile(const BackupItem& item,
                                                        const std::filesystem::path& folder,
                                                        const std::filesystem::path& destination);

// Copies `item` from `folder` into `destination` in one step, replacing an earlier copy.
Status backUpFile(const BackupItem& item, const std::filesystem::path& folder,
                  const std::filesystem::path& destination);

// Copies a plain file in one step through a temporary name beside `to`, synced before it is
// renamed into place.
Status copyPlainFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace ntx
