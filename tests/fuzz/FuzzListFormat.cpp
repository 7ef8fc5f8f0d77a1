// The list column format as read back from the settings file: what parses is written back
// so that it parses again to the same columns, whatever widths the list gives them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/settings/ListFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto columns = ntx::parseListFormat(text);
    if (!columns) return 0;
    for (std::size_t round = 0; round < 2; ++round) {
        const auto again = ntx::parseListFormat(ntx::writeListFormat(*columns));
        if (!again || again->size() != columns->size()) std::abort();
        for (std::size_t i = 0; i < columns->size(); ++i) {
            const auto& a = (*columns)[i];
            const auto& b = (*again)[i];
            if (b.width < 0 || b.width > ntx::kLargestColumnWidth) std::abort();
            if (round == 0 && b.width != a.width) std::abort();
            if (a.dataIndent != b.dataIndent || a.headingIndent != b.headingIndent ||
                a.heading != b.heading || a.picture != b.picture || a.rest != b.rest) {
                std::abort();
            }
        }
        // The list may set any width; the written format still parses.
        for (std::size_t i = 0; i < columns->size(); ++i) {
            const std::uint8_t byte = data[i % size];
            (*columns)[i].width = (byte & 1) ? -static_cast<int>(byte) << 20 : byte << 24;
        }
    }
    return 0;
}
