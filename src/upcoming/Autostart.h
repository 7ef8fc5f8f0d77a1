#pragma once
// "Remind me when Natalix is not running": a desktop entry in the user's XDG autostart folder
// ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) that runs `natalix --notify` in the
// data folder at log-in. Installed when the setting is ticked, removed when it is not.

#include <filesystem>
#include <string>

#include "platform/base/Result.h"

namespace ntx {

// The entry's file: "natalix-reminder.desktop" in the autostart folder.
[[nodiscard]] std::filesystem::path autostartFile();

// The text of the entry that runs `program --notify` in `folder`.
[[nodiscard]] std::string autostartEntry(const std::filesystem::path& program,
                                         const std::filesystem::path& folder);

// Writes the entry (creating the folder) or removes it; removing a missing entry succeeds.
[[nodiscard]] Status installAutostart(const std::filesystem::path& program,
                                      const std::filesystem::path& folder);
[[nodiscard]] Status removeAutostart();

}  // namespace ntx
