#pragma once
// The import from the File menu: the file dialog asks for a vCard or CSV file; the file is
// read once without writing anything and a summary says how many people would be added,
// how many are already present and which cards or lines cannot be read, and why; only when
// the user then chooses to import are the people written, all in one transaction.

#include <QWidget>
#include <functional>

#include "data/AppContext.h"

namespace ntx {

class ImportPeople {
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "ImportPeople";
    // Runs the import on `thread` (its Birthday file), with windows above `owner`; calls
    // `added` once people have been added, for the windows that show the file.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    const std::function<void()>& added = {});
};

// How many problem and notice lines a summary message shows; the rest can be copied.
inline constexpr std::size_t kSummaryLinesShown = 15;

}  // namespace ntx
