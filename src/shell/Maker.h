#pragma once
// The maker's web site, opened from the About window and, with the updates page's path,
// from "Check for updates online".

#include <string>

#include "platform/services/UiServices.h"

namespace ntx {

inline constexpr const char* kMakerWebSite = "https://www.natalix.example";
inline constexpr const char* kUpdatesPage = "https://www.natalix.example/html/updates.html";
inline constexpr const char* kVersionText = "Version 1.08";

// Opens a page of the maker's web site in the desktop's browser; when the desktop has none
// to open it with, says so and where the page is.
inline void openMakerPage(UiServices& ui, const char* address) {
    if (ui.shell.open(address)) return;
    ui.messages.show({"Please note...",
                      "No web browser could be started to show the page.||Please open " +
                          std::string(address) + " in a web browser.",
                      MessageIcon::Exclamation});
}

}  // namespace ntx
