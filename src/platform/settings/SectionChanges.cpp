/*
 * Collects key changes for one section as SettingChange records, each carrying its own copy of the
 * section name. It hands them to SettingsStore::apply in a single call, so the file is written
 * once.
 */
#include "platform/settings/SectionChanges.h"

namespace ntx {

SectionChanges::SectionChanges(std::string_view section) : section_(section) {}

SectionChanges& SectionChanges::text(std::string_view key, std::string_view value) {
    changes_.push_back({section_, std::string(key), std::string(value)});
    return *this;
}

SectionChanges& SectionChanges::integer(std::string_view key, int value) {
    // Written in decimal, for example -5 as "-5", which SettingsSection::wholeNumber reads back.
    return text(key, std::to_string(value));
}

SectionChanges& SectionChanges::flag(std::string_view key, bool value, FlagSpelling spelling) {
    if (spelling == FlagSpelling::YesNo) return text(key, value ? "Yes" : "No");
    return text(key, value ? "1" : "0");
}

SectionChanges& SectionChanges::remove(std::string_view key) {
    changes_.push_back({section_, std::string(key), std::nullopt});
    return *this;
}

Status SectionChanges::apply(SettingsStore& settings) const {
    return settings.apply(changes_);
}

}  // namespace ntx
