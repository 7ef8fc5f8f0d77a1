#pragma once
// Win_BackupData: copies the program's files into the folder "BirthBup" of a drive the user
// picks. Called on the frame's thread, one window at a time; a second start brings the
// open one forward.
//
// The files are copied in short slices from the event loop (TimedSlices): every window keeps
// painting and answering while a slow drive takes its time. Start, Close and Help are off
// while a backup copies; a window closed or destroyed then stops the copy, whose temporary
// file goes and whose earlier copy stays as it was.

#include <QPointer>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

#include "data/AppContext.h"
#include "platform/qt/CalledDialog.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ntx {

class FileCopy;
class TimedSlices;

class Win_BackupData : public CalledDialog {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_BackupData";
    // Opens the window above `owner` (the frame), or brings the open one forward.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    std::function<void()> done);
    // A slice copies steps of kStepBytes, at most kStepsPerSlice of them, and ends sooner
    // when its time is up: a file larger than kStepBytes * kStepsPerSlice always takes more
    // than one slice.
    static constexpr std::size_t kStepBytes = std::size_t{1} << 20;
    static constexpr int kStepsPerSlice = 4;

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
    // Copies on from where the last slice stopped until `deadline`; false when the backup
    // has ended (all copied, or a copy failed).
    bool copySlice(std::chrono::steady_clock::time_point deadline);
    void showProgress(int value);
    void backupEnded();
    void stopCopying();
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
    // The backup under way: where it goes, the next file and the one being copied.
    std::filesystem::path backupDestination_;
    std::size_t nextItem_ = 0;
    std::unique_ptr<FileCopy> copy_;
    bool copyFailed_ = false;
    std::unique_ptr<TimedSlices> slices_;
};

}  // namespace ntx
