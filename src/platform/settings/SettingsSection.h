#pragma once
// Typed reading of one section of the settings file: every reader of "NTX.ini" takes its
// numbers, yes/no switches and text through here, so a value means the same wherever it is
// read.
//
// Numbers are whole numbers in decimal, an optional "+" or "-" and digits only (surrounding
// blanks are never kept by the file); anything else ("100abc", "", "1e3", a number too large
// for an int) is not a number and gives the caller's default. Switches are read as written by
// either spelling the program uses: "Yes" or "No" in any case, or "1" or "0"; anything else
// gives the default.

#include <optional>
#include <string>
#include <string_view>

#include "platform/settings/SettingsStore.h"

namespace ntx {

class SettingsSection {
  public:
    // Reads from `settings`, which must outlive this reader.
    SettingsSection(const SettingsStore& settings, std::string_view section);

    // True when the key is there, whatever its value.
    [[nodiscard]] bool has(std::string_view key) const;

    // The value as it stands; `fallback` when the key is missing.
    [[nodiscard]] std::string text(std::string_view key, std::string_view fallback = {}) const;

    // The whole number under `key`; nothing when it is missing or not a number.
    [[nodiscard]] std::optional<int> integer(std::string_view key) const;
    // The whole number under `key`, or `fallback` when it is missing or not a number.
    [[nodiscard]] int integer(std::string_view key, int fallback) const;
    // The same, also giving `fallback` for a number outside `least`..`most`.
    [[nodiscard]] int integer(std::string_view key, int fallback, int least, int most) const;

    // The switch under `key`; nothing when it is missing or neither spelling of yes or no.
    [[nodiscard]] std::optional<bool> flag(std::string_view key) const;
    [[nodiscard]] bool flag(std::string_view key, bool fallback) const;

    // A whole number in the form the file keeps; nothing for anything else.
    [[nodiscard]] static std::optional<int> wholeNumber(std::string_view text);
    // A switch in either spelling; nothing for anything else.
    [[nodiscard]] static std::optional<bool> yesOrNo(std::string_view text);

  private:
    const SettingsStore& settings_;
    std::string section_;
};

}  // namespace ntx
