#pragma once
// The process's resident memory, for the benchmarks that print how much a pass holds.

#include <fstream>
#include <string>

namespace ntx::bench {

// Resident memory in KiB ("VmRSS" of /proc/self/status); -1 where it cannot be read.
inline long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace ntx::bench
