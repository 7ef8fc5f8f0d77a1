/*
 * Creates, finds and ends logical thread contexts by number. The registry owns each context
 * through a unique_ptr in a map, so the reference start() returns stays valid until end() erases
 * that number. Every thread after the first gets its file access set from the registry's folder
 * when it starts.
 */
#include "data/ThreadContext.h"

namespace ntx {

void ThreadContext::setUpFiles(const std::filesystem::path& folder) {
    // A second call replaces the old set, destroying it.
    files_ = std::make_unique<FileAccessSet>(errors_, folder);
}

ThreadRegistry::ThreadRegistry(MessageService* messages, std::filesystem::path folder)
    : messages_(messages), folder_(std::move(folder)) {}

ThreadContext& ThreadRegistry::start() {
    // Numbers only grow, so an ended number is never reused: the first call gives 1 and the next
    // 2.
    const std::int32_t number = ++lastNumber_;
    auto context = std::make_unique<ThreadContext>(number, messages_);
    // Thread 1 gets no files here; setUpFiles() must run on it before files() is used.
    if (number != 1) context->setUpFiles(folder_);
    ThreadContext& ref = *context;
    threads_[number] = std::move(context);
    return ref;
}

void ThreadRegistry::end(std::int32_t number) {
    // Erasing destroys the context with its file set; an unknown number does nothing.
    threads_.erase(number);
}

ThreadContext* ThreadRegistry::find(std::int32_t number) {
    const auto it = threads_.find(number);
    return it == threads_.end() ? nullptr : it->second.get();
}

}  // namespace ntx
