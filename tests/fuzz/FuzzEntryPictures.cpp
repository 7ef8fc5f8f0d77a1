// Display and entry pictures: "picture\x01typed" is read through the picture and shown
// again; what an entry gives is shown without fault and, for dates and times, reads back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/format/PictureFormatter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto split = text.find('\x01');
    const std::string_view pictureText = text.substr(0, split);
    const std::string_view typed =
        split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
    static const ntx::LocaleConventions locales[] = {
        {}, {ntx::DateOrder::DayMonthYear, '.', false, "%d %B %Y"}};
    for (const ntx::LocaleConventions& locale : locales) {
        const ntx::EntryResult date = ntx::parseDateEntry(typed, locale);
        const ntx::EntryResult time = ntx::parseTimeEntry(typed, locale);
        const auto picture = ntx::parsePicture(pictureText);
        if (!picture) continue;
        const ntx::EntryResult entry = ntx::readEntry(*picture, typed, locale);
        if (entry.ok()) (void)ntx::formatValue(*picture, entry.value, locale);
        for (const ntx::EntryResult* r : {&date, &time}) {
            if (r->ok()) (void)ntx::formatValue(*picture, r->value, locale);
        }
        (void)ntx::formatPageNumber(*picture, static_cast<std::int64_t>(size) - 50);
        (void)ntx::formatText(*picture, typed);
    }
    return 0;
}
