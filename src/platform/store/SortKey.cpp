#include "platform/store/SortKey.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "platform/format/Text.h"

namespace ntx {
namespace {

struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorClose>;

// One collator per real thread: a collator must not be used by two threads at once.
UCollator* collator() {
    thread_local Collator c = [] {
        UErrorCode status = U_ZERO_ERROR;
        Collator made(ucol_open("", &status));
        if (U_FAILURE(status)) std::abort();  // the root collation is built into the library
        ucol_setStrength(made.get(), UCOL_SECONDARY);
        return made;
    }();
    return c.get();
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Bytes that are not UTF-8 become U+FFFD instead of failing the whole key.
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                         &length, text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                         &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

}  // namespace

std::string sortKey(std::string_view text) {
    const std::u16string u = toUtf16(trimRight(text));
    const auto* chars = reinterpret_cast<const UChar*>(u.data());
    const auto length = static_cast<int32_t>(u.size());
    std::vector<uint8_t> key(u.size() * 4 + 16);
    int32_t needed =
        ucol_getSortKey(collator(), chars, length, key.data(), static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(needed));
        needed = ucol_getSortKey(collator(), chars, length, key.data(), needed);
    }
    // The key ends with a zero byte that adds nothing to the order.
    const auto bytes = static_cast<std::size_t>(needed > 0 ? needed - 1 : 0);
    return {reinterpret_cast<const char*>(key.data()), bytes};
}

std::string sortKeyVersion() {
    UVersionInfo v;
    ucol_getVersion(collator(), v);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(v, text);
    return std::string("root/secondary/") + text;
}

}  // namespace ntx
