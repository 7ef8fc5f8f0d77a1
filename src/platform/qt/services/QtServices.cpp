/*
 * Desktop implementations of the calendar, the file dialogs, the clipboard, the shell and the
 * printer set-up. Each dialog is shown over a parent held in a QPointer, so a destroyed parent
 * leaves the dialog with none. Dates cross between the program's Date and QDate through toQDate
 * and fromQDate, with kNoDate and an invalid QDate standing for each other.
 */
#include "platform/qt/services/QtServices.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ntx {

QDate toQDate(Date d) {
    const YearMonthDay ymd = toYearMonthDay(d);
    // A year of 0 from toYearMonthDay maps to an invalid QDate.
    return ymd.year == 0 ? QDate() : QDate(ymd.year, ymd.month, ymd.day);
}

Date fromQDate(const QDate& d) {
    // composeDate takes the month, the day and the year, in that order.
    return d.isValid() ? composeDate(d.month(), d.day(), d.year()) : kNoDate;
}

std::optional<Date> QtDatePicker::pickDate(const std::string& title, Date start) {
    QDialog dialog(parent_);
    dialog.setWindowTitle(QString::fromStdString(title));
    // Widgets created with the dialog as parent are deleted along with it when pickDate returns.
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setGridVisible(true);
    calendar->setMinimumDate(toQDate(kFirstDate));
    calendar->setMaximumDate(toQDate(kLastDate));
    // The dates offered are bounded by kFirstDate and kLastDate; a start of kNoDate opens on the
    // clock's today.
    calendar->setSelectedDate(toQDate(start != kNoDate ? start : clock_.today()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking a day, or pressing Enter on it, accepts at once, as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return fromQDate(calendar->selectedDate());
}

namespace {

// The folder itself, or the nearest one above it that exists: the dialog takes a path that
// does not exist as a file name and would type it into its name entry.
QString existingFolder(const std::string& folder) {
    QString path = QDir::cleanPath(QString::fromStdString(folder));
    // Walks up one folder at a time: "/a/gone/sub" becomes "/a/gone", then "/a" if that exists.
    // The root's parent is the root itself, which stops the loop, and an empty path is passed on
    // empty.
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).path();
        if (up == path) break;
        path = up;
    }
    return path;
}

}  // namespace

std::optional<std::string> QtFileDialog::openFile(const std::string& title,
                                                  const std::string& folder,
                                                  const std::string& filters) {
    const QString path =
        QFileDialog::getOpenFileName(parent_, QString::fromStdString(title), existingFolder(folder),
                                     QString::fromStdString(filters));
    // An empty path from the dialog means the user cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtFileDialog::saveFile(const std::string& title,
                                                  const std::string& suggested,
                                                  const std::string& filters) {
    // `suggested` is passed on as given, without the walk up to an existing folder.
    const QString path = QFileDialog::getSaveFileName(parent_, QString::fromStdString(title),
                                                      QString::fromStdString(suggested),
                                                      QString::fromStdString(filters));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

void QtClipboard::setText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtClipboard::text() const {
    return QGuiApplication::clipboard()->text().toStdString();
}

bool QtShell::open(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
    // Only web pages and mail links are handed to the desktop; nothing is ever run.
    const QString scheme = url.scheme().toLower();
    // The scheme is lowercased first, so "HTTPS:" passes, while "file:" and a plain path with no
    // scheme are refused.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto")) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QtPrinterSetup::QtPrinterSetup(QWidget* parent)
    : parent_(parent), printer_(std::make_unique<QPrinter>()) {}

QtPrinterSetup::~QtPrinterSetup() = default;

void QtPrinterSetup::showPrinterSetup() {
    QPrintDialog dialog(printer_.get(), parent_);
    dialog.setObjectName(QStringLiteral("PrintSetup"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    // Nothing is printed from here: the dialog only chooses.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    // The choices stay in printer_, which printer() hands to later reports.
    dialog.exec();
}

bool QtPrinterSetup::confirmPrint(QPrinter& printer, int pageCount) {
    QPrintDialog dialog(&printer, parent_);
    dialog.setObjectName(QStringLiteral("Print"));
    // The page range offered runs from 1 to pageCount, and the choices are written into `printer`.
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace ntx
