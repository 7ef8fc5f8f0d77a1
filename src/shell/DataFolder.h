#pragma once
// The user's data folder: where the program started from the desktop's menu ("--home") keeps
// its files, $NATALIX_HOME or "Natalix" in the home folder. On start it is made when missing,
// and the help file and the licence text that come with the program are put there when they
// are missing; the help file also when the program's own copy is newer (an updated program
// brings its new help). The record files and the settings are never touched.
//
// The files that come with the program lie beside it in the build folder and, once
// installed, in the program's shared folder (its path from the program's bin folder is set
// by the build, where the install rules put it).

#include <filesystem>
#include <string_view>

#include "platform/base/Result.h"

namespace ntx {

class DataFolder {
  public:
    // $NATALIX_HOME when it is set and not empty, else "Natalix" in $HOME; a failure when
    // neither is set.
    [[nodiscard]] static Result<std::filesystem::path> home();

    // The file `name` that comes with the program kept in `programFolder`; empty when there
    // is none.
    [[nodiscard]] static std::filesystem::path programFile(
        const std::filesystem::path& programFolder, std::string_view name);

    // Makes `folder` and puts the program's files there as above. Fails only when the folder
    // cannot be made; a file that cannot be copied is left out (the help and the licence
    // window say that their file is missing when they are asked for).
    [[nodiscard]] static Status prepare(const std::filesystem::path& folder,
                                        const std::filesystem::path& programFolder);
};

}  // namespace ntx
