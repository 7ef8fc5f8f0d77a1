#pragma once
// The help file read in a helper process, so that a damaged file cannot take the program
// down: the help-file library that ChmFile::open uses can crash, loop or ask for gigabytes
// on a few changed bytes, and it is not ours to fix.
//
// The helper is the small executable kHelpReaderName, built with the program and kept next
// to it. It reads the file given on its command line and writes one answer to its standard
// output (HelpAnswer.h) before it ends. It runs with a limit on its memory and on its
// processor time, and has to have answered within a time limit; one that dies, is killed,
// overruns, answers too much or answers nonsense makes the file count as damaged, with a
// detail that says what happened. Nothing the helper does can end the caller.
//
// Threads: blocks the calling thread until the helper has answered or been given up; any
// thread may call it.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/help/ChmFile.h"

namespace ntx {

inline constexpr std::string_view kHelpReaderName = "natalix-help-reader";

// The help reader that comes with the program kept in `programFolder`: beside it in the build
// folder, in the installed program's own folder under libexec (its path from the program's
// bin folder is set by the build, where the install rules put it) otherwise.
[[nodiscard]] std::filesystem::path helpReaderOf(const std::filesystem::path& programFolder);

struct HelpReaderLimits {
    std::chrono::milliseconds answerTime{10000};  // from start to the end of the answer
    int processorSeconds = 5;
    std::size_t memoryBytes = std::size_t{512} << 20;  // address space of the helper
    std::size_t answerBytes = 2 * kMaxHelpBytes + (std::size_t{1} << 20);
};

// The help file at `file`, read by the helper executable `reader`. A reader that is not
// there gives Problem::Unreadable.
[[nodiscard]] ChmFile::Opened readHelpFileApart(const std::filesystem::path& reader,
                                                const std::filesystem::path& file,
                                                const HelpReaderLimits& limits = {});

}  // namespace ntx
