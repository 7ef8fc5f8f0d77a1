/*
 * Keeps procedures in a map keyed by name whose transparent comparator lets string_view lookups
 * work without a temporary string. has, runOf and start all go through find().
 */
#include "data/ProcedureRegistry.h"

namespace ntx {

void ProcedureRegistry::add(std::string name, ProcedureRun run, Start start) {
    // operator[] replaces an existing entry with the same name.
    entries_[std::move(name)] = {run, std::move(start)};
}

const ProcedureRegistry::Entry* ProcedureRegistry::find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::optional<ProcedureRun> ProcedureRegistry::runOf(std::string_view name) const {
    const Entry* e = find(name);
    return e != nullptr ? std::optional(e->run) : std::nullopt;
}

bool ProcedureRegistry::start(std::string_view name, const ProcedureCall& call) const {
    const Entry* e = find(name);
    if (e == nullptr) return false;
    // A procedure run on the caller's thread is refused, before its start function runs, unless
    // both the caller widget and its thread are given.
    if (e->run == ProcedureRun::CallersThread && (call.caller == nullptr || !call.callerThread))
        return false;
    e->start(call);
    return true;
}

}  // namespace ntx
