/*
 * Starts the help reader as a child process and turns what happens to it into a ChmFile::Opened.
 * The child sends its standard output into a pipe and runs the reader under limits. The parent
 * reads the pipe to its end and then reaps the child. One deadline, taken before the fork, bounds
 * the whole exchange, and only a complete answer from a helper that exits with status 0 is
 * decoded.
 */
#include "platform/help/HelpReader.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/help/HelpAnswer.h"

namespace ntx {
namespace {

using Clock = std::chrono::steady_clock;

ChmFile::Opened damaged(std::string detail) {
    return {nullptr, ChmFile::Problem::Damaged, std::move(detail)};
}

// The soft limit at `value`; the hard one a little above, so that passing the soft limit of
// processor time sends the helper SIGXCPU before anything kills it outright.
void limit(int resource, rlim_t value) {
    // With 5 processor seconds the soft limit is 5 and the hard limit 6: the kernel sends SIGXCPU
    // at 5 and kills the helper at 6.
    const rlimit r{value, value + 1};
    setrlimit(resource, &r);
}

// In the child between fork and exec: only calls that are safe there.
[[noreturn]] void runReader(const char* reader, const char* file, int answerFd, int nullFd,
                            const HelpReaderLimits& limits) {
    dup2(nullFd, STDIN_FILENO);
    // dup2 leaves the copy without close-on-exec, so standard output survives execv while the
    // O_CLOEXEC pipe descriptors close.
    dup2(answerFd, STDOUT_FILENO);
    dup2(nullFd, STDERR_FILENO);
    limit(RLIMIT_AS, limits.memoryBytes);
    limit(RLIMIT_CPU, static_cast<rlim_t>(limits.processorSeconds));
    limit(RLIMIT_CORE, 0);  // a crash of the helper leaves no core file behind
    char* const argv[] = {const_cast<char*>(reader), const_cast<char*>(file), nullptr};
    execv(reader, argv);
    // Reached only when execv fails, and the parent reports it as exit status 127.
    _exit(127);
}

enum class Reading { Complete, TooLong, TooSlow, Failed };

// Reads the pipe to its end within the deadline and the byte limit.
Reading readAnswer(int fd, Clock::time_point deadline, std::size_t most, std::string& answer) {
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Reading::TooSlow;
        pollfd p{fd, POLLIN, 0};
        // Waits no longer than the time left, so a silent helper cannot hold the caller past the
        // deadline.
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Reading::Failed;
        if (ready == 0) return Reading::TooSlow;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Reading::Failed;
        // End of file comes only once every write end is closed, including the parent's own copy.
        if (got == 0) return Reading::Complete;
        if (answer.size() + static_cast<std::size_t>(got) > most) return Reading::TooLong;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
}

// The helper's end. One that closed its output but goes on is killed at the deadline.
int waitFor(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return status;
        if (Clock::now() >= deadline) break;
        usleep(2000);
    }
    // Still running at the deadline. After SIGKILL, the blocking wait returns soon.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

std::filesystem::path helpReaderOf(const std::filesystem::path& programFolder) {
    const std::filesystem::path beside = programFolder / kHelpReaderName;
    std::error_code ignored;
    if (std::filesystem::exists(beside, ignored)) return beside;
    return (programFolder / NATALIX_HELP_READER_FROM_PROGRAM / kHelpReaderName).lexically_normal();
}

ChmFile::Opened readHelpFileApart(const std::filesystem::path& reader,
                                  const std::filesystem::path& file,
                                  const HelpReaderLimits& limits) {
    if (access(reader.c_str(), X_OK) != 0) {
        return {nullptr, ChmFile::Problem::Unreadable,
                "the help reader " + reader.string() + " is missing"};
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return damaged("no help reader could be started");
    const int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
    const Clock::time_point deadline = Clock::now() + limits.answerTime;
    // Without /dev/null there is no fork, and pid -1 takes the failed-fork path.
    const pid_t pid = nullFd < 0 ? -1 : fork();
    if (pid == 0) runReader(reader.c_str(), file.c_str(), pipeFds[1], nullFd, limits);
    // Closed at once, also after a failed fork. While this copy is open, readAnswer would never
    // see end of file.
    close(pipeFds[1]);
    if (nullFd >= 0) close(nullFd);
    if (pid < 0) {
        close(pipeFds[0]);
        return damaged("no help reader could be started");
    }
    std::string answer;
    const Reading reading = readAnswer(pipeFds[0], deadline, limits.answerBytes, answer);
    close(pipeFds[0]);
    // Killed before waiting, so waitFor does not sit out the rest of the deadline.
    if (reading != Reading::Complete) kill(pid, SIGKILL);
    const int status = waitFor(pid, deadline);
    // A complete answer whose helper kept running until waitFor killed it at the deadline. A
    // SIGKILL before the deadline, such as from the hard processor limit, is reported below with
    // its signal.
    const bool lingered = reading == Reading::Complete && WIFSIGNALED(status) &&
                          WTERMSIG(status) == SIGKILL && Clock::now() >= deadline;
    if (lingered) return damaged("the help reader gave no answer in time");

    // Checked before the exit status, because a helper killed at the line above always ends by
    // SIGKILL.
    if (reading == Reading::TooSlow) return damaged("the help reader gave no answer in time");
    if (reading == Reading::TooLong) return damaged("the help reader answered too much");
    if (reading == Reading::Failed) return damaged("the help reader's answer could not be read");
    if (WIFSIGNALED(status)) {
        return damaged("reading it stopped the help reader (signal " +
                       std::to_string(WTERMSIG(status)) + ")");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return damaged("the help reader failed (exit status " +
                       std::to_string(WEXITSTATUS(status)) + ")");
    }
    return decodeHelpAnswer(answer);
}

}  // namespace ntx
