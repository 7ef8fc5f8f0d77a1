#pragma once
// The settings of the birthday notifications: how many days ahead they look, the time of day
// of the daily one, and "Remind me when Natalix is not running", which installs the autostart
// entry that sends one at log-in (and removes it when unticked). Saved in the settings file
// under "Reminders" when the user presses OK.

#include <functional>

#include "data/AppContext.h"
#include "platform/qt/CalledDialog.h"

class QCheckBox;
class QSpinBox;
class QTimeEdit;

namespace ntx {

class Win_ReminderSettings : public CalledDialog {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_ReminderSettings";
    // Called on `thread` over `owner`; `done` is called when the window has closed.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    std::function<void()> done);

  private:
    Win_ReminderSettings(AppContext& app, ThreadContext& thread, QWidget* owner,
                         std::function<void()> done);
    void build();
    void save();

    AppContext& app_;
    QSpinBox* days_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QCheckBox* whenClosed_ = nullptr;
};

}  // namespace ntx
