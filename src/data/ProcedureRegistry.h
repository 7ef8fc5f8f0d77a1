#pragma once
// Every procedure that a menu item, a button or another window starts, registered once
// under its procedure name ("BrowseBirthdays", "PrintA_SINGLEBirthdayBookWithNotes") with how
// it runs: on a new logical thread of its own (a child window of the frame), or called on the
// caller's logical thread, blocking only the caller until it returns. Whoever starts one names
// it here and needs to know nothing else of it; a name that is not registered starts nothing,
// and the frame disables the menu items of such names.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace ntx {

class ThreadContext;

enum class ProcedureRun { NewThread, CallersThread };

// The one-person birthday book page: a report, started from the birthday list and the notes
// viewer, which know it only by this name.
inline constexpr const char* kPersonPageProcedure = "PrintA_SINGLEBirthdayBookWithNotes";

struct ProcedureCall {
    QWidget* caller = nullptr;              // the window that starts it; null from the frame
    ThreadContext* callerThread = nullptr;  // its logical thread
    std::function<void()> done;             // a called procedure calls it when it returns
};

class ProcedureRegistry {
  public:
    using Start = std::function<void(const ProcedureCall&)>;

    // Registers `name`; registering a name again replaces it.
    void add(std::string name, ProcedureRun run, Start start);

    [[nodiscard]] bool has(std::string_view name) const { return find(name) != nullptr; }
    [[nodiscard]] std::optional<ProcedureRun> runOf(std::string_view name) const;

    // Starts `name`; false (and nothing happens) when no procedure has that name. A called
    // procedure needs the caller and its thread.
    bool start(std::string_view name, const ProcedureCall& call = {}) const;

  private:
    struct Entry {
        ProcedureRun run;
        Start start;
    };
    [[nodiscard]] const Entry* find(std::string_view name) const;

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace ntx
