#pragma once
// Runs a program as a child process and measures it from outside, the same way for every
// program compared: the wall time from start to end, the CPU time it used (user and system)
// and its peak resident memory, as /usr/bin/time reads them from wait4's resource usage.
// The program runs under /usr/bin/time rather than straight from this process: a child forked
// from here would count this process's resident memory at the fork as its own peak.
// While waiting, the caller's Qt events are served, so a server started with QProcess never
// blocks on a full pipe.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ntx::bench {

struct ChildRun {
    double wallSeconds = 0;  // from start to end, the start of /usr/bin/time included
    double cpuSeconds = 0;   // user + system
    long maxRssKiB = 0;
    int exitCode = -1;   // -1: did not end by itself
    std::string output;  // its standard output and error together
};

// Runs `arguments` (the program first, looked up in PATH) in `folder`, its standard input
// empty and its output kept in `log`.
inline ChildRun runChild(const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::filesystem::path& log) {
    const std::filesystem::path stats = log.string() + ".time";
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%U %S %M", "-o", stats.string()};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (const std::string& a : timed) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string where = folder.string();
    const std::string logName = log.string();

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || chdir(where.c_str()) != 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return run;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    double user = 0, system = 0;
    std::ifstream measured(stats);
    std::string line;
    // A program that failed makes /usr/bin/time write a line of its own first.
    while (std::getline(measured, line))
        if (std::istringstream(line) >> user >> system >> run.maxRssKiB)
            run.cpuSeconds = user + system;
    std::ifstream in(log, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

}  // namespace ntx::bench
