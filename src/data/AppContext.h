#pragma once
// What every procedure of the running program reaches: the windows' context (settings file,
// user-interface services, the program's folder), the logical threads and the procedures it
// may start.

#include "data/ProcedureRegistry.h"
#include "data/ThreadContext.h"
#include "platform/services/WindowContext.h"

namespace ntx {

struct AppContext : WindowContext {
    ThreadRegistry& threads;
    ProcedureRegistry& procedures;
};

}  // namespace ntx
