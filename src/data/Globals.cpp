/*
 * Builds the filter binding that makes the report month known to filters.
 */
#include "data/Globals.h"

namespace ntx {

// The lambda holds its own copy of the text: month 3 gives "3", month 0 gives "".
FilterBinding rptMonthBinding(int month) {
    const std::string text = month > 0 ? std::to_string(month) : std::string();
    return {"GLO:RptMonth", true, [text] { return FilterValue::ofText(text); }};
}

}  // namespace ntx
