#pragma once
// What every window of the running program reaches: the settings file, the user-interface
// services and the folder of the program's files. The program's own procedures reach more
// (data/AppContext.h).

#include <filesystem>

#include "platform/services/UiServices.h"
#include "platform/settings/SettingsStore.h"

namespace ntx {

struct WindowContext {
    SettingsStore& settings;
    UiServices ui;
    std::filesystem::path folder;
};

}  // namespace ntx
