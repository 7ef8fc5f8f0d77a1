#pragma once
// The import from the File menu: the file dialog asks for a vCard or CSV file; the file is
// read once without writing anything and a summary says how many people would be added,
// how many are already present and which cards or lines cannot be read, and why; only when
// the user then chooses to import are the people written, all in one transaction. Both
// passes run on a logical thread of the import's own, in slices behind the progress window,
// so the other windows stay in use meanwhile.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "data/AppContext.h"
#include "exchange/Import.h"

namespace ntx {

class ExchangeRun;

class ImportPeople : public QObject {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "ImportPeople";
    // Asks for the file and starts the import, with its windows above `owner` (which owns
    // the import: closing it ends the import, adding nobody); returns at once. `added` is
    // called once people have been added, for the windows that show the file. While an
    // import runs, its progress window is brought forward instead.
    static void run(AppContext& app, QWidget* owner, std::function<void()> added = {});
    ~ImportPeople() override;
    ImportPeople(const ImportPeople&) = delete;
    ImportPeople& operator=(const ImportPeople&) = delete;

  private:
    ImportPeople(AppContext& app, QWidget* owner, std::string file, std::function<void()> added);
    void startPass(ImportMode mode);
    void passEnded(bool stopped);
    void planned(const ImportSummary& plan);
    void written(const ImportSummary& done);
    void end();

    AppContext& app_;
    QPointer<QWidget> owner_;
    std::string file_;
    std::function<void()> added_;
    ThreadContext& thread_;
    ImportMode mode_ = ImportMode::Plan;
    std::unique_ptr<ImportPass> pass_;
    ExchangeRun* run_ = nullptr;
};

// How many problem and notice lines a summary message shows; the rest can be copied.
inline constexpr std::size_t kSummaryLinesShown = 15;

}  // namespace ntx
