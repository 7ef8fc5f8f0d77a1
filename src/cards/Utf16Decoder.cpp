/*
 * Recognises UTF-16 text by its first bytes and converts it to UTF-8 as a stream buffer.
 * underflow() reads a piece of the source into in_, pairs its bytes into 16-bit units in the
 * chosen byte order and passes them to unit(), which joins surrogate pairs; put() appends the
 * UTF-8 of each code point to out_, which then becomes the get area. carry_ and high_ keep an odd
 * byte and a waiting high surrogate from one piece to the next, so a piece may end anywhere.
 */
#include "cards/Utf16Decoder.h"

#include "platform/format/Text.h"

namespace ntx {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool isHigh(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLow(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

TextEncoding encodingOf(std::string_view b) {
    const auto at = [&b](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return TextEncoding::Utf16LE;
    if (b.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return TextEncoding::Utf16BE;
    // The byte-order marks need only two bytes; guessing without one needs four.
    if (b.size() < 4) return TextEncoding::Utf8;
    const auto ascii = [&at](std::size_t i) { return at(i) != 0 && at(i) < 0x80; };
    if (ascii(0) && at(1) == 0 && ascii(2) && at(3) == 0) return TextEncoding::Utf16LE;
    if (at(0) == 0 && ascii(1) && at(2) == 0 && ascii(3)) return TextEncoding::Utf16BE;
    return TextEncoding::Utf8;
}

Utf16Decoder::Utf16Decoder(std::streambuf& source, bool bigEndian)
    : source_(source), bigEndian_(bigEndian) {}

void Utf16Decoder::put(std::uint32_t c) {
    appendUtf8(out_, c);
}

void Utf16Decoder::unit(std::uint32_t u) {
    if (high_ != 0) {
        const std::uint32_t high = high_;
        high_ = 0;
        if (isLow(u)) {
            // For example, D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            put(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
            return;
        }
        // An unpaired high surrogate becomes U+FFFD, and u is then handled below like any unit, so
        // it is not lost.
        put(kReplacement);
    }
    if (isHigh(u))
        high_ = u;
    else
        put(isLow(u) ? kReplacement : u);
}

Utf16Decoder::int_type Utf16Decoder::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    out_.clear();
    // One piece may produce no output (only a carried byte or a waiting high surrogate), so
    // reading goes on until there is output or the source ends.
    while (out_.empty()) {
        // Reading starts after a carried byte so that it pairs with the first new byte.
        const std::streamsize n =
            source_.sgetn(in_.data() + carry_, static_cast<std::streamsize>(in_.size() - carry_));
        if (n <= 0) {
            // The end: what waits for a second half will not get one.
            if (high_ != 0 || carry_ != 0) put(kReplacement);
            high_ = 0;
            carry_ = 0;
            break;
        }
        consumed_ += static_cast<std::uintmax_t>(n);
        const std::size_t have = carry_ + static_cast<std::size_t>(n);
        std::size_t i = 0;
        for (; i + 1 < have; i += 2) {
            const std::uint32_t a = static_cast<unsigned char>(in_[i]);
            const std::uint32_t b = static_cast<unsigned char>(in_[i + 1]);
            unit(bigEndian_ ? (a << 8 | b) : (b << 8 | a));
        }
        carry_ = have - i;
        // The odd byte moves to the front of in_ to be paired with the next piece.
        if (carry_ != 0) in_[0] = in_[i];
    }
    // Only when the source has ended and nothing was left over does the stream report its end.
    if (out_.empty()) return traits_type::eof();
    setg(out_.data(), out_.data(), out_.data() + out_.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace ntx
