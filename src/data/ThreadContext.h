#pragma once
// The program's logical threads (platform/store/LogicalThread.h) with their file access sets.
//
// ThreadRegistry::start() is the thread start hook (a new context with cleared codes and,
// except for the first thread, its file access set); end() is the thread end hook.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "data/FileAccessSet.h"
#include "platform/store/LogicalThread.h"

namespace ntx {

// A logical thread of the program's own, with its own file access set.
class ThreadContext : public LogicalThread {
  public:
    ThreadContext(std::int32_t number, MessageService* messages)
        : LogicalThread(number, messages) {}

    // The first thread sets up its file set during start-up; others get it when they start.
    void setUpFiles(const std::filesystem::path& folder);
    [[nodiscard]] bool hasFiles() const { return files_ != nullptr; }
    [[nodiscard]] FileAccessSet& files() { return *files_; }

  private:
    std::unique_ptr<FileAccessSet> files_;
};

class ThreadRegistry {
  public:
    // `folder` is where the record files lie (the program's current folder).
    ThreadRegistry(MessageService* messages, std::filesystem::path folder);

    // Thread start hook. The first thread started has number 1 and no file set yet.
    ThreadContext& start();
    // Thread end hook: closes the thread's files and releases its context.
    void end(std::int32_t number);

    [[nodiscard]] ThreadContext* find(std::int32_t number);
    [[nodiscard]] std::size_t size() const { return threads_.size(); }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

  private:
    MessageService* messages_;
    std::filesystem::path folder_;
    std::map<std::int32_t, std::unique_ptr<ThreadContext>> threads_;
    std::int32_t lastNumber_ = 0;
};

}  // namespace ntx
