#pragma once
// The data backup without its window: where a drive letter leads, the files backed up in
// their order with the progress after each, and the copying of one file.
//
// Every file reaches the destination under a temporary name and is then renamed over the
// old copy, so a drive pulled out halfway never leaves half a file under the real name.
// The two record files are copied through SQLite's backup, one consistent picture of each
// even while a list or a report has it open or another window writes it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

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

// Copies `item` from `folder` into `destination`, replacing an earlier copy. Error text or
// none.
[[nodiscard]] std::optional<std::string> backUpFile(const BackupItem& item,
                                                    const std::filesystem::path& folder,
                                                    const std::filesystem::path& destination);

// Copies a plain file through a temporary name beside `to`, synced before it is renamed
// into place. Error text or none.
[[nodiscard]] std::optional<std::string> copyPlainFile(const std::filesystem::path& from,
                                                       const std::filesystem::path& to);

}  // namespace ntx
