/*
 * Builds and runs the export dialog. run() keeps a single dialog open, build() lays out its
 * controls, and formatChanged() keeps the calendar choices and the file's extension in step with
 * the chosen format. exportNow() turns the controls into an ExportRequest and asks before
 * replacing a file that the file dialog has not already confirmed. It then hands an ExportPass to
 * an ExchangeRun, which calls step() in slices while the dialog stays disabled. exportEnded()
 * finishes the pass and shows the report; on success it also saves the file's folder and closes
 * the dialog.
 */
#include "exchange/ExportPeople.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <ctime>
#include <filesystem>

#include "exchange/ExchangeRun.h"
#include "platform/qt/CalledWindow.h"
#include "platform/settings/SectionChanges.h"
#include "platform/settings/SettingsSection.h"

namespace ntx {
namespace {

// A QPointer turns null when the dialog is deleted, so run() makes a new dialog only once the old
// one is gone; while it lives, a second call just brings it forward.
QPointer<ExportPeople> theDialog;

// The combo box gets its items in this order, so an item's index in the box is its index here,
// which format() relies on.
constexpr std::pair<ExchangeFormat, const char*> kFormats[] = {
    {ExchangeFormat::VCard4, "vCard 4.0 (address books)"},
    {ExchangeFormat::VCard3, "vCard 3.0 (older address books)"},
    {ExchangeFormat::ICalendar, "iCalendar (calendars)"},
    {ExchangeFormat::Csv, "CSV (spreadsheets)"},
};

// The folder of the last file written, kept in the dialog's own section of the settings
// file; nothing when none was kept or the folder is gone.
constexpr std::string_view kSection = ExportPeople::kProcedure;
constexpr std::string_view kFolderKey = "Folder";

// A failing is_directory sets ec and answers false, so an unreadable folder counts as gone just
// like a deleted one, and formatChanged() then falls back to the program's folder.
std::optional<std::filesystem::path> lastExportFolder(const SettingsStore& settings) {
    const std::string saved = SettingsSection(settings, kSection).text(kFolderKey);
    std::error_code ec;
    if (saved.empty() || !std::filesystem::is_directory(saved, ec)) return std::nullopt;
    return std::filesystem::path(saved);
}

void rememberExportFolder(SettingsStore& settings, const std::filesystem::path& file) {
    std::error_code ec;
    // absolute() first resolves a relative name such as "out.vcf" against the current folder, so
    // the folder saved still means the same place later; if it fails, nothing is saved.
    const std::filesystem::path folder = std::filesystem::absolute(file, ec).parent_path();
    // Unsaved, the next export opens in the folder the program starts in.
    if (!ec) (void)SectionChanges(kSection).text(kFolderKey, folder.string()).apply(settings);
}

// Returns the same pointer, so a widget can be created and named in one expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

ExportPeople* ExportPeople::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                                std::optional<ListTab> tab, std::function<void()> done) {
    if (theDialog) {
        bringToFront(theDialog);
        return theDialog;
    }
    theDialog = new ExportPeople(app, thread, owner, std::move(tab), std::move(done));
    showCalledWindow(theDialog);
    return theDialog;
}

ExportPeople::ExportPeople(AppContext& app, ThreadContext& thread, QWidget* owner,
                           std::optional<ListTab> tab, std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)),
      app_(app),
      thread_(thread),
      tab_(std::move(tab)) {
    setWindowTitle(QStringLiteral("Export"));
    build();
    // Run once after build(), so that the enabled states and the file name match the first format
    // before the dialog is shown.
    formatChanged();
    openCalled("Exchange");
}

void ExportPeople::build() {
    format_ = named(new QComboBox(this), "FORMAT");
    for (const auto& [f, text] : kFormats) format_->addItem(QString::fromLatin1(text));
    all_ = named(new QRadioButton(QStringLiteral("&All people"), this), "ALLPEOPLE");
    const QString tabText =
        tab_ ? QStringLiteral("The people of the birthday list's tab \"%1\"")
                   .arg(tab_->text.trimmed())
             : QStringLiteral("The people of the birthday list's tab (not open)");
    tabPeople_ = named(new QRadioButton(tabText, this), "TABPEOPLE");
    // Without an open list there is no tab to export, so only "All people" can be chosen, and it
    // starts checked.
    tabPeople_->setEnabled(tab_.has_value());
    all_->setChecked(true);
    reminders_ = named(new QCheckBox(QStringLiteral("With the &reminders"), this), "WITHREMINDERS");
    reminders_->setChecked(true);
    alarm_ = named(new QCheckBox(QStringLiteral("A&larm, days before:"), this), "ALARM");
    alarmDays_ = named(new QSpinBox(this), "ALARMDAYS");
    alarmDays_->setRange(0, 60);
    alarmDays_->setValue(1);
    // The box's caption names the number beside it.
    alarmDays_->setAccessibleName(QStringLiteral("Alarm, days before"));
    file_ = named(new QLineEdit(this), "FILE");
    auto* browse = named(new QPushButton(QStringLiteral("..."), this), "BROWSE");
    browse->setAutoDefault(false);
    // The browse button is kept narrow: at most four times the width of its own "...".
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    named(buttons->button(QDialogButtonBox::Ok), "OK");
    named(buttons->button(QDialogButtonBox::Cancel), "CANCEL");

    auto* alarmRow = new QHBoxLayout;
    alarmRow->addWidget(alarm_);
    alarmRow->addWidget(alarmDays_);
    alarmRow->addStretch();
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Format:"), format_);
    form->addRow(QStringLiteral("People:"), all_);
    form->addRow(QString(), tabPeople_);
    form->addRow(QStringLiteral("Calendar:"), reminders_);
    form->addRow(QString(), alarmRow);
    // A label of a row of controls gets its entry as buddy itself, for its "&" key.
    auto* fileLabel = new QLabel(QStringLiteral("F&ile:"), this);
    fileLabel->setBuddy(file_);
    form->addRow(fileLabel, fileRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(format_, &QComboBox::currentIndexChanged, this, &ExportPeople::formatChanged);
    // Toggling the alarm enables its day count; formatChanged() sets the same state again whenever
    // the format changes.
    connect(alarm_, &QCheckBox::toggled, alarmDays_, &QSpinBox::setEnabled);
    connect(browse, &QPushButton::clicked, this, &ExportPeople::chooseFile);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportPeople::exportNow);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

ExchangeFormat ExportPeople::format() const {
    // currentIndex() is -1 when the box has no current item; clamping to 0 picks vCard 4.0 instead
    // of reading before the array.
    return kFormats[std::max(0, format_->currentIndex())].first;
}

// The calendar choices count for iCalendar only; the file name follows the format.
void ExportPeople::formatChanged() {
    const bool calendar = format() == ExchangeFormat::ICalendar;
    reminders_->setEnabled(calendar);
    alarm_->setEnabled(calendar);
    alarmDays_->setEnabled(calendar && alarm_->isChecked());
    QString name = file_->text();
    // An empty field gets the base name "Natalix" in the last export folder, or in the program's
    // folder when none was kept.
    if (name.isEmpty())
        name = QString::fromStdString(
            (lastExportFolder(app_.settings).value_or(app_.folder) / "Natalix").string());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only a dot after the last '/' is an extension. "/x/Natalix.vcf" has its dot at 10 and its
    // slash at 2, so it is cut to "/x/Natalix". In "/home/a.b/Natalix" the dot at 7 lies before
    // the slash at 9, so nothing is cut. A name with no '/' gives -1, so any dot in it counts.
    if (dot > name.lastIndexOf(QLatin1Char('/'))) name.truncate(dot);
    file_->setText(name + QString::fromStdString(formatExtension(format())));
}

void ExportPeople::chooseFile() {
    const auto chosen =
        app_.ui.files.saveFile("Export", file_->text().toStdString(), formatFilter(format()));
    // With no answer from the file dialog, the field and the confirmed name stay as they were.
    if (!chosen) return;
    // The file dialog has asked before replacing the file it gave.
    file_->setText(QString::fromStdString(*chosen));
    // Remembered so that exportNow() does not ask a second time about replacing this same file.
    confirmedFile_ = *chosen;
}

void ExportPeople::exportNow() {
    ExportRequest request;
    request.format = format();
    request.file = file_->text().trimmed().toStdString();
    request.people =
        tabPeople_->isChecked() && tab_ ? birthdayTabPeople(tab_->index) : birthdayTabPeople(0);
    request.withReminders = reminders_->isChecked();
    // -1 is the request's "no alarm"; otherwise 0 to 60 days, the spin box's range.
    request.alarmDaysBefore = alarm_->isChecked() ? alarmDays_->value() : -1;
    request.stamp = std::time(nullptr);
    if (request.file.empty()) {
        app_.ui.messages.show(
            {"Please note...", "Please choose the file to write.", MessageIcon::Exclamation});
        return;
    }
    std::error_code ec;
    // Only a name other than the one the file dialog confirmed is asked about. If the existence
    // check itself fails, exists() answers false and no question is asked.
    if (request.file.string() != confirmedFile_ && std::filesystem::exists(request.file, ec)) {
        const int answer = app_.ui.messages.show(
            {"Please confirm...",
             "The file " + request.file.string() + " already exists.||Do you want to replace it?",
             MessageIcon::Question, "&Yes|&No", 2});
        // Any answer other than 1, the first button "Yes", keeps the file and returns to the name
        // field.
        if (answer != 1) {
            file_->setFocus();
            return;
        }
    }
    // The pass gets the thread's Birthday and reminder file managers and opens them itself at its
    // first step.
    pass_ = std::make_unique<ExportPass>(thread_.files().birthdays(), thread_.files().reminders(),
                                         request);
    // Kept for exportEnded(), which needs the request for the report and for saving the folder
    // after the pass is gone.
    pending_ = request;
    // The dialog waits, disabled; the progress window stands above the dialog's owner, so
    // that its Cancel stays in use.
    setEnabled(false);
    const QString name = QString::fromStdString(request.file.filename().string());
    run_ = new ExchangeRun(app_, kProcedure, QStringLiteral("Export"),
                           QStringLiteral("Writing %1").arg(name), parentWidget(), this);
    connect(run_, &ExchangeRun::ended, this, &ExportPeople::exportEnded);
    run_->start([this](auto deadline) { return pass_->step(deadline); },
                [this] { return pass_->fraction(); });
}

void ExportPeople::exportEnded(bool stopped) {
    // finish() must come before stopExport(): it is what gives the finished file its name, while
    // resetting the pass first would drop it unfinished and leave no file.
    const ExportSummary summary = pass_->finish(stopped);
    stopExport();
    setEnabled(true);
    // After a failure the dialog stays open and enabled, so the user can change the choices and
    // try again.
    if (!summary.outcome) {
        app_.ui.messages.show(
            {"Export...", exportReport(summary, pending_), MessageIcon::Exclamation});
        return;
    }
    // The folder is saved only when the export succeeded.
    rememberExportFolder(app_.settings, pending_.file);
    app_.ui.messages.show(
        {"Export complete...", exportReport(summary, pending_), MessageIcon::Information});
    accept();
}

void ExportPeople::stopExport() {
    pass_.reset();  // a pass not finished leaves no file
    // deleteLater() rather than delete, because exportEnded() runs from run_'s own ended signal.
    if (run_ != nullptr) run_->deleteLater();
    run_ = nullptr;
}

// Closed while the export runs: it stops and leaves no file.
void ExportPeople::ending() {
    stopExport();
}

}  // namespace ntx
