/*
 * Lets the user pick the month for the selected-month reports and writes it to app.shared.rptMonth
 * as soon as a radio button is clicked. run first replaces a month outside 1 to 12 with today's,
 * then hands a new dialog to showCalledWindow. The constructor sets the window's look, lays out
 * the controls in dialog units through build, and fixes the window's size before openCalled.
 */
#include "reports/Win_SelectMonth.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "data/Globals.h"
#include "platform/format/Dates.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/DialogUnits.h"

namespace ntx {
namespace {

// Radio captions in month order, index 0 for January; each begins with a space as it is shown.
constexpr std::array<const char*, 12> kMonths{" January",   " February", " March",    " April",
                                              " May",       " June",     " July",     " August",
                                              " September", " October",  " November", " December"};

// Dialog units are converted through the dialog's font, so positions and sizes scale with it.
void place(QWidget* control, const DialogUnits& du, QRect units) {
    control->setGeometry(QRect(du.toPixels(units.topLeft()), du.toPixels(units.size())));
}

}  // namespace

void Win_SelectMonth::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                          std::function<void()> done) {
    // A blank month becomes today's, so the first run offers the current month.
    if (app.shared.rptMonth < 1 || app.shared.rptMonth > 12)
        app.shared.rptMonth = toYearMonthDay(app.ui.clock.today()).month;
    showCalledWindow(new Win_SelectMonth(app, thread, owner, std::move(done)));
}

Win_SelectMonth::Win_SelectMonth(AppContext& app, ThreadContext& thread, QWidget* owner,
                                 std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)), app_(app) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setWindowIcon(artworkIcon(QStringLiteral("Calendar2.ico")));
    setWindowTitle(QStringLiteral("Report for a selected Month Only..."));
    build();
    // The size is in dialog units measured with the font set above, so setFont must come before
    // both build and this line.
    setFixedSize(DialogUnits(font()).toPixels(QSize(179, 122)));
    openCalled(kProcedure);
}

void Win_SelectMonth::build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(artworkPicture(QStringLiteral("WinBG2.bmp"))));
    setPalette(palette);
    const DialogUnits du(font());

    auto* group = new QGroupBox(QStringLiteral(" Select the Month to report"), this);
    group->setObjectName(QStringLiteral("GLO:RPTMONTH"));
    place(group, du, {8, 8, 164, 86});
    auto* months = new QButtonGroup(this);
    // Read after run has normalised the month, so it is always from 1 to 12 and one radio starts
    // checked.
    const int chosen = app_.shared.rptMonth;
    constexpr std::array kColumns{15, 68, 115};
    for (int m = 1; m <= 12; ++m) {
        auto* radio = new QRadioButton(QString::fromLatin1(kMonths[m - 1]), this);
        radio->setObjectName(QStringLiteral("GLO:RPTMONTH:RADIO%1").arg(m));
        // Twelve buttons in three columns of four: month 6 gives column index 5 / 4 = 1, so x 68,
        // and row 5 % 4 = 1, so y 25 + 14 = 39.
        const int column = kColumns[static_cast<std::size_t>((m - 1) / 4)];
        place(radio, du, {column, 25 + ((m - 1) % 4) * 14, 52, 10});
        radio->setChecked(m == chosen);
        // The button id is the month number, so idClicked delivers the month directly.
        months->addButton(radio, m);
    }
    // Choosing a month stores it at once.
    connect(months, &QButtonGroup::idClicked, this,
            [this](int month) { app_.shared.rptMonth = month; });

    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    print->setObjectName(QStringLiteral("OK"));
    print->setToolTip(QStringLiteral("Accept operation"));
    // Print is the default button. Cancel and Help turn off autoDefault, so Enter still goes to
    // Print when either has focus.
    print->setDefault(true);
    place(print, du, {70, 100, 45, 15});
    connect(print, &QPushButton::clicked, this, &QDialog::accept);

    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CANCEL"));
    cancel->setToolTip(QStringLiteral("Cancel Operation"));
    cancel->setAutoDefault(false);
    place(cancel, du, {126, 100, 45, 15});
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HELP"));
    help->setIcon(artworkIcon(QStringLiteral("WAHELP.ICO")));
    help->setToolTip(QStringLiteral("See Help Window"));
    help->setAutoDefault(false);
    place(help, du, {8, 101, 49, 14});
    connect(help, &QPushButton::clicked, this, [this] { app_.ui.help.showTopic(kProcedure); });
    // Focus starts on the checked month; button() gives null for an id with no button, which the
    // test covers.
    if (QAbstractButton* current = months->button(chosen)) current->setFocus();
}

}  // namespace ntx
