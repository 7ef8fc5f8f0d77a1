#pragma once
// Reading the Birthday file into a PeopleIndex a part at a time, so that a window can spread
// the reading of a large file over short slices of the event loop and stay responsive.
//
// Each part is a short query that goes on from the last person read in name order, so no
// read lock is held between parts and other windows and programs can write meanwhile. A
// person written during the reading may then be missed or read twice; whoever reads watches
// the file and reads it again when it was written since the reading began.

#include <chrono>
#include <cstddef>
#include <optional>

#include "find/PeopleSearch.h"
#include "platform/base/Result.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/KeyQuery.h"

namespace ntx {

class PeopleReading {
  public:
    // How many people one part reads.
    static constexpr std::size_t kPartSize = 250;

    // Reads `people` (this logical thread's manager of the Birthday file), which must outlive
    // the reading; the file stays open from the first part to the end of the reading.
    explicit PeopleReading(FileAccessManager& people);
    ~PeopleReading();
    PeopleReading(const PeopleReading&) = delete;
    PeopleReading& operator=(const PeopleReading&) = delete;

    // Reads parts until the file is read or `deadline` has passed (at least one part a call).
    // True while people remain to be read; a failure (already reported by the file's manager)
    // ends the reading.
    [[nodiscard]] Result<bool> readUntil(std::chrono::steady_clock::time_point deadline);

    // The people read so far, in name order; the reading is then over.
    [[nodiscard]] PeopleIndex take();

  private:
    void finish();

    FileAccessManager& people_;
    PeopleIndex index_;
    std::optional<KeyPosition> after_;
    bool opened_ = false;
    bool done_ = false;
};

}  // namespace ntx
