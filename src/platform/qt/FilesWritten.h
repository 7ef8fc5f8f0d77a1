#pragma once
// When the record files of a folder were last written. The windows that follow changes made
// elsewhere (by another window, a sync, another program) look at this every
// kFollowMilliseconds and read again when it moved on.

#include <QDateTime>
#include <filesystem>
#include <initializer_list>

#include "platform/store/RecordLayout.h"

namespace ntx {

inline constexpr int kFollowMilliseconds = 1000;

// The latest last-write time of the files of `defs` in `folder`; null when none exists.
[[nodiscard]] QDateTime filesWritten(const std::filesystem::path& folder,
                                     std::initializer_list<const FileDef*> defs);

}  // namespace ntx
