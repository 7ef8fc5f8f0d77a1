#pragma once
// Win_BackupData: copies the program's files into the folder "BirthBup" of a drive the user
// picks. Called on the frame's thread, one window at a time; a second start brings the
// open one forward.

#include <QPointer>
#include <functional>

#include "data/AppContext.h"
#include "platform/qt/CalledDialog.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ntx {

class Win_BackupData : public CalledDialog {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_BackupData";
    // Opens the window above `owner` (the frame), or brings the open one forward.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    std::function<void()> done);

    ~Win_BackupData() override;
    Win_BackupData(const Win_BackupData&) = delete;
    Win_BackupData& operator=(const Win_BackupData&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ending() override;

  private:
    Win_BackupData(AppContext& app, ThreadContext& thread, QWidget* owner,
                   std::function<void()> done);
    void build();
    QPushButton* button(const char* name, const QString& text, const QString& tip, QRect units);
    void pickDrive(char letter);
    void checkDestination();
    void startPressed();
    void startBackup();
    void copyFailed();
    void setBusy(bool busy);

    AppContext& app_;
    ThreadContext& thread_;
    QLineEdit* driveLetter_ = nullptr;
    QLabel* destination_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* close_ = nullptr;
    bool cWarned_ = false;
    bool backupDone_ = false;
    bool destinationSet_ = false;  // the destination check passed for the letter shown
    bool checkedOnFocus_ = false;  // the check ran as the focus came to Start Backup
    bool ownsSingleWindow_ = false;
    char letter_ = 0;
};

}  // namespace ntx
