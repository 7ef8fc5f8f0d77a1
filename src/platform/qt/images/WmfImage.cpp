// A player of our own for Windows metafiles (WMF), the vector pictures that old address
// books kept as photographs. It is ours because the packaged image library aborted the
// whole process on a damaged metafile (an internal assertion), which would take the program
// down when a user picks a bad file; this one draws what it understands with QPainter, skips
// what it does not, and bounds every count, size and nesting it reads from the file.
#include "platform/qt/images/WmfImage.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace ntx {
namespace {

// The first double word of a file that opens with the 22-byte placeable header; isWmf and playWmf
// compare it with the file's first four bytes.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr qsizetype kPlaceableSize = 22;
// The standard header is 18 bytes, so its size word reads 9 (in words); the records begin right
// after it, at 18 or, behind a placeable header, at 40.
constexpr qsizetype kHeaderSize = 18;
// A placeable file gives its units per inch; its natural size is its bounds times 96 over that
// figure, so 1440 units per inch make 1440 units one inch, or 96 dots.
constexpr double kDotsPerInch = 96.0;
// Bounds beyond this many dots a side are taken as damage, not as a picture.
constexpr double kLargestNatural = 16384;
// A metafile without bounds is measured by its window extent, at most this big.
constexpr double kLargestWithoutBounds = 1024;
// Bounds both the record loop of play() and the scan of windowOf(), so a file whose records never
// reach the end record still ends in bounded time.
constexpr qsizetype kMaxRecords = 4'000'000;
// A SaveDC beyond this depth is dropped: the state is not pushed, so a later RestoreDC brings back
// an older state than the file expects.
constexpr std::size_t kMaxSavedStates = 256;
// The object table grows past the header's count only up to this size; a record that creates an
// object into a full table loses it.
constexpr std::size_t kMaxObjects = 65535;

// Raster operations of the PatBlt record that are drawn as plain fills.
constexpr std::uint32_t kRopWhiteness = 0x00FF0062;
// Blackness is filled black, whiteness white; any other raster operation except invert-destination
// is drawn as a fill with the current brush.
constexpr std::uint32_t kRopBlackness = 0x00000042;
constexpr std::uint32_t kRopInvertDestination = 0x00550009;  // not drawn

// Pen styles (low four bits of the style word) and end and join styles.
constexpr int kPenDash = 1;
constexpr int kPenDot = 2;
constexpr int kPenDashDot = 3;
constexpr int kPenDashDotDot = 4;
constexpr int kPenNull = 5;
// The end style sits in bits 8 to 11 and the join style in bits 12 to 15 of the pen style word;
// anything but square or flat ends gives round ends, anything but bevel or miter joins round
// joins.
constexpr int kPenEndMask = 0x0F00;
constexpr int kPenEndSquare = 0x0100;
constexpr int kPenEndFlat = 0x0200;
constexpr int kPenJoinMask = 0xF000;
constexpr int kPenJoinBevel = 0x1000;
constexpr int kPenJoinMiter = 0x2000;

// Brush styles.
constexpr int kBrushSolid = 0;
constexpr int kBrushNull = 1;
constexpr int kBrushHatched = 2;

// Options of the ExtTextOut record and text alignment flags.
constexpr int kTextOpaque = 0x0002;
constexpr int kTextClipped = 0x0004;
constexpr int kAlignUpdateCurrentPosition = 0x0001;
constexpr int kAlignHorizontalMask = 0x0006;
constexpr int kAlignRight = 0x0002;
constexpr int kAlignCentre = 0x0006;
constexpr int kAlignVerticalMask = 0x0018;
constexpr int kAlignBottom = 0x0008;
constexpr int kAlignBaseline = 0x0018;

// The record functions the player draws or keeps state for.
enum Function : int {
    // Record function words as they stand in each record's header; a function not listed here
    // falls to the default of playRecord and is skipped.
    Eof = 0x0000,
    SaveDC = 0x001E,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetPolyFillMode = 0x0106,
    RestoreDC = 0x0127,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    OffsetWindowOrg = 0x020F,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};

// These readers are little-endian and do no bounds checks of their own: each caller has checked
// the size first (bytes 0x34 0x12 give 0x1234; signedWordAt turns 0xFFFF into -1).
int byteAt(const QByteArray& data, qsizetype at) {
    return static_cast<unsigned char>(data[at]);
}
int wordAt(const QByteArray& data, qsizetype at) {
    return byteAt(data, at) | (byteAt(data, at + 1) << 8);
}
int signedWordAt(const QByteArray& data, qsizetype at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(wordAt(data, at)));
}
std::uint32_t dwordAt(const QByteArray& data, qsizetype at) {
    return static_cast<std::uint32_t>(wordAt(data, at)) |
           (static_cast<std::uint32_t>(wordAt(data, at + 2)) << 16);
}

// The parameters of one record, read as words; reading past them gives 0.
class Record {
  public:
    // `at` is the byte offset of the first parameter word, just after the six-byte record header;
    // `words` counts only the parameter words.
    Record(const QByteArray& data, qsizetype at, qsizetype words)
        : data_(data), at_(at), words_(words) {}

    // True when the first `words` parameter words lie inside the record; every reader below asks
    // it first, so a short record reads as zeros instead of running into the next record.
    [[nodiscard]] bool has(qsizetype words) const { return words >= 0 && words <= words_; }
    [[nodiscard]] int s(qsizetype i) const {
        // Word `i` needs i + 1 words; a double word at `i` needs two, with word `i` as its low
        // half.
        return has(i + 1) ? signedWordAt(data_, at_ + 2 * i) : 0;
    }
    [[nodiscard]] int u(qsizetype i) const { return has(i + 1) ? wordAt(data_, at_ + 2 * i) : 0; }
    [[nodiscard]] std::uint32_t u32(qsizetype i) const {
        return has(i + 2) ? dwordAt(data_, at_ + 2 * i) : 0;
    }
    // Reads x from word `i` and y from word i + 1; records that store y first are read through
    // transposed() by their callers.
    [[nodiscard]] QPointF point(qsizetype i) const { return {double(s(i)), double(s(i + 1))}; }
    // From word `i` to the end of the record.
    [[nodiscard]] QByteArray rest(qsizetype i) const {
        // The bytes from word `i` to the end of the record; `i` equal to the word count gives an
        // empty array.
        return has(i) ? data_.mid(at_ + 2 * i, 2 * (words_ - i)) : QByteArray();
    }
    [[nodiscard]] QByteArray bytes(qsizetype i, qsizetype count) const {
        // A string of `count` bytes takes (count + 1) / 2 words, so 5 bytes need 3 words past `i`.
        return has(i + (count + 1) / 2) ? data_.mid(at_ + 2 * i, count) : QByteArray();
    }

  private:
    const QByteArray& data_;
    qsizetype at_;
    qsizetype words_;
};

// The low byte is red, then green and blue; the top byte is ignored and the colour is opaque, so
// 0x000000FF is pure red.
QColor colourOf(std::uint32_t ref) {
    return {int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF)};
}

// A rectangle given as bottom, right, top, left from word `i`.
QRectF rectOf(const Record& r, qsizetype i) {
    // normalized() turns a rectangle whose corners are given the other way round into one of
    // positive width and height.
    return QRectF(QPointF(r.s(i + 3), r.s(i + 2)), QPointF(r.s(i + 1), r.s(i))).normalized();
}

struct FontObject {
    QFont font;
    // Filled from the record's tenths of a degree, so 900 becomes 90.
    double escapement = 0;  // degrees, counter-clockwise
};
// Kept so that object indexes stay in step with the file's table; selecting one changes nothing.
struct OtherObject {};  // palettes, regions: they take a place in the table only
using GdiObject = std::variant<std::monostate, QPen, QBrush, FontObject, OtherObject>;

// A device-independent bitmap as stored in a record; `bottomUp` tells where its rows start.
QImage decodeDib(const QByteArray& dib, bool& bottomUp) {
    // Builds a BMP file in memory (a 14-byte file header before the bitmap) so that Qt's BMP
    // reader decodes it; the work here is finding where the pixels start.
    if (dib.size() < 12) return {};
    const std::uint32_t headerSize = dwordAt(dib, 0);
    qsizetype colours = 0;
    // A 12-byte core header: bit depth at byte 10, three bytes per colour entry (8 bits give 3 <<
    // 8 = 768 bytes); such bitmaps always start at the bottom row.
    if (headerSize == 12) {
        const int bits = wordAt(dib, 10);
        bottomUp = true;
        if (bits <= 8) colours = qsizetype(3) << bits;
    } else if (headerSize >= 40 && headerSize <= 124 && dib.size() >= 40) {
        const int bits = wordAt(dib, 14);
        const std::uint32_t compression = dwordAt(dib, 16);
        const std::uint32_t used = dwordAt(dib, 32);
        // A positive signed height means rows start at the bottom; a negative one means they start
        // at the top.
        bottomUp = static_cast<std::int32_t>(dwordAt(dib, 8)) > 0;
        // A used-colour count of 1 to 256 gives four bytes an entry; otherwise a depth of 8 bits
        // or fewer gives the full table, so 4 bits with no count give 64 bytes and pixels at 14 +
        // 40 + 64 = 118.
        if (used > 0 && used <= 256) {
            colours = 4 * qsizetype(used);
        } else if (bits <= 8) {
            colours = qsizetype(4) << bits;
        }
        // Bit-field compression with a 40-byte header keeps its three colour masks between the
        // header and the pixels.
        if (compression == 3 && headerSize == 40) colours += 12;  // the three colour masks
    } else {
        return {};
    }
    const qsizetype offset = 14 + headerSize + colours;
    // A pixel offset beyond the end of the bitmap gives a null image.
    if (offset > 14 + dib.size()) return {};
    QByteArray file("BM");
    const auto put32 = [&file](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // File size, two reserved words of zero, then the offset of the pixels, each as four
    // little-endian bytes.
    put32(static_cast<std::uint32_t>(14 + dib.size()));
    put32(0);
    put32(static_cast<std::uint32_t>(offset));
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

class Player {
  public:
    // The initial window maps `origin` to the canvas's top-left corner and origin + extent to its
    // bottom-right; the object table starts with the header's count of empty slots.
    Player(QImage& canvas, QPointF origin, QSizeF extent, int objects)
        : painter_(&canvas), canvas_(canvas.rect()) {
        painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                QPainter::SmoothPixmapTransform);
        objects_.resize(static_cast<std::size_t>(objects));
        // A width-0 cosmetic pen draws one pixel wide whatever the window's scale.
        state_.pen.setCosmetic(true);
        state_.font.font = QFont(QStringLiteral("Arial"));
        state_.font.font.setPixelSize(12);
        state_.windowOrg = origin;
        state_.windowExt = extent;
        applyWindow();
    }

    // Plays the records from `at`; true when the end record was reached.
    bool play(const QByteArray& data, qsizetype at) {
        // Each record starts with its size in words (the three header words included) and its
        // function word; 5 words mean 2 parameter words and a step of 10 bytes to the next record.
        for (qsizetype count = 0; count < kMaxRecords; ++count) {
            if (data.size() - at < 6) return false;
            const std::uint32_t words = dwordAt(data, at);
            const int function = wordAt(data, at + 4);
            // A size below the header's own 3 words, or one running past the data, ends playing
            // with false, and so the whole picture is dropped.
            if (words < 3 || static_cast<qint64>(words) * 2 > data.size() - at) return false;
            if (function == Eof) return true;
            playRecord(function, Record(data, at + 6, static_cast<qsizetype>(words) - 3));
            at += static_cast<qsizetype>(words) * 2;
        }
        return false;
    }

  private:
    // The whole drawing state, copied as one piece by SaveDC and put back by RestoreDC, window and
    // clip included; the painter only follows it through applyWindow and applyClip.
    struct State {
        QPen pen{Qt::black, 0};
        QBrush brush{Qt::white};
        FontObject font;
        QColor textColour = Qt::black;
        QColor backColour = Qt::white;
        bool opaqueBack = true;
        int textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QPointF position;
        QPointF windowOrg;
        QSizeF windowExt{1, 1};
        std::optional<QPainterPath> clip;  // in picture coordinates
    };

    void applyWindow() {
        const QSizeF ext = state_.windowExt;
        // A zero extent leaves the previous mapping in force rather than dividing by zero.
        if (ext.width() == 0 || ext.height() == 0) return;
        // A point p lands at (p - windowOrg) times canvas over extent: on a 200 x 100 canvas,
        // origin (0, 0) and extent (1000, -500) put y = 0 at the top and y = -500 at the bottom.
        QTransform t =
            QTransform::fromScale(canvas_.width() / ext.width(), canvas_.height() / ext.height());
        t.translate(-state_.windowOrg.x(), -state_.windowOrg.y());
        painter_.setWorldTransform(t);
    }

    // The clip is kept in canvas pixels, but setClipPath maps its path through the world
    // transform, so the transform is cleared around the call and put back.
    void applyClip() {
        const QTransform t = painter_.worldTransform();
        painter_.resetTransform();
        if (state_.clip) {
            painter_.setClipPath(*state_.clip);
        } else {
            painter_.setClipping(false);
        }
        painter_.setWorldTransform(t);
    }

    void clipTo(const QRectF& logical, bool exclude) {
        QPainterPath area;
        // The rectangle is turned into canvas pixels at once, so later window changes do not move
        // a clip already set.
        area.addPolygon(painter_.worldTransform().map(QPolygonF(logical)));
        area.closeSubpath();
        // Excluding from no clip at all subtracts from the whole canvas; otherwise it subtracts
        // from the clip as it stands.
        if (exclude) {
            QPainterPath whole;
            whole.addRect(state_.clip ? state_.clip->boundingRect() : QRectF(canvas_));
            state_.clip = (state_.clip ? *state_.clip : whole).subtracted(area);
        } else {
            state_.clip = state_.clip ? state_.clip->intersected(area) : area;
        }
        applyClip();
    }

    // Every shape record calls this before drawing, because SelectObject only changes state_, not
    // the painter.
    void tools() {
        painter_.setPen(state_.pen);
        painter_.setBrush(state_.brush);
    }

    void addObject(GdiObject object) {
        // A new object takes the lowest free slot, the one a DeleteObject emptied or one never
        // filled, which keeps indexes in step with the file's numbering.
        for (GdiObject& slot : objects_) {
            if (std::holds_alternative<std::monostate>(slot)) {
                slot = std::move(object);
                return;
            }
        }
        // Some writers count too few objects in the header.
        if (objects_.size() < kMaxObjects) objects_.push_back(std::move(object));
    }

    // An index out of range, an empty slot or a palette or region changes nothing; the object is
    // copied into state_, so deleting it later leaves the selection as it was.
    void selectObject(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) return;
        const GdiObject& object = objects_[static_cast<std::size_t>(index)];
        if (const auto* pen = std::get_if<QPen>(&object)) state_.pen = *pen;
        if (const auto* brush = std::get_if<QBrush>(&object)) state_.brush = *brush;
        if (const auto* font = std::get_if<FontObject>(&object)) state_.font = *font;
    }

    static QPen makePen(const Record& r) {
        const int style = r.u(0);
        // The low four bits are the style; a null pen draws nothing even when the record also
        // gives a colour and width.
        if ((style & 0x0F) == kPenNull) return QPen(Qt::NoPen);
        QPen pen(colourOf(r.u32(3)));
        // Width comes from word 1 and colour from words 3 and 4; a width of 0 becomes a one-pixel
        // cosmetic pen, any other width is in window units and scales with the window.
        const int width = std::abs(r.s(1));
        pen.setWidthF(width);
        pen.setCosmetic(width == 0);
        switch (style & 0x0F) {
            case kPenDash:
                pen.setStyle(Qt::DashLine);
                break;
            case kPenDot:
                pen.setStyle(Qt::DotLine);
                break;
            case kPenDashDot:
                pen.setStyle(Qt::DashDotLine);
                break;
            case kPenDashDotDot:
                pen.setStyle(Qt::DashDotDotLine);
                break;
            default:
                pen.setStyle(Qt::SolidLine);
                break;
        }
        pen.setCapStyle((style & kPenEndMask) == kPenEndSquare ? Qt::SquareCap
                        : (style & kPenEndMask) == kPenEndFlat ? Qt::FlatCap
                                                               : Qt::RoundCap);
        pen.setJoinStyle((style & kPenJoinMask) == kPenJoinBevel   ? Qt::BevelJoin
                         : (style & kPenJoinMask) == kPenJoinMiter ? Qt::MiterJoin
                                                                   : Qt::RoundJoin);
        return pen;
    }

    static QBrush makeBrush(const Record& r) {
        const QColor colour = colourOf(r.u32(1));
        // Style in word 0, colour in words 1 and 2, hatch in word 3; a hatch of 0 to 5 picks its
        // Qt pattern, any other hatch is a solid fill.
        switch (r.u(0)) {
            case kBrushSolid:
                return QBrush(colour);
            case kBrushNull:
                return QBrush(Qt::NoBrush);
            case kBrushHatched: {
                static constexpr Qt::BrushStyle hatches[] = {
                    Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                    Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
                const int hatch = r.u(3);
                return QBrush(colour, hatch >= 0 && hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
            }
            default:
                // Styles other than solid, null and hatched are drawn gray.
                return QBrush(Qt::gray);  // a pattern whose bitmap is not in this record
        }
    }

    static FontObject makeFont(const Record& r) {
        // The face name begins at word 9, takes at most 32 bytes and ends at its first NUL; an
        // empty name falls back to Arial.
        QByteArray face = r.rest(9).left(32);
        if (const qsizetype end = face.indexOf('\0'); end >= 0) face.truncate(end);
        FontObject f;
        f.font = QFont(face.isEmpty() ? QStringLiteral("Arial") : QString::fromLatin1(face));
        // The height's sign is dropped and the value capped at 20000 pixels; 0 gives the 12-pixel
        // default.
        const int height = std::clamp(std::abs(r.s(0)), 0, 20000);
        f.font.setPixelSize(height == 0 ? 12 : height);
        const int weight = r.s(4);
        // A weight of 0 or less is normal; other weights go into Qt's 1 to 1000 scale as they
        // stand, so 700 is bold.
        f.font.setWeight(weight <= 0 ? QFont::Normal
                                     : static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
        const int flags = r.u(5);
        // Italic is the low byte of word 5 and underline its high byte; strike-out is the low byte
        // of word 6.
        f.font.setItalic((flags & 0xFF) != 0);
        f.font.setUnderline((flags >> 8) != 0);
        f.font.setStrikeOut((r.u(6) & 0xFF) != 0);
        f.escapement = r.s(2) / 10.0;
        return f;
    }

    void drawText(QPointF at, const QByteArray& bytes, int options, const QRectF& box) {
        QByteArray raw = bytes;
        // The text ends at its first NUL and is read as Latin-1.
        if (const qsizetype end = raw.indexOf('\0'); end >= 0) raw.truncate(end);
        const QString text = QString::fromLatin1(raw);
        painter_.save();
        // The box of an opaque ExtTextOut is filled before the box clip is set; save() and
        // restore() around the drawing keep both the clip and the transforms below to this text.
        if (options & kTextOpaque) painter_.fillRect(box, state_.backColour);
        if (options & kTextClipped) painter_.setClipRect(box, Qt::IntersectClip);
        const bool useCurrent = (state_.textAlign & kAlignUpdateCurrentPosition) != 0;
        // With the update flag set, the text starts at the current position, not the record's
        // point, and that position moves on by the text's width afterwards.
        if (useCurrent) at = state_.position;
        painter_.setFont(state_.font.font);
        const QFontMetricsF metrics(state_.font.font);
        const double width = metrics.horizontalAdvance(text);
        double x = 0;
        // The centre flags (6) include the right flag's bit (2), so centre is tested first: a
        // masked value of 6 centres, 2 aligns right, anything else aligns left.
        if ((state_.textAlign & kAlignHorizontalMask) == kAlignCentre) {
            x = -width / 2;
        } else if ((state_.textAlign & kAlignHorizontalMask) == kAlignRight) {
            x = -width;
        }
        double baseline = metrics.ascent();
        // Baseline (0x18) includes the bottom bit (0x08) in the same way; top alignment, the
        // default, puts the baseline one ascent below the point.
        if ((state_.textAlign & kAlignVerticalMask) == kAlignBaseline) {
            baseline = 0;
        } else if ((state_.textAlign & kAlignVerticalMask) == kAlignBottom) {
            baseline = -metrics.descent();
        }
        painter_.translate(at);
        // Letters stay upright and unmirrored whichever way the window's axes run.
        const QTransform t = painter_.worldTransform();
        // A window whose y axis runs upward has a negative vertical scale; scaling by -1 there
        // turns the letters upright again.
        painter_.scale(t.m11() < 0 ? -1 : 1, t.m22() < 0 ? -1 : 1);
        // Qt turns clockwise on its downward y axis, so the counter-clockwise escapement is
        // negated.
        painter_.rotate(-state_.font.escapement);
        if (state_.opaqueBack) {
            // An opaque background fills the text's cell, from its ascent down to its descent, in
            // the back colour.
            painter_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()),
                              state_.backColour);
        }
        painter_.setPen(state_.textColour);
        painter_.drawText(QPointF(x, baseline), text);
        painter_.restore();
        if (useCurrent) state_.position.rx() += width;
    }

    void drawBitmap(const QRectF& target, const QByteArray& dib, int xSrc, int ySrc, int wSrc,
                    int hSrc) {
        bool bottomUp = true;
        const QImage image = decodeDib(dib, bottomUp);
        if (image.isNull()) return;
        QRectF source(0, 0, image.width(), image.height());
        if (wSrc > 0 && hSrc > 0) {
            // In a bottom-up bitmap the source's y counts from the bottom row: 100 rows, ySrc 10
            // and hSrc 20 give a top of 70.
            const int top = bottomUp ? image.height() - ySrc - hSrc : ySrc;
            source = QRectF(xSrc, top, wSrc, hSrc).intersected(source);
        }
        // The source is clipped to the image; a source wholly outside it draws nothing, and a
        // negative target size is normalized, so the picture is not mirrored.
        if (!source.isEmpty()) painter_.drawImage(target.normalized(), image, source);
    }

    void arcShape(int function, const Record& r) {
        // The box is in words 4 to 7, the end point in words 0 and 1 and the start point in words
        // 2 and 3, each point y first.
        const QRectF box = rectOf(r, 4);
        if (box.width() <= 0 || box.height() <= 0) return;
        const QPointF c = box.center();
        const auto angle = [&](QPointF p) {
            // The direction from the centre is measured with both axes divided by the box's sides,
            // so a point on the box's corner diagonal lies at 45 degrees even in a flat ellipse; y
            // is negated so angles run counter-clockwise on screen.
            return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) *
                   180 / std::numbers::pi;
        };
        const double start = angle(r.point(2).transposed());
        double sweep = angle(r.point(0).transposed()) - start;
        // The arc runs counter-clockwise from start to end: start 90 and end 0 give a sweep of
        // 270, and equal points give the whole ellipse.
        if (sweep <= 0) sweep += 360;
        QPainterPath path;
        if (function == Pie) {
            path.moveTo(c);
            path.arcTo(box, start, sweep);
            path.closeSubpath();
        } else {
            path.arcMoveTo(box, start);
            path.arcTo(box, start, sweep);
            if (function == Chord) path.closeSubpath();
        }
        tools();
        // An arc is only stroked; a pie or chord is also filled with the brush.
        if (function == Arc) {
            painter_.strokePath(path, state_.pen);
        } else {
            painter_.drawPath(path);
        }
    }

    void playRecord(int function, const Record& r) {
        switch (function) {
            case SaveDC:
                if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
                break;
            case RestoreDC: {
                // A negative count is relative (-1 brings back the last save: with 3 saved, keep
                // is 2); a positive one is absolute and 1-based; 0 or an out-of-range count does
                // nothing.
                const int n = r.s(0);
                std::size_t keep = saved_.size();
                if (n < 0 && static_cast<std::size_t>(-n) <= saved_.size())
                    keep = saved_.size() + n;
                if (n > 0 && static_cast<std::size_t>(n) <= saved_.size())
                    keep = static_cast<std::size_t>(n) - 1;
                if (keep < saved_.size()) {
                    state_ = saved_[keep];
                    saved_.resize(keep);
                    // The painter's window and clip do not follow state_ by themselves, so both
                    // are applied again.
                    applyWindow();
                    applyClip();
                }
                break;
            }
            case SetWindowOrg:
                // Window records store y before x, and height before width.
                state_.windowOrg = r.point(0).transposed();
                applyWindow();
                break;
            case SetWindowExt:
                if (r.s(0) != 0 && r.s(1) != 0) {
                    state_.windowExt = QSizeF(r.s(1), r.s(0));
                    applyWindow();
                }
                break;
            case OffsetWindowOrg:
                state_.windowOrg += r.point(0).transposed();
                applyWindow();
                break;
            case ScaleWindowExt:
                // The words are y denominator, y numerator, x denominator, x numerator; an extent
                // of 100 x 100 with words 2, 1, 4, 3 becomes 75 x 50, and any zero word leaves the
                // extent as it was.
                if (r.s(0) != 0 && r.s(2) != 0 && r.s(1) != 0 && r.s(3) != 0) {
                    state_.windowExt = QSizeF(state_.windowExt.width() * r.s(3) / r.s(2),
                                              state_.windowExt.height() * r.s(1) / r.s(0));
                    applyWindow();
                }
                break;
            case SetBkMode:
                // Mode 2 is opaque; any other value draws text without a background.
                state_.opaqueBack = r.u(0) == 2;
                break;
            case SetBkColor:
                state_.backColour = colourOf(r.u32(0));
                break;
            case SetTextColor:
                state_.textColour = colourOf(r.u32(0));
                break;
            case SetTextAlign:
                state_.textAlign = r.u(0);
                break;
            case SetPolyFillMode:
                // Mode 2 is winding; any other value is odd-even.
                state_.fillRule = r.u(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
                break;
            case CreatePenIndirect:
                addObject(makePen(r));
                break;
            case CreateBrushIndirect:
                addObject(makeBrush(r));
                break;
            case CreateFontIndirect:
                addObject(makeFont(r));
                break;
            case DibCreatePatternBrush: {
                bool bottomUp = true;
                // Style word 3 gets no pattern, and a bitmap starting at word 2 that cannot be
                // decoded is also drawn as a gray brush.
                const QImage pattern = r.u(0) == 3 ? QImage() : decodeDib(r.rest(2), bottomUp);
                addObject(pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern));
                break;
            }
            case CreatePatternBrush:
                addObject(QBrush(Qt::gray));
                break;
            case CreatePalette:
            // Palettes and regions are not kept, but each takes a table slot so that later objects
            // keep their indexes.
            case CreateRegion:
                addObject(OtherObject{});
                break;
            case SelectObject:
                selectObject(r.u(0));
                break;
            case DeleteObject:
                // The slot is emptied and can be reused by the next created object; an index out
                // of range is ignored.
                if (static_cast<std::size_t>(r.u(0)) < objects_.size())
                    objects_[static_cast<std::size_t>(r.u(0))] = {};
                break;
            case SelectClipRegion:
                // Removes the clip whatever region the record names, since regions are not kept.
                state_.clip.reset();
                applyClip();
                break;
            case IntersectClipRect:
                clipTo(rectOf(r, 0), false);
                break;
            case ExcludeClipRect:
                clipTo(rectOf(r, 0), true);
                break;
            case MoveTo:
                state_.position = r.point(0).transposed();
                break;
            case LineTo: {
                const QPointF to = r.point(0).transposed();
                tools();
                painter_.drawLine(state_.position, to);
                state_.position = to;
                break;
            }
            case Rectangle:
                tools();
                painter_.drawRect(rectOf(r, 0));
                break;
            case RoundRect:
                tools();
                // Corner height in word 0 and width in word 1 are full ellipse sizes, halved here
                // into radii; the rectangle starts at word 2.
                painter_.drawRoundedRect(rectOf(r, 2), std::abs(r.s(1)) / 2.0,
                                         std::abs(r.s(0)) / 2.0);
                break;
            case Ellipse:
                tools();
                painter_.drawEllipse(rectOf(r, 0));
                break;
            case Arc:
            case Pie:
            case Chord:
                arcShape(function, r);
                break;
            case Polygon:
            case Polyline: {
                // A count in word 0 followed by x, y pairs; 3 points need 7 words, and a count of
                // 0 or less or a record too short for it is skipped.
                const int count = r.s(0);
                if (count <= 0 || !r.has(1 + 2 * qsizetype(count))) break;
                QPolygonF points;
                for (int i = 0; i < count; ++i) points << r.point(1 + 2 * i);
                tools();
                if (function == Polygon) {
                    painter_.drawPolygon(points, state_.fillRule);
                } else {
                    painter_.drawPolyline(points);
                }
                break;
            }
            case PolyPolygon: {
                // Word 0 gives the number of polygons, then one point count for each, then all the
                // points; they go into one path so the fill rule can make holes.
                const int polygons = r.u(0);
                if (!r.has(1 + polygons)) break;
                qsizetype at = 1 + polygons;
                QPainterPath path;
                path.setFillRule(state_.fillRule);
                for (int p = 0; p < polygons; ++p) {
                    const int count = r.u(1 + p);
                    // A polygon running past the record drops the whole record, including the
                    // polygons already read.
                    if (!r.has(at + 2 * qsizetype(count))) return;
                    QPolygonF points;
                    for (int i = 0; i < count; ++i) points << r.point(at + 2 * i);
                    path.addPolygon(points);
                    path.closeSubpath();
                    at += 2 * qsizetype(count);
                }
                tools();
                painter_.drawPath(path);
                break;
            }
            case SetPixel:
                // Colour in words 0 and 1, then the point y first; one window unit square is
                // filled, drawn without the pen.
                painter_.fillRect(QRectF(r.point(2).transposed(), QSizeF(1, 1)),
                                  colourOf(r.u32(0)));
                break;
            case PatBlt: {
                // Raster operation in words 0 and 1, then height, width and the corner y first.
                const QRectF box(r.point(4).transposed(), QSizeF(r.s(3), r.s(2)));
                const std::uint32_t rop = r.u32(0);
                if (rop == kRopWhiteness) {
                    painter_.fillRect(box.normalized(), Qt::white);
                } else if (rop == kRopBlackness) {
                    painter_.fillRect(box.normalized(), Qt::black);
                } else if (rop != kRopInvertDestination) {
                    painter_.fillRect(box.normalized(), state_.brush);
                }
                break;
            }
            case TextOut: {
                const int count = r.s(0);
                if (count <= 0) break;
                // The string is padded to whole words, so 5 bytes put the point at words 4 and 5
                // (y, then x) and the record needs 6 words.
                const qsizetype after = 1 + (count + 1) / 2;
                if (!r.has(after + 2)) break;
                drawText(r.point(after).transposed(), r.bytes(1, count), 0, {});
                break;
            }
            case ExtTextOut: {
                const int count = r.s(2);
                const int options = r.u(3);
                if (count <= 0) break;
                const bool boxed = (options & (kTextOpaque | kTextClipped)) != 0;
                // Point in words 0 and 1 (y first), count and options next; the rectangle (left,
                // top, right, bottom) is present only when opaque or clipped, so the text starts
                // at word 8 then and at word 4 otherwise.
                const qsizetype textAt = boxed ? 8 : 4;
                if (!r.has(textAt + (count + 1) / 2)) break;
                const QRectF box =
                    boxed ? QRectF(QPointF(r.s(4), r.s(5)), QPointF(r.s(6), r.s(7))).normalized()
                          : QRectF();
                drawText(r.point(0).transposed(), r.bytes(textAt, count), options, box);
                break;
            }
            case StretchDib:
                // Destination in words 7 to 10 (height, width, y, x) and source in words 3 to 6,
                // all stored backwards; the bitmap starts at word 11.
                if (r.u(2) == 1) break;  // colours given as palette indexes
                drawBitmap(QRectF(r.s(10), r.s(9), r.s(8), r.s(7)), r.rest(11), r.s(6), r.s(5),
                           r.s(4), r.s(3));
                break;
            case DibStretchBlt:
                drawBitmap(QRectF(r.s(9), r.s(8), r.s(7), r.s(6)), r.rest(10), r.s(5), r.s(4),
                           r.s(3), r.s(2));
                break;
            case DibBitBlt:
                // This record gives no source size: the destination's width and height are used
                // for the source as well.
                drawBitmap(QRectF(r.s(7), r.s(6), r.s(5), r.s(4)), r.rest(8), r.s(3), r.s(2),
                           r.s(5), r.s(4));
                break;
            case SetDibToDev:
                // A colour-use word of 1 is skipped here as in StretchDib; the source size is
                // taken from the destination too.
                if (r.u(0) == 1) break;
                drawBitmap(QRectF(r.s(8), r.s(7), r.s(6), r.s(5)), r.rest(9), r.s(4), r.s(3),
                           r.s(6), r.s(5));
                break;
            default:
                break;  // records that change nothing drawn here
        }
    }

    QPainter painter_;
    QRect canvas_;
    State state_;
    std::vector<State> saved_;
    std::vector<GdiObject> objects_;
};

// The window a metafile without bounds sets up first, if any.
std::optional<std::pair<QPointF, QSizeF>> windowOf(const QByteArray& data, qsizetype at) {
    QPointF origin;
    // Walks the records as play() does, without drawing: the latest SetWindowOrg before the first
    // nonzero SetWindowExt gives the origin.
    for (qsizetype count = 0; count < kMaxRecords && data.size() - at >= 6; ++count) {
        const std::uint32_t words = dwordAt(data, at);
        const int function = wordAt(data, at + 4);
        if (words < 3 || static_cast<qint64>(words) * 2 > data.size() - at || function == Eof)
            break;
        const Record r(data, at + 6, static_cast<qsizetype>(words) - 3);
        if (function == SetWindowOrg) origin = r.point(0).transposed();
        if (function == SetWindowExt && r.s(0) != 0 && r.s(1) != 0) {
            return std::pair{origin, QSizeF(r.s(1), r.s(0))};
        }
        at += static_cast<qsizetype>(words) * 2;
    }
    // No usable window extent before the end or damage: playWmf then gives a null image.
    return std::nullopt;
}

}  // namespace

bool isWmf(const QByteArray& data) {
    // The placeable key alone is accepted here; playWmf checks the standard header behind it
    // separately.
    if (data.size() >= kPlaceableSize && dwordAt(data, 0) == kPlaceableKey) return true;
    if (data.size() < kHeaderSize) return false;
    const int type = wordAt(data, 0);
    // A standard header needs a type of 1 or 2, a size word of 9 and a version of 0x0300 or
    // 0x0100.
    const int version = wordAt(data, 4);
    return (type == 1 || type == 2) && wordAt(data, 2) == 9 &&
           (version == 0x0300 || version == 0x0100);
}

QImage playWmf(const QByteArray& data, int maxSide) {
    if (!isWmf(data)) return {};
    const bool placeable = dwordAt(data, 0) == kPlaceableKey;
    const qsizetype header = placeable ? kPlaceableSize : 0;
    if (data.size() < header + kHeaderSize) return {};
    const int type = wordAt(data, header);
    if ((type != 1 && type != 2) || wordAt(data, header + 2) != 9) return {};
    // The header's object count sizes the Player's table; the table can grow later, as addObject
    // allows.
    const int objects = wordAt(data, header + 10);
    const qsizetype records = header + kHeaderSize;

    QPointF origin;
    QSizeF extent;
    QSizeF natural;
    if (placeable) {
        // Bounds left, top, right and bottom are signed words at bytes 6 to 12, units per inch at
        // 14 (0 is taken as 1440); bounds of 1440 x 720 at 1440 per inch give 96 x 48 dots.
        const double left = signedWordAt(data, 6);
        const double top = signedWordAt(data, 8);
        const int inch = wordAt(data, 14);
        origin = QPointF(left, top);
        extent = QSizeF(signedWordAt(data, 10) - left, signedWordAt(data, 12) - top);
        const double scale = kDotsPerInch / (inch == 0 ? 1440 : inch);
        natural = QSizeF(std::abs(extent.width()) * scale, std::abs(extent.height()) * scale);
    } else {
        const auto window = windowOf(data, records);
        if (!window) return {};
        std::tie(origin, extent) = *window;
        natural = QSizeF(std::abs(extent.width()), std::abs(extent.height()));
        const double longest = std::max(natural.width(), natural.height());
        // Without bounds the window extent counts as dots, shrunk to 1024 along its longer side:
        // 2048 x 1024 becomes 1024 x 512.
        if (longest > kLargestWithoutBounds) natural *= kLargestWithoutBounds / longest;
    }
    if (extent.width() == 0 || extent.height() == 0) return {};
    // Only placeable bounds can reach this limit, since a picture without bounds has already been
    // shrunk to 1024.
    if (natural.width() > kLargestNatural || natural.height() > kLargestNatural) return {};
    const double longest = std::max(natural.width(), natural.height());
    // Then shrunk, keeping proportions, to at most `maxSide` along its longer side, rounded and at
    // least one dot each way.
    if (longest > maxSide) natural *= maxSide / longest;
    const QSize size(std::max(1, int(std::lround(natural.width()))),
                     std::max(1, int(std::lround(natural.height()))));

    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull()) return {};
    // Whatever the records do not paint stays transparent.
    canvas.fill(Qt::transparent);
    bool whole = false;
    {
        // The Player's painter ends its painting when it goes out of scope, before the canvas is
        // handed back.
        Player player(canvas, origin, extent, objects);
        whole = player.play(data, records);
    }
    // Only a file whose records reach the end record gives a picture; a partly drawn canvas is
    // thrown away.
    return whole ? canvas : QImage();
}

}  // namespace ntx
