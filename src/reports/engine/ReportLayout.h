#pragma once
// Lays a report's bands out on pages once, as the records are read, and keeps only what it
// takes to paint any page later: each detail band's values, where each band (or piece of a
// band) falls on its page, and the values the page's header and footer had when they were
// printed. Pages are painted on demand (PagePainter.h), so a long report costs memory for
// its values, not for pictures of its pages.
//
// A detail band that does not fit below the bands already on a page starts the next page; a
// band taller than the whole detail area is split across pages, at a line of its notes where
// it has notes. With a label grid, each band takes the next cell, row by row.

#include <cstdint>
#include <functional>
#include <vector>

#include "reports/engine/ReportDesign.h"

namespace ntx {

using BandValues = std::vector<QString>;

class ReportLayout {
  public:
    // Where a band, or a slice of it, is drawn on its page.
    struct Piece {
        std::uint32_t band = 0;
        float y = 0;    // from the top of the detail area, in design units (the cell for labels)
        float top = 0;  // the slice of the band drawn: from `top`, `height` high
        float height = 0;
    };

    explicit ReportLayout(ReportDesign design);

    // The values of the page header and footer, asked for at the moment each is printed:
    // the header when a page gets its first band, the footer when the page is full or the
    // report ends.
    void setHeaderValues(std::function<BandValues()> source) { headerSource_ = std::move(source); }
    void setFooterValues(std::function<BandValues()> source) { footerSource_ = std::move(source); }

    // Prints one detail band with these values.
    void addDetail(const BandValues& values);
    // Ends the last page (prints its footer). Nothing may be added afterwards.
    void finish();

    [[nodiscard]] const ReportDesign& design() const { return design_; }
    [[nodiscard]] int pageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] std::size_t bandCount() const { return bands_.size(); }

    // What page `page` (0-based) shows.
    [[nodiscard]] std::vector<Piece> piecesOf(int page) const;
    [[nodiscard]] BandValues bandValues(std::uint32_t band) const { return unpack(bands_[band]); }
    [[nodiscard]] BandValues headerValuesOf(int page) const;
    [[nodiscard]] BandValues footerValuesOf(int page) const;

    // Height of the detail band for these values, in design units: the design's height,
    // grown by as much as its tallest notes box grows to hold its text.
    [[nodiscard]] double bandHeight(const BandValues& values) const;

  private:
    struct Page {
        std::uint32_t firstPiece = 0;
        std::uint32_t header = 0;  // into pageValues_
        std::uint32_t footer = 0;
    };

    void startPage();
    void endPage();
    void placePieces(std::uint32_t band, double height);
    void placeInCell(std::uint32_t band);
    [[nodiscard]] double splitPoint(double from, double available, const BandValues& values) const;

    static QString pack(const BandValues& values);
    static BandValues unpack(const QString& packed);

    ReportDesign design_;
    std::function<BandValues()> headerSource_;
    std::function<BandValues()> footerSource_;
    std::vector<QString> bands_;  // each band's values, packed into one string
    std::vector<Piece> pieces_;
    std::vector<Page> pages_;
    std::vector<QString> pageValues_;
    bool pageOpen_ = false;
    double cursor_ = 0;  // next free place in the detail area
    int cell_ = 0;       // next free label cell
};

}  // namespace ntx
