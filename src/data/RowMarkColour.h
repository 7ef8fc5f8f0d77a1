#pragma once
// The text colour the lists give a row's mark: grey, blue, or the list's own.

#include <QColor>

#include "data/PersonCalculations.h"

namespace ntx {

[[nodiscard]] inline QColor markColour(RowMark mark) {
    switch (mark) {
        case RowMark::Excluded:
            return {128, 128, 128};
        case RowMark::ThisMonth:
            return {0, 0, 255};
        case RowMark::Plain:
            break;
    }
    return {};
}

}  // namespace ntx
