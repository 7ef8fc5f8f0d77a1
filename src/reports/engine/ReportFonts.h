#pragma once
// The report faces and the measuring of report text. Each face the reports name is drawn with
// a face of the same metrics that the program installs (Liberation Sans, Sans Narrow and
// Serif), loaded from their files so that no other font of the machine takes their place.
// Text is measured once, at a fixed fine resolution without hinting, so that a report breaks
// its lines and pages the same way on the screen, the printer and in a PDF.

#include <QFont>
#include <QStringList>

#include "reports/engine/ReportDesign.h"

namespace ntx {

// The family drawn for `face`.
[[nodiscard]] QString familyFor(ReportFace face);

// The font to draw with on a device of `deviceDpi` dots per inch so that it appears at
// `targetDpi` (the zoom of a preview; the device's own resolution when printing).
[[nodiscard]] QFont reportQFont(const ReportFont& font, double targetDpi, double deviceDpi);

// Distance between two lines of text in `font`, in inches.
[[nodiscard]] double lineHeightInches(const ReportFont& font);

// `text` broken into the lines a box `widthInches` wide holds: at its line breaks, then at
// word boundaries (within a word where a word alone is too long).
[[nodiscard]] QStringList wrapText(const QString& text, const ReportFont& font, double widthInches);

// The lines of `text` wrapped as wrapText does that a box `heightInches` high holds whole. When
// lines are left out, the last line kept ends in "...", shortened where it must be to make room.
[[nodiscard]] QStringList wrapTextInBox(const QString& text, const ReportFont& font,
                                        double widthInches, double heightInches);

// `text` without the characters at its end that would reach beyond `widthInches`: what a
// one-line box of that width shows.
[[nodiscard]] QString fitToWidth(const QString& text, const ReportFont& font, double widthInches);

// Width of one line of `text` in `font`, in inches.
[[nodiscard]] double textWidthInches(const QString& text, const ReportFont& font);

}  // namespace ntx
