#pragma once
// The CPU time a running Radicale server has used, found by the configuration file in its
// command line (the test server's folder), so that each benchmark run can show how much of
// its time was the server's.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace ntx::bench {

class RadicaleProcess {
  public:
    // `folder`: the server's folder, holding the "config" it was started with.
    explicit RadicaleProcess(const std::filesystem::path& folder) {
        const std::string config = (folder / "config").string();
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream in(entry.path() / "cmdline", std::ios::binary);
            const std::string line{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            if (line.find(config) != std::string::npos) stat_ = entry.path() / "stat";
        }
    }

    // User and system time so far, in seconds; 0 when the process was not found.
    [[nodiscard]] double cpuSeconds() const {
        std::ifstream in(stat_);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto close = text.rfind(')');
        if (close == std::string::npos) return 0;
        // After the name: state, then 10 fields up to utime and stime (fields 14 and 15).
        std::istringstream fields(text.substr(close + 2));
        std::string skip;
        for (int i = 0; i < 11; ++i) fields >> skip;
        long user = 0, system = 0;
        fields >> user >> system;
        return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

  private:
    std::filesystem::path stat_;
};

}  // namespace ntx::bench
