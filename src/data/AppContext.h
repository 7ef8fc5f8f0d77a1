#pragma once
// What every procedure of the running program reaches: the windows' context (settings file,
// user-interface services, the program's folder), the logical threads, the procedures it
// may start and the values every window shares.

#include "data/Globals.h"
#include "data/ProcedureRegistry.h"
#include "data/ThreadContext.h"
#include "platform/services/WindowContext.h"

namespace ntx {

struct AppContext : WindowContext {
    ThreadRegistry& threads;
    ProcedureRegistry& procedures;
    Globals& shared;  // the program's one set of shared values
};

}  // namespace ntx
