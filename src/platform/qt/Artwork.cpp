/*
 * Draws the program's icons and window backgrounds with QPainter when they are first asked for,
 * instead of loading image files. A table maps each picture name to a drawing function.
 * artworkIcon renders that function at five sizes into one QIcon and keeps the result per name.
 * artworkPicture returns the gradient backgrounds or the About picture for their own names, and a
 * 32-pixel rendering for any icon name. useArtworkForNamedPictures hands both lookups to
 * setPictureSource, and setBackgroundPicture paints a window's background with one of these
 * pictures.
 */
#include "platform/qt/Artwork.h"

#include "platform/qt/NamedPictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace ntx {
namespace {

using Painter = void (*)(QPainter&, int);

// A birthday cake with one candle: the program's icon.
void drawCake(QPainter& p, int s) {
    // Each drawing is laid out on a 32-by-32 grid and u scales it to s pixels: at s = 16, u = 0.5,
    // so the body that starts at 5 units begins 2.5 px from the left and is 11 px wide.
    const double u = s / 32.0;
    // Shapes are painted in order with no outline, so later ones cover earlier ones: the band at
    // 14 to 19 units overlaps the top of the body at 17 to 28.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 200, 120));
    p.drawRoundedRect(QRectF(5 * u, 17 * u, 22 * u, 11 * u), 2 * u, 2 * u);
    p.setBrush(QColor(240, 120, 160));
    p.drawRoundedRect(QRectF(4 * u, 14 * u, 24 * u, 5 * u), 2 * u, 2 * u);
    p.setBrush(QColor(70, 130, 220));
    p.drawRect(QRectF(15 * u, 6 * u, 2.5 * u, 8 * u));
    p.setBrush(QColor(255, 170, 0));
    p.drawEllipse(QRectF(14.2 * u, 1.5 * u, 4 * u, 5 * u));
}

// A yellow note with a red pin.
void drawReminder(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(QPen(QColor(160, 140, 40), u));
    p.setBrush(QColor(255, 236, 110));
    p.drawRect(QRectF(5 * u, 5 * u, 22 * u, 24 * u));
    p.setPen(QPen(QColor(120, 110, 60), u));
    // Four ruled lines, 4 units apart, at 13, 17, 21 and 25 units down the note.
    for (int line = 0; line < 4; ++line)
        p.drawLine(QPointF(8 * u, (13 + 4 * line) * u), QPointF(24 * u, (13 + 4 * line) * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 30));
    p.drawEllipse(QRectF(13 * u, 2 * u, 6 * u, 6 * u));
}

// A calendar sheet.
void drawCalendar(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(QPen(QColor(90, 90, 90), u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4 * u, 6 * u, 24 * u, 22 * u));
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(4 * u, 6 * u, 24 * u, 6 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    // Three rows of four day cells, with columns 5.5 units apart from x = 7; the last cell spans
    // 23.5 to 26.5, inside the sheet's 4 to 28.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF((7 + 5.5 * col) * u, (15 + 4 * row) * u, 3 * u, 2.5 * u));
    }
}

// A memory stick.
void drawStick(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(180, 180, 190));
    p.drawRect(QRectF(12 * u, 2 * u, 8 * u, 8 * u));
    p.setBrush(QColor(40, 90, 170));
    p.drawRoundedRect(QRectF(9 * u, 10 * u, 14 * u, 20 * u), 3 * u, 3 * u);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14 * u, 4 * u, 1.5 * u, 2 * u));
    p.drawRect(QRectF(17 * u, 4 * u, 1.5 * u, 2 * u));
}

// The maker's mark: an "N" in a circle.
void drawLogo(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 140));
    p.drawEllipse(QRectF(2 * u, 2 * u, 28 * u, 28 * u));
    p.setPen(QPen(Qt::white, 3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The N is an open path stroked with round caps and joins; NoBrush keeps the painter from
    // filling the area that the zigzag would enclose if it were closed.
    QPainterPath n;
    n.moveTo(10 * u, 23 * u);
    n.lineTo(10 * u, 9 * u);
    n.lineTo(22 * u, 23 * u);
    n.lineTo(22 * u, 9 * u);
    p.setBrush(Qt::NoBrush);
    p.drawPath(n);
}

// Two overlapping sheets.
void drawCopy(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(QPen(QColor(80, 80, 80), u));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(4 * u, 4 * u, 16 * u, 20 * u));
    // The front sheet is drawn second, so it covers the lower right of the back sheet.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12 * u, 9 * u, 16 * u, 20 * u));
}

// An envelope.
void drawMail(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(QPen(QColor(90, 90, 120), 1.5 * u));
    p.setBrush(QColor(250, 250, 255));
    p.drawRect(QRectF(3 * u, 8 * u, 26 * u, 17 * u));
    // The two lines from the top corners meet at (16, 18) and form the envelope's flap.
    p.drawLine(QPointF(3 * u, 8 * u), QPointF(16 * u, 18 * u));
    p.drawLine(QPointF(29 * u, 8 * u), QPointF(16 * u, 18 * u));
}

// A question mark in a blue circle.
void drawHelp(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 100, 200));
    p.drawEllipse(QRectF(3 * u, 3 * u, 26 * u, 26 * u));
    p.setPen(Qt::white);
    QFont f = p.font();
    // The pixel size is truncated: at s = 16, u = 0.5 and the question mark is 10 px high.
    f.setPixelSize(static_cast<int>(20 * u));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(3 * u, 3 * u, 26 * u, 26 * u), Qt::AlignCenter, QStringLiteral("?"));
}

// A printer with a sheet coming out.
void drawPrinter(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(QPen(QColor(70, 70, 80), u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9 * u, 3 * u, 14 * u, 10 * u));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3 * u, 12 * u, 26 * u, 11 * u), 2 * u, 2 * u);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9 * u, 19 * u, 14 * u, 10 * u));
    p.setPen(QPen(QColor(120, 120, 130), u));
    for (int line = 0; line < 2; ++line)
        p.drawLine(QPointF(11 * u, (23 + 3 * line) * u), QPointF(21 * u, (23 + 3 * line) * u));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 180, 80));
    p.drawEllipse(QRectF(24 * u, 15 * u, 2.5 * u, 2.5 * u));
}

// A magnifying glass: a lens on a handle.
void drawMagnifier(QPainter& p, int s) {
    const double u = s / 32.0;
    // The handle is drawn before the lens; its inner end at (19, 19) lies inside the lens circle,
    // which then covers it.
    p.setPen(QPen(QColor(110, 70, 30), 4 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19 * u, 19 * u), QPointF(28 * u, 28 * u));
    p.setPen(QPen(QColor(80, 80, 90), 2.5 * u));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(QRectF(3 * u, 3 * u, 18 * u, 18 * u));
}

// A red cross, for taking something away.
void drawRedCross(QPainter& p, int s) {
    const double u = s / 32.0;
    p.setPen(QPen(QColor(210, 20, 20), 6 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7 * u, 7 * u), QPointF(25 * u, 25 * u));
    p.drawLine(QPointF(25 * u, 7 * u), QPointF(7 * u, 25 * u));
}

// Built once, on the first call. Names must match exactly, including case. Some drawings serve two
// names: HELP.ICO and WAHELP.ICO both draw the question mark, and WACANCEL.ICO and RedCross both
// draw the cross.
const QHash<QString, Painter>& icons() {
    static const QHash<QString, Painter> table = {
        {QStringLiteral("UserOrg.ico"), drawCake},
        {QStringLiteral("Reminder3.ico"), drawReminder},
        {QStringLiteral("Calendar2.ico"), drawCalendar},
        {QStringLiteral("USB2.ico"), drawStick},
        {QStringLiteral("Logo.ico"), drawLogo},
        {QStringLiteral("copy.ico"), drawCopy},
        {QStringLiteral("MyMail.ico"), drawMail},
        {QStringLiteral("HELP.ICO"), drawHelp},
        {QStringLiteral("WAHELP.ICO"), drawHelp},
        {QStringLiteral("WACANCEL.ICO"), drawRedCross},
        {QStringLiteral("Magnifier"), drawMagnifier},
        {QStringLiteral("RedCross"), drawRedCross},
        {QStringLiteral("Printer.ico"), drawPrinter},
    };
    return table;
}

// A new QPixmap's content is undefined, so it is cleared to transparent first; everything outside
// the drawn shapes stays see-through.
QPixmap drawIcon(Painter paint, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, size);
    return pixmap;
}

// A strip 64 pixels wide running through `stops` from top to bottom, tiled behind a window.
QPixmap gradientStrip(int height, const QGradientStops& stops) {
    // The gradient covers the whole strip, so no fill is needed first. Every row has a single
    // colour, so strips tiled side by side join without a seam.
    QPixmap pixmap(64, height);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 0, height);
    g.setStops(stops);
    p.fillRect(pixmap.rect(), g);
    return pixmap;
}

// A soft blue-grey gradient behind the frame's client area and toolbar.
QPixmap drawBackground() {
    // The brush repeats this 512-pixel strip across and down the window.
    return gradientStrip(512, {{0, QColor(214, 226, 240)}, {1, QColor(168, 188, 214)}});
}

// The small viewers' background: a pale grey-green gradient.
QPixmap drawViewerBackground() {
    return gradientStrip(512, {{0, QColor(236, 242, 236)}, {1, QColor(206, 218, 208)}});
}

// The entry forms' background: a pale blue-grey gradient, light at the top and bottom,
// darker between: tiled down a tall window it shows no seam.
QPixmap drawFormBackground() {
    // The first and last stops are the same colour, so the bottom row of one tile matches the top
    // row of the next.
    return gradientStrip(
        1024,
        {{0, QColor(238, 242, 248)}, {0.5, QColor(212, 222, 236)}, {1, QColor(238, 242, 248)}});
}

// The About window's background: a warm gradient with a faint cake.
QPixmap drawSplash() {
    // The fill comes before the opacity and translation, so only the cake is faint. At 128 px, u =
    // 4, and the translation puts the cake's grid origin at (280, 100). The cake then spans x 296
    // to 392 and y 106 to 212, inside the 420 by 260 picture.
    QPixmap pixmap(420, 260);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 420, 260);
    g.setColorAt(0, QColor(255, 248, 230));
    g.setColorAt(1, QColor(250, 220, 200));
    p.fillRect(pixmap.rect(), g);
    p.setOpacity(0.15);
    p.translate(280, 100);
    p.setRenderHint(QPainter::Antialiasing);
    drawCake(p, 128);
    return pixmap;
}

}  // namespace

QIcon artworkIcon(const QString& name) {
    // Results are kept for every name asked for, unknown names included (as an empty icon), so
    // each name is drawn only once. Entries are never removed.
    static QHash<QString, QIcon> cache;
    if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
    QIcon icon;
    // value() gives a null function pointer for a name not in the table; the test fails and the
    // icon stays empty.
    if (const Painter paint = icons().value(name)) {
        // Five rendered sizes let QIcon choose the closest one for each display size instead of
        // scaling a single pixmap.
        for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(drawIcon(paint, size));
    }
    cache.insert(name, icon);
    return icon;
}

QPixmap artworkPicture(const QString& name) {
    // The background and About names are checked before the icon table. Any table name gives its
    // icon drawn at 32 px; any other name gives a null QPixmap.
    if (name == QLatin1String("MainBG.bmp")) return drawBackground();
    if (name == QLatin1String("Splash.GIF")) return drawSplash();
    if (name == QLatin1String("WinBG3.bmp")) return drawFormBackground();
    if (name == QLatin1String("WinBG2.bmp")) return drawViewerBackground();
    if (const Painter paint = icons().value(name)) return drawIcon(paint, 32);
    return {};
}

}  // namespace ntx

namespace ntx {

void useArtworkForNamedPictures() {
    // Hands both lookups to setPictureSource: one for icons, one for plain pictures.
    setPictureSource({&artworkIcon, &artworkPicture});
}

void setBackgroundPicture(QWidget* window, const QString& name) {
    // Without autoFillBackground the widget would not paint its Window brush itself. The pixmap
    // brush then tiles from the widget's top-left corner.
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setBrush(QPalette::Window, QBrush(artworkPicture(name)));
    window->setPalette(palette);
}

}  // namespace ntx
