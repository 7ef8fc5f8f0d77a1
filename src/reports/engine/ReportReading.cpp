/*
 * Runs a report's reading pass. A View built from the report's settings and the bindings yields
 * rows in batches through fetch. readSlice hands each row to the report's step, adds the resulting
 * detail band to the layout, and finishes the layout at a clean end. Progress is estimated by
 * placing the first key component's value, taken from the last row of each batch, between its
 * values at the two ends of the view. The constructor wires the header and footer callbacks,
 * resets the view, picks the key field and measures that range before any slice runs.
 */
#include "reports/engine/ReportReading.h"

#include <QString>
#include <algorithm>

namespace ntx {
namespace {

// Rows fetched per query: enough that the queries cost little beside the rows themselves.
constexpr std::size_t kRowsPerRead = 400;

// Key fields of these types are measured alphabetically; all others are measured as numbers.
bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::CString;
}

ViewOptions viewOptions(const ReportSettings& settings, FilterBindings bindings) {
    ViewOptions options;
    options.key = settings.key;
    options.filter = settings.filter;
    options.rangeComponents = settings.rangeComponents;
    options.bindings = std::move(bindings);
    options.fields = settings.fields;
    return options;
}

// The leading letters of a text as a number from 0 to 1, in alphabetical order.
double alphabetic(const std::string& text) {
    // Reads up to three leading letters as base-27 digits: anything before A is 0, A to Z are 1 to
    // 26, and anything after Z is 26. For example, "BOB" is 2/27 + 15/729 + 2/19683, about 0.095.
    const QString upper = QString::fromStdString(text).trimmed().toUpper();
    double measure = 0;
    double scale = 1;
    for (int i = 0; i < 3; ++i) {
        scale /= 27;
        if (i >= upper.size()) break;
        const char16_t c = upper[i].unicode();
        const int place = c < u'A' ? 0 : c > u'Z' ? 26 : c - u'A' + 1;
        measure += place * scale;
    }
    return measure;
}

}  // namespace

ReportReading::ReportReading(FileAccessManager& file, Report& report, ReportLayout& layout,
                             FilterBindings bindings)
    : errors_(file.errors()),
      report_(report),
      layout_(layout),
      view_(file, viewOptions(report.settings(), std::move(bindings))) {
    // The failure is shown here, and construction goes on. readSlice turns it into a failed status
    // later.
    if (!view_.isValid()) errors_.show(view_.filterFailure());
    layout_.setHeaderValues([this] { return report_.headerValues(); });
    layout_.setFooterValues([this] { return report_.footerValues(); });
    view_.reset();
    const int key = report.settings().key;
    // A negative key leaves firstField_ at -1, which disables the estimate.
    if (key >= 0) {
        firstField_ = file.def().keys[static_cast<std::size_t>(key)].components[0].field;
        numericKey_ = !isText(file.def().fields[static_cast<std::size_t>(firstField_)].type);
    }
    findRange();
}

double ReportReading::keyMeasure(const RecordValues& record) const {
    const FieldValue& v = record.fields[static_cast<std::size_t>(firstField_)];
    return numericKey_ ? static_cast<double>(v.number) : alphabetic(v.text);
}

// The first component's values at the two ends of the view.
void ReportReading::findRange() {
    // Reads one row from each end of the view. Any failure or empty read leaves low_ and high_ at
    // 0, which keeps percent_ unchanged.
    if (firstField_ < 0 || !view_.isValid()) return;
    auto first = errors_.shown(view_.readRows(nullptr, false, 1));
    auto last = errors_.shown(view_.readRows(nullptr, true, 1));
    if (!first || !last || first->empty() || last->empty()) return;
    low_ = keyMeasure(first->front().values);
    high_ = keyMeasure(last->front().values);
}

bool ReportReading::readSlice(std::chrono::steady_clock::time_point deadline) {
    // The error was shown in the constructor, so only the status is set here, once.
    if (!view_.isValid() && status_) {  // the filter's error has been shown
        status_ = Failure{ErrorCode::FilterError, "the report's selection cannot be read"};
    }
    if (ended_ || !status_) return false;
    // The do-while lays out at least one row per slice, even when the deadline has already passed.
    do {
        if (next_ == pending_.size() && !fetch()) break;
        const ViewRow& row = pending_[next_++];
        layout_.addDetail(report_.step(row));
        ++read_;
        // The estimate is updated once per batch, on its last row. For example, low 0.07, high 0.9
        // and row 0.49 give 50.
        if (next_ == pending_.size() && firstField_ >= 0 && high_ > low_) {
            const double share = (keyMeasure(row.values) - low_) / (high_ - low_);
            percent_ = std::clamp(static_cast<int>(share * 100), 0, 100);
        }
    } while (std::chrono::steady_clock::now() < deadline);
    // The layout is finished only at an end without failure.
    if (ended_ && status_) {
        percent_ = 100;
        layout_.finish();
    }
    return !ended_;
}

// The next rows of the view after the last one fetched; false at the end or on an error.
bool ReportReading::fetch() {
    // A short earlier batch meant the view was exhausted, so no further query is made.
    if (lastFetch_) {
        ended_ = true;
        return false;
    }
    // Continues after the key position of the last row fetched; the first fetch starts at the
    // beginning.
    auto rows = view_.readRows(after_ ? &*after_ : nullptr, false, kRowsPerRead);
    if (!rows) {
        errors_.show(rows.failure());
        status_ = rows.failure();
        ended_ = true;
        return false;
    }
    pending_ = std::move(*rows);
    next_ = 0;
    // For example, 1000 rows come as 400, 400 and 200, and the third batch is the last. A view of
    // exactly 800 rows needs a third, empty fetch to end.
    lastFetch_ = pending_.size() < kRowsPerRead;
    if (pending_.empty()) {
        ended_ = true;
        return false;
    }
    after_ = KeyPosition{pending_.back().values, pending_.back().rowid};
    return true;
}

}  // namespace ntx
