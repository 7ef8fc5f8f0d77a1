#pragma once
// Changes to one section of the settings file, gathered and then written together: the file
// is written once for all of them, however many keys change.
//
//   SectionChanges(kSection).text("URL", url).flag("Calendar", on, FlagSpelling::OneZero)
//       .apply(settings);

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/settings/SettingsStore.h"

namespace ntx {

// How a switch is written. Each key keeps the spelling it has always been written with, so a
// file stays as an earlier version of the program would have left it; SettingsSection reads
// both.
enum class FlagSpelling {
    YesNo,    // "Yes" / "No"
    OneZero,  // "1" / "0"
};

class SectionChanges {
  public:
    explicit SectionChanges(std::string_view section);

    SectionChanges& text(std::string_view key, std::string_view value);
    SectionChanges& integer(std::string_view key, int value);
    SectionChanges& flag(std::string_view key, bool value, FlagSpelling spelling);
    SectionChanges& remove(std::string_view key);

    // Makes all the changes and writes the file once (see SettingsStore::apply: a value the
    // file cannot hold is skipped and makes the result a failure, the others are still made).
    Status apply(SettingsStore& settings) const;

  private:
    std::string section_;
    std::vector<SettingChange> changes_;
};

}  // namespace ntx
