#pragma once
// The export dialog: the format (vCard 4.0, vCard 3.0, iCalendar, CSV), which people (all,
// or those of the birthday list's current tab while the list is open), for a calendar the
// reminders and an alarm some days before each birthday, and the file, chosen through the
// file dialog. OK writes the file in slices behind the progress window (the other windows
// stay in use; closing the dialog stops it) and tells what was written.

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/AppContext.h"
#include "exchange/Export.h"
#include "platform/qt/CalledDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ntx {

class ExchangeRun;

// The birthday list's current tab: its number (birthdayTabPeople) and its text.
struct ListTab {
    int index = 0;
    QString text;
};

class ExportPeople : public CalledDialog {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "ExportPeople";
    // Opens the dialog above `owner` on `thread`, not modal, or brings the open one forward.
    // `tab` is the birthday list's tab while the list is open.
    static ExportPeople* run(AppContext& app, ThreadContext& thread, QWidget* owner,
                             std::optional<ListTab> tab, std::function<void()> done = {});

  private:
    ExportPeople(AppContext& app, ThreadContext& thread, QWidget* owner, std::optional<ListTab> tab,
                 std::function<void()> done);
    void build();
    void chooseFile();
    void formatChanged();
    void exportNow();
    void exportEnded(bool stopped);
    void stopExport();
    void ending() override;
    [[nodiscard]] ExchangeFormat format() const;

    AppContext& app_;
    ThreadContext& thread_;
    std::optional<ListTab> tab_;
    QComboBox* format_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* tabPeople_ = nullptr;
    QCheckBox* reminders_ = nullptr;
    QCheckBox* alarm_ = nullptr;
    QSpinBox* alarmDays_ = nullptr;
    QLineEdit* file_ = nullptr;
    std::string confirmedFile_;  // the file dialog's last answer, replacing it agreed there
    // The export running, in slices behind the progress window; the dialog waits, disabled.
    std::unique_ptr<ExportPass> pass_;
    ExportRequest pending_;
    ExchangeRun* run_ = nullptr;
};

}  // namespace ntx
