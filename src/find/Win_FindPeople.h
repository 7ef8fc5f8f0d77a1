#pragma once
// Finding people: a text box that finds, as the user types, everyone whose names, e-mail
// addresses or phone numbers contain the text (case and accents ignored, the digits of a
// phone number whatever the spacing), in name order. Enter or a double-click opens the
// person's form. Only one is open at a time; it follows changes to the Birthday file.
//
// The window reads the Birthday file in slices of the event loop (PeopleReading), so it takes
// input while a large file is read: the first part is read at once (so a small file is there
// when the window shows); until the rest is read it says "Reading the people...", and it shows
// what the text finds as soon as the reading ends. After a change to the file the people read
// before go on answering until the new reading ends.

#include <QDateTime>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "data/AppContext.h"
#include "find/PeopleReading.h"
#include "find/PeopleSearch.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/ProcedureWindow.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace ntx {
class TimedSlices;
}

namespace ntx {

class Win_FindPeople : public QWidget {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_FindPeople";
    // The most people listed at once; the count tells how many the text finds in all.
    static constexpr std::size_t kMostShown = 500;

    // Opens the window as a child window of the frame on a thread of its own, or brings the
    // open one forward with its text selected.
    static Win_FindPeople* start(AppContext& app, QMdiArea* area);

    Win_FindPeople(AppContext& app, ThreadContext& thread);
    ~Win_FindPeople() override;

    // Shows the people the text box's text finds among those read; while the file is read
    // for the first time, says so instead.
    void search();
    // Whether the file is being read (first or again).
    [[nodiscard]] bool isReading() const { return reading_ != nullptr; }
    // How long one slice of a reading may run before the window takes events again (30 ms;
    // at least one part of the file is read per slice, so 0 reads one part per slice).
    void setReadingSlice(std::chrono::milliseconds budget) { slice_ = budget; }
    // Opens the highlighted person's form.
    void openPerson();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    // Starts reading the file anew when it was written since the last reading began.
    void followFile();
    void startReading();
    // Reads on until `deadline` (at least one part): whether more remains.
    bool readPart(std::chrono::steady_clock::time_point deadline);
    void readingEnded();
    [[nodiscard]] QDateTime fileWritten() const;

    AppContext& app_;
    ThreadContext& thread_;
    ProcedureWindow procedure_;
    CallerBlock caller_{this, nullptr};
    QLineEdit* text_ = nullptr;
    QTableWidget* found_ = nullptr;
    QLabel* count_ = nullptr;
    QTimer watch_;
    QDateTime read_;
    PeopleIndex index_;
    bool readOnce_ = false;  // index_ holds a whole reading of the file
    std::unique_ptr<PeopleReading> reading_;
    TimedSlices* slices_ = nullptr;
    std::chrono::milliseconds slice_{30};
    std::vector<std::size_t> shown_;
};

}  // namespace ntx
