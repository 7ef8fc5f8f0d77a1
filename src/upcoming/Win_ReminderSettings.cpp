/*
 * A dialog that shows the notification settings read from the settings store. On OK it writes them
 * back and installs or removes the autostart entry to match the tick box. build fills the controls
 * from the stored values, and save reads them back. The window closes only when both steps
 * succeed.
 */
#include "upcoming/Win_ReminderSettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "platform/qt/CalledWindow.h"
#include "upcoming/Autostart.h"
#include "upcoming/ReminderSettings.h"
#include "upcoming/UpcomingBirthdays.h"

namespace ntx {

void Win_ReminderSettings::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                               std::function<void()> done) {
    // The constructor builds and opens the dialog; run only creates it and hands it to
    // showCalledWindow.
    showCalledWindow(new Win_ReminderSettings(app, thread, owner, std::move(done)));
}

Win_ReminderSettings::Win_ReminderSettings(AppContext& app, ThreadContext& thread, QWidget* owner,
                                           std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)), app_(app) {
    setWindowTitle(QStringLiteral("Birthday Notifications"));
    build();
    openCalled("Notifications");
}

void Win_ReminderSettings::build() {
    // Missing or unreadable stored values come back as their defaults, so the controls always
    // start with a usable value.
    const ReminderSettings now = ReminderSettings::read(app_.settings);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    days_ = new QSpinBox(this);
    days_->setObjectName(QStringLiteral("LOC:NOTIFYDAYS"));
    // The spin box clamps the value, so save never writes a day count outside 0 to kMostDaysAhead.
    days_->setRange(0, kMostDaysAhead);
    days_->setValue(now.days);
    form->addRow(QStringLiteral("&Days ahead:"), days_);
    time_ = new QTimeEdit(this);
    time_->setObjectName(QStringLiteral("LOC:NOTIFYTIME"));
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    const HoursMinutes hm = toHoursMinutes(now.timeOfDay);
    time_->setTime(QTime(hm.hours, hm.minutes));
    form->addRow(QStringLiteral("&Time of day:"), time_);
    layout->addLayout(form);
    whenClosed_ = new QCheckBox(QStringLiteral("&Remind me when Natalix is not running"), this);
    whenClosed_->setObjectName(QStringLiteral("LOC:REMINDWHENCLOSED"));
    whenClosed_->setChecked(now.whenClosed);
    layout->addWidget(whenClosed_);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HELP"));
    // Help and Cancel don't take the default, so Enter in the form presses OK.
    help->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CANCEL"));
    cancel->setAutoDefault(false);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] { app_.ui.help.showTopic("Notifications"); });
    connect(ok, &QPushButton::clicked, this, &Win_ReminderSettings::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Win_ReminderSettings::save() {
    ReminderSettings chosen;
    chosen.days = days_->value();
    // Only hours and minutes are kept; any seconds in the time edit are dropped.
    chosen.timeOfDay = composeTime(time_->time().hour(), time_->time().minute());
    chosen.whenClosed = whenClosed_->isChecked();
    Status saved = chosen.write(app_.settings);
    // Autostart changes only after the settings are written, so a failed write leaves the entry as
    // it was; the folder is made absolute so the entry doesn't depend on the working directory at
    // log-in.
    if (saved) {
        const std::filesystem::path program = QCoreApplication::applicationFilePath().toStdString();
        saved = chosen.whenClosed
                    ? installAutostart(program, std::filesystem::absolute(app_.folder))
                    : removeAutostart();
    }
    // On any failure the dialog stays open with the error shown, so the user can try again or
    // cancel.
    if (!saved) {
        app_.ui.messages.show({"Please note...", saved.error(), MessageIcon::Exclamation});
        return;
    }
    accept();
}

}  // namespace ntx
