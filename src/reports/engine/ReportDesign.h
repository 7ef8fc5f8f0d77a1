#pragma once
// A report's description as data: the page header, the detail band and the page footer, each
// with its controls at positions in the design's units (millimetres, or thousandths of an inch
// for labels), measured from the top-left corner of the printable page (bands) or of the band
// (controls). The values a band shows come from slots that the report fills when the band is
// printed; fixed texts, lines and boxes belong to the design.

#include <QColor>
#include <QPageSize>
#include <QString>
#include <optional>
#include <vector>

namespace ntx {

struct ReportRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The faces the reports name; each is drawn with a face that has the same metrics.
enum class ReportFace { Arial, ArialNarrow, TimesNewRoman, MsSansSerif };

struct ReportFont {
    ReportFace face = ReportFace::Arial;
    double points = 10;
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
};

enum class ReportAlign { Left, Centre, Right };

enum class ControlKind {
    Text,        // one line of the slot's text, cut at the box
    FixedText,   // one line of the control's own text
    Memo,        // the slot's text wrapped to the box's width; grows downward with the band
    FixedMemo,   // the same in a box that keeps its height: the lines that do not fit are left
                 // out and the last line shown ends in "..." to say that the text goes on
    Line,        // from (x, y) to (x + width, y + height)
    Box,         // a rectangle outline
    CheckBox,    // a box, ticked when the slot's text is not empty, and the control's text
    Image,       // the picture file named by the slot, scaled into the box keeping its shape
    PageNumber,  // the page number through the control's picture text
};

struct ReportControl {
    ControlKind kind = ControlKind::Text;
    ReportRect at;
    ReportFont font;
    ReportAlign align = ReportAlign::Left;
    QString text;         // fixed text, check box caption or page number picture
    int slot = -1;        // which of the band's values the control shows
    int sizeSlot = -1;    // an image's drawn size ("width height" in design units), when set
    bool framed = false;  // a thin box around the control
    bool whole = false;   // a value shown whole even where it runs past its box (a date)
};

struct ReportBand {
    ReportRect at;  // the band's place on the page; a detail band's y is unused
    std::vector<ReportControl> controls;
};

// Labels: detail bands fill a grid of cells row by row, left to right; a page holds
// columns x rows cells.
struct LabelGrid {
    int columns = 3;
    int rows = 10;
    double left = 0;  // first cell's corner
    double top = 0;
    double cellWidth = 0;
    double cellHeight = 0;
};

struct ReportDesign {
    double unitsPerInch = 25.4;  // 25.4 for millimetres, 1000 for thousandths of an inch
    ReportFont font;             // the report's font, for controls that name none
    std::optional<ReportBand> header;
    ReportBand detail;
    std::optional<ReportBand> footer;
    double detailTop = 36;  // where the detail area starts and how high it is
    double detailHeight = 225;
    std::optional<LabelGrid> labels;
    std::optional<QPageSize> paper;  // the sheet the design needs; else the printer's own
};

}  // namespace ntx
