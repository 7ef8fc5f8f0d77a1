#pragma once
// The reading pass of a report: the view over its file in the report's order, each record
// given to the per-record step and its detail band laid out, in slices that end at a deadline
// so the caller can keep its windows responsive between them. Also estimates how far the pass
// has come from the value of the order's first key component, within the range of values that
// component takes in the view (numeric for month keys, alphabetic for name keys). The pass
// shows each failure to read the file through the file's error manager as it happens.

#include <chrono>
#include <memory>
#include <optional>

#include "platform/store/FileAccessManager.h"
#include "platform/store/KeyQuery.h"
#include "platform/store/View.h"
#include "reports/engine/Report.h"

namespace ntx {

class ReportReading {
  public:
    // `file` is open; `report` has begun. The layout takes the report's header and footer.
    ReportReading(FileAccessManager& file, Report& report, ReportLayout& layout,
                  FilterBindings bindings);

    // Reads and lays out records until the deadline or the end. Returns true while records
    // remain; false at the end of the view or on a read error (shown through the file's
    // error manager; then status() holds it).
    bool readSlice(std::chrono::steady_clock::time_point deadline);

    // Failed once a read failed; else ok.
    [[nodiscard]] const Status& status() const { return status_; }
    [[nodiscard]] std::int64_t recordsRead() const { return read_; }
    // 0 to 100.
    [[nodiscard]] int percent() const { return percent_; }

  private:
    [[nodiscard]] double keyMeasure(const RecordValues& record) const;
    void findRange();
    bool fetch();

    ErrorManager& errors_;
    Report& report_;
    ReportLayout& layout_;
    View view_;
    std::optional<KeyPosition> after_;
    std::vector<ViewRow> pending_;  // rows fetched and not yet laid out
    std::size_t next_ = 0;
    bool lastFetch_ = false;
    int firstField_ = -1;
    bool numericKey_ = true;
    double low_ = 0;
    double high_ = 0;
    bool ended_ = false;
    Status status_;
    std::int64_t read_ = 0;
    int percent_ = 0;
};

}  // namespace ntx
