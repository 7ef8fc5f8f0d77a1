/*
 * Builds search keys by decoding UTF-8 one character at a time and appending that character's
 * non-zero primary collation weights. The weights come from a per-thread Weights object that holds
 * a root collator at primary strength. Each character's weights are computed once and cached: code
 * points below 0x800 go in a fixed table, the others in a hash map.
 */
#include "platform/store/SearchKey.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace ntx {
namespace {

struct CollatorClose {
    void operator()(UCollator* c) const { ucol_close(c); }
};
struct ElementsClose {
    void operator()(UCollationElements* e) const { ucol_closeElements(e); }
};

// The primary weights of single characters, worked out once per character and real thread
// (a collator must not be used by two threads at once).
class Weights {
  public:
    Weights() {
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(ucol_open("", &status));
        if (U_FAILURE(status)) std::abort();  // the root collation is built into the library
        ucol_setStrength(collator_.get(), UCOL_PRIMARY);
    }

    const std::u16string& of(UChar32 c) {
        if (c >= 0 && c < static_cast<UChar32>(small_.size())) {
            auto& slot = small_[static_cast<std::size_t>(c)];
            // A separate known flag is needed because an empty result is a valid answer for
            // characters that have no primary weight.
            if (!slot.known) {
                slot.weights = compute(c);
                slot.known = true;
            }
            return slot.weights;
        }
        auto it = large_.find(c);
        if (it == large_.end()) it = large_.emplace(c, compute(c)).first;
        return it->second;
    }

  private:
    struct Slot {
        bool known = false;
        std::u16string weights;
    };

    std::u16string compute(UChar32 c) {
        UChar text[2];
        int32_t length = 0;
        UBool failed = false;
        // A character above U+FFFF takes two UTF-16 units, so the buffer holds two; a value
        // U16_APPEND cannot encode yields no weights.
        U16_APPEND(text, length, 2, c, failed);
        if (failed) return {};
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCollationElements, ElementsClose> elements(
            ucol_openElements(collator_.get(), text, length, &status));
        std::u16string out;
        if (U_FAILURE(status)) return out;
        for (int32_t e = ucol_next(elements.get(), &status);
             U_SUCCESS(status) && e != UCOL_NULLORDER; e = ucol_next(elements.get(), &status)) {
            const auto primary = static_cast<char16_t>(ucol_primaryOrder(e));
            // Elements with a primary weight of 0, such as those of combining accents, are
            // skipped, which keeps 0 out of every key.
            if (primary != 0) out += primary;
        }
        return out;
    }

    std::unique_ptr<UCollator, CollatorClose> collator_;
    std::array<Slot, 0x800> small_{};  // Latin, Greek, Cyrillic and the other early scripts
    std::unordered_map<UChar32, std::u16string> large_;
};

}  // namespace

std::u16string searchKey(std::string_view text) {
    // thread_local gives each real thread its own collator and caches, built on that thread's
    // first call.
    thread_local Weights weights;
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        // For a malformed sequence, U8_NEXT gives a negative value after moving past it; that
        // character is weighed as U+FFFD.
        if (c < 0) c = 0xFFFD;
        out += weights.of(c);
    }
    return out;
}

}  // namespace ntx
