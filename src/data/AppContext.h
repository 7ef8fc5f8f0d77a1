#pragma once
// What every procedure of the running program reaches: the windows' context (settings file,
// user-interface services, the program's folder) and the logical threads.

#include "data/ThreadContext.h"
#include "platform/services/WindowContext.h"

namespace ntx {

struct AppContext : WindowContext {
    ThreadRegistry& threads;
};

}  // namespace ntx
