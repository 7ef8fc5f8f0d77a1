/*
 * Appends to flat vectors as bands arrive: each band's values packed into one string, each placed
 * slice as a Piece, and for each page its first piece and the packed header and footer values
 * captured when it opened and closed. addDetail moves a running cursor, or a cell counter for
 * labels, and opens and closes pages through startPage and endPage.
 */
#include "reports/engine/ReportLayout.h"

#include <algorithm>
#include <cmath>

#include "reports/engine/ReportFonts.h"

namespace ntx {
namespace {

constexpr double kSlack = 1e-6;  // rounding allowance when comparing heights
constexpr qsizetype kLongestValue = 0xFFFF;

}  // namespace

ReportLayout::ReportLayout(ReportDesign design) : design_(std::move(design)) {
    // At least one unit of detail area, so every slice of a split band moves down the band and the
    // split loop ends.
    design_.detailHeight = std::max(design_.detailHeight, 1.0);
}

// Each value becomes one UTF-16 unit holding its length, then its characters: {"Ann", "", "x"}
// packs to 7 units. A value longer than 0xFFFF keeps only its first 0xFFFF characters.
QString ReportLayout::pack(const BandValues& values) {
    QString packed;
    qsizetype size = 0;
    for (const QString& v : values) size += 1 + std::min(v.size(), kLongestValue);
    packed.reserve(size);
    for (const QString& v : values) {
        const qsizetype length = std::min(v.size(), kLongestValue);
        packed.append(QChar(static_cast<char16_t>(length)));
        packed.append(QStringView(v).first(length));
    }
    return packed;
}

BandValues ReportLayout::unpack(const QString& packed) {
    BandValues values;
    for (qsizetype at = 0; at < packed.size();) {
        const qsizetype length = packed[at].unicode();
        values.push_back(packed.mid(at + 1, length));
        at += 1 + length;
    }
    return values;
}

double ReportLayout::bandHeight(const BandValues& values) const {
    const ReportBand& band = design_.detail;
    double growth = 0;
    for (const ReportControl& c : band.controls) {
        if (c.kind != ControlKind::Memo || c.slot < 0 || c.slot >= static_cast<int>(values.size()))
            continue;
        const QStringList lines =
            wrapText(values[c.slot], c.font, c.at.width / design_.unitsPerInch);
        const double needed =
            static_cast<double>(lines.size()) * lineHeightInches(c.font) * design_.unitsPerInch;
        // growth starts at 0, so a short text never shrinks the band. A 10-unit memo needing 5
        // lines at 4.5 units grows by 12.5, making a 20-unit band 32.5.
        growth = std::max(growth, needed - c.at.height);
    }
    return band.at.height + growth;
}

void ReportLayout::addDetail(const BandValues& values) {
    const auto band = static_cast<std::uint32_t>(bands_.size());
    bands_.push_back(pack(values));
    if (design_.labels) {
        placeInCell(band);
        return;
    }
    const double height = bandHeight(values);
    if (!pageOpen_) startPage();
    // A new page is started only when this page already holds something; on an empty page, a band
    // that is too tall is split instead.
    if (cursor_ > kSlack && cursor_ + height > design_.detailHeight + kSlack) {
        endPage();
        startPage();
    }
    double top = 0;
    while (height - top > design_.detailHeight - cursor_ + kSlack) {
        const double cut = splitPoint(top, design_.detailHeight - cursor_, values);
        pieces_.push_back({band, static_cast<float>(cursor_), static_cast<float>(top),
                           static_cast<float>(cut - top)});
        top = cut;
        endPage();
        startPage();
    }
    pieces_.push_back({band, static_cast<float>(cursor_), static_cast<float>(top),
                       static_cast<float>(height - top)});
    cursor_ += height - top;
}

// Where a band too tall for the room left is cut: below the last whole line of its notes
// that fits, so no line of text is sliced through.
double ReportLayout::splitPoint(double from, double available, const BandValues& values) const {
    const double end = from + available;
    for (const ReportControl& c : design_.detail.controls) {
        if (c.kind != ControlKind::Memo || c.slot < 0 || c.slot >= static_cast<int>(values.size()))
            continue;
        const double pitch = lineHeightInches(c.font) * design_.unitsPerInch;
        if (pitch <= 0 || end < c.at.y + pitch) continue;
        // Whole lines from the memo's top that fit: a memo at 8 with a 4.5 pitch and the end at 30
        // holds 4 lines, so the cut is at 26. The first memo in control order whose cut lies past
        // `from` wins.
        const double cut = c.at.y + std::floor((end - c.at.y) / pitch + kSlack) * pitch;
        if (cut > from + kSlack && cut <= end + kSlack) return cut;
    }
    return end;
}

void ReportLayout::placeInCell(std::uint32_t band) {
    const LabelGrid& grid = *design_.labels;
    // With a 3 x 10 grid, the 31st band ends the first page and takes cell 0 of the second; a
    // label Piece's y is its cell index.
    if (pageOpen_ && cell_ >= grid.columns * grid.rows) endPage();
    if (!pageOpen_) startPage();
    pieces_.push_back(
        {band, static_cast<float>(cell_), 0.0F, static_cast<float>(design_.detail.at.height)});
    ++cell_;
}

void ReportLayout::startPage() {
    Page page;
    page.firstPiece = static_cast<std::uint32_t>(pieces_.size());
    page.header = static_cast<std::uint32_t>(pageValues_.size());
    // The header source is called now, as the page opens.
    pageValues_.push_back(pack(headerSource_ ? headerSource_() : BandValues{}));
    pages_.push_back(page);
    pageOpen_ = true;
    cursor_ = 0;
    cell_ = 0;
}

void ReportLayout::endPage() {
    pages_.back().footer = static_cast<std::uint32_t>(pageValues_.size());
    pageValues_.push_back(pack(footerSource_ ? footerSource_() : BandValues{}));
    pageOpen_ = false;
}

void ReportLayout::finish() {
    // If no band was added, no page ever opened and the layout has zero pages.
    if (pageOpen_) endPage();
}

std::vector<ReportLayout::Piece> ReportLayout::piecesOf(int page) const {
    const auto p = static_cast<std::size_t>(page);
    const std::size_t first = pages_[p].firstPiece;
    const std::size_t last = p + 1 < pages_.size() ? pages_[p + 1].firstPiece : pieces_.size();
    return {pieces_.begin() + static_cast<std::ptrdiff_t>(first),
            pieces_.begin() + static_cast<std::ptrdiff_t>(last)};
}

BandValues ReportLayout::headerValuesOf(int page) const {
    return unpack(pageValues_[pages_[static_cast<std::size_t>(page)].header]);
}

BandValues ReportLayout::footerValuesOf(int page) const {
    // A page's footer index is set only by endPage, so the last page needs finish() before its
    // footer is read.
    return unpack(pageValues_[pages_[static_cast<std::size_t>(page)].footer]);
}

}  // namespace ntx
