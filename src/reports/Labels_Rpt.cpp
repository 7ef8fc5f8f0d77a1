/*
 * Prints one address label per person in name order. The constructor sets the name key, the five
 * address fields and the progress window's texts. design lays the labels out as a grid measured in
 * thousandths of an inch, and step shows each address line in its own slot.
 */
#include "reports/Labels_Rpt.h"

#include <array>

#include "data/BirthdayFile.h"
#include "reports/engine/ListPage.h"
#include "reports/engine/ReportValues.h"

namespace ntx {
namespace {

constexpr std::array kLines{bir::ADD1, bir::ADD2, bir::ADD3, bir::ADD4, bir::ADD5};

}  // namespace

Labels_Rpt::Labels_Rpt() {
    settings_.procedure = Labels_Rpt::kProcedure;
    settings_.key = birkey::NameKey;
    settings_.fields =
        FieldSelection{{bir::ADD1, bir::ADD2, bir::ADD3, bir::ADD4, bir::ADD5}, false};
    settings_.progressCaption = QStringLiteral("Report BirthdayFile");
    settings_.cancelTip = QStringLiteral("Cancel Report");
    settings_.cancelIcon = QStringLiteral("WACANCEL.ICO");
    settings_.progressFont = QStringLiteral("MS Sans Serif");
}

// In thousandths of an inch.
ReportDesign Labels_Rpt::design() const {
    ReportDesign d;
    d.unitsPerInch = 1000;
    d.font = reportFont(8, ReportFace::MsSansSerif);
    d.paper = QPageSize(QPageSize::Letter);
    d.labels = LabelGrid{3, 10, 188, 500, 2750, 1000};
    d.detailTop = 500;
    d.detailHeight = 10000;
    d.detail.at = {0, 0, 2750, 1000};
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        // The first line sits at 50; the others start at 230 and step by 180, giving 230, 410, 590
        // and 770. Each line is 170 high, so the last ends at 940, inside the label's 1000.
        const double y = i == 0 ? 50 : 230 + 180 * static_cast<double>(i - 1);
        d.detail.controls.push_back(slotText(static_cast<int>(i), {50, y, 2525, 170}, d.font));
    }
    return d;
}

BandValues Labels_Rpt::step(const ViewRow& row) {
    BandValues values;
    for (std::size_t i = 0; i < kLines.size(); ++i)
        values.push_back(shownField(i == 0 ? "s55" : "s30", row.values, kLines[i], *start_.locale));
    return values;
}

}  // namespace ntx
