#pragma once
// A run of the program without a window: the command line's use carried out in the folder the
// program was started from, with the console answering its questions; no display is needed,
// nor the lock of the running copy.

#include "shell/CommandLine.h"

namespace ntx {

// Carries out `line` (any action but OpenWindow) and gives the exit code. `argc` and `argv`
// are the program's own, for the Qt application some uses need.
[[nodiscard]] int runWithoutWindow(const CommandLine& line, int argc, char** argv);

}  // namespace ntx
