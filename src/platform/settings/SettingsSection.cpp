/*
 * Reads typed values from one section through the store's fetchValue, which gives nothing for a
 * missing key or a store that is not open. Every typed reader treats that the same as a value it
 * cannot read, so both end in the caller's fallback.
 */
#include "platform/settings/SettingsSection.h"

#include <charconv>

#include "platform/format/Text.h"

namespace ntx {

SettingsSection::SettingsSection(const SettingsStore& settings, std::string_view section)
    : settings_(settings), section_(section) {}

bool SettingsSection::has(std::string_view key) const {
    return settings_.fetchValue(section_, key).has_value();
}

std::string SettingsSection::text(std::string_view key, std::string_view fallback) const {
    auto value = settings_.fetchValue(section_, key);
    return value ? std::move(*value) : std::string(fallback);
}

std::optional<int> SettingsSection::integer(std::string_view key) const {
    const auto value = settings_.fetchValue(section_, key);
    return value ? wholeNumber(*value) : std::nullopt;
}

int SettingsSection::integer(std::string_view key, int fallback) const {
    return integer(key).value_or(fallback);
}

int SettingsSection::integer(std::string_view key, int fallback, int least, int most) const {
    const auto n = integer(key);
    // With 0..100 as the range, "150" and "abc" both give `fallback`.
    return n && *n >= least && *n <= most ? *n : fallback;
}

std::optional<bool> SettingsSection::flag(std::string_view key) const {
    const auto value = settings_.fetchValue(section_, key);
    return value ? yesOrNo(*value) : std::nullopt;
}

bool SettingsSection::flag(std::string_view key, bool fallback) const {
    return flag(key).value_or(fallback);
}

std::optional<int> SettingsSection::wholeNumber(std::string_view text) {
    // from_chars takes a "-" but not a "+"; a "+" followed by another sign is not a number.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    // A lone "+" or an empty value ends here as not a number.
    if (text.empty()) return std::nullopt;
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    // Too many digits give an error, and trailing text such as "100abc" leaves `stop` short of the
    // end. from_chars also reads no leading blank, so " 5" is not a number.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return n;
}

std::optional<bool> SettingsSection::yesOrNo(std::string_view text) {
    // "1" and "0" must match exactly, so "01" or "true" give nothing.
    if (text == "1" || compareNoCase(text, "Yes") == 0) return true;
    if (text == "0" || compareNoCase(text, "No") == 0) return false;
    return std::nullopt;
}

}  // namespace ntx
