/*
 * Converts a ChmFile::Opened to the bytes the help reader writes to its pipe, and back. Reader
 * takes fields off the front in the order Writer appended them. After one failed read it returns
 * only zeros and empty strings, so decodeHelpAnswer reads every field straight through and checks
 * once at the end.
 */
#include "platform/help/HelpAnswer.h"

#include <cstdint>

namespace ntx {
namespace {

constexpr std::string_view kMagic = "NTXHELP1";
constexpr std::string_view kTrailer = "END1";

class Writer {
  public:
    // Four bytes, lowest first: 300 becomes 0x2C 0x01 0x00 0x00.
    void number(std::size_t n) {
        const auto v = static_cast<std::uint32_t>(n);
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
    }
    void text(std::string_view s) {
        number(s.size());
        out += s;
    }
    void lines(const std::vector<HelpEntry>& entries) {
        number(entries.size());
        for (const HelpEntry& e : entries) {
            text(e.name);
            text(e.page);
            number(static_cast<std::size_t>(e.depth));
        }
    }
    std::string out;
};

// Reads the answer front to back; after the first fault every read gives nothing.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return in_.empty(); }

    bool literal(std::string_view expected) {
        if (!ok_ || !in_.starts_with(expected)) return ok_ = false;
        in_.remove_prefix(expected.size());
        return true;
    }
    std::uint32_t number() {
        // The comma expression marks the reader failed and returns 0. Bytes are taken from the
        // fourth down, so 0x2C 0x01 0x00 0x00 gives 300 again.
        if (!ok_ || in_.size() < 4) return ok_ = false, 0;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in_[i]);
        in_.remove_prefix(4);
        return v;
    }
    // A count of items of at least `itemBytes` bytes each, at most `most`.
    std::size_t count(std::size_t most, std::size_t itemBytes) {
        const std::uint32_t n = number();
        // A count that the remaining bytes could not hold is refused before any item is read. With
        // 40 bytes left and 12 bytes per item, at most 3 are accepted.
        if (!ok_ || n > most || n > in_.size() / itemBytes) return ok_ = false, 0;
        return n;
    }
    std::string text() {
        const std::uint32_t n = number();
        if (!ok_ || n > in_.size()) return ok_ = false, std::string();
        std::string s(in_.substr(0, n));
        in_.remove_prefix(n);
        return s;
    }
    std::vector<HelpEntry> lines() {
        std::vector<HelpEntry> out;
        // A line is two texts, each with a 4-byte length, plus a 4-byte depth, so it takes at
        // least 12 bytes.
        const std::size_t n = count(kMaxHelpLines, 12);
        for (std::size_t i = 0; i < n && ok_; ++i) {
            HelpEntry e;
            e.name = text();
            e.page = text();
            const std::uint32_t depth = number();
            // An out-of-range depth fails the answer. The entry is still pushed, but the failed
            // reader ends the loop.
            if (depth > static_cast<std::uint32_t>(kMaxHelpDepth)) ok_ = false;
            e.depth = static_cast<int>(depth);
            out.push_back(std::move(e));
        }
        return out;
    }

  private:
    std::string_view in_;
    bool ok_ = true;
};

ChmFile::Opened notUnderstood() {
    return {nullptr, ChmFile::Problem::Damaged, "the help reader's answer is not understood"};
}

}  // namespace

std::string encodeHelpAnswer(const ChmFile::Opened& opened) {
    Writer w;
    w.out += kMagic;
    // An open file is always sent as None. The number is the enum's position, from None 0 to
    // Damaged 3.
    w.number(static_cast<std::size_t>(opened.file ? ChmFile::Problem::None : opened.problem));
    w.text(opened.detail);
    if (const ChmFile* f = opened.file.get()) {
        const std::vector<std::string> paths = f->list();
        w.number(paths.size());
        for (const std::string& path : paths) {
            w.text(path);
            w.text(*f->read(path));
        }
        w.text(f->title());
        w.text(f->defaultPage());
        w.lines(f->contents());
        w.lines(f->index());
    }
    w.out += kTrailer;
    return std::move(w.out);
}

ChmFile::Opened decodeHelpAnswer(std::string_view answer) {
    Reader r(answer);
    r.literal(kMagic);
    const std::uint32_t problem = r.number();
    std::string detail = r.text();
    if (!r.ok() || problem > static_cast<std::uint32_t>(ChmFile::Problem::Damaged))
        return notUnderstood();
    if (problem != static_cast<std::uint32_t>(ChmFile::Problem::None)) {
        // For a file that did not open, only the trailer may follow the detail, and the detail
        // must be short and not empty.
        if (!r.literal(kTrailer) || !r.atEnd() || detail.empty() || detail.size() > 1000)
            return notUnderstood();
        return {nullptr, static_cast<ChmFile::Problem>(problem), std::move(detail)};
    }
    ChmFile::Parts parts;
    // An entry is two texts, so at least 8 bytes.
    const std::size_t entries = r.count(kMaxHelpEntries, 8);
    for (std::size_t i = 0; i < entries && r.ok(); ++i) {
        std::string path = r.text();
        std::string data = r.text();
        parts.entries.emplace_back(std::move(path), std::move(data));
    }
    parts.title = r.text();
    parts.defaultPage = r.text();
    parts.contents = r.lines();
    parts.index = r.lines();
    // The trailer has to end the answer exactly. Leftover bytes or a count that ran short mean the
    // answer is rejected.
    if (!r.literal(kTrailer) || !r.atEnd()) return notUnderstood();
    std::unique_ptr<ChmFile> file = ChmFile::assemble(std::move(parts));
    // assemble gives nothing when a cap is passed.
    if (!file) return notUnderstood();
    return {std::move(file), ChmFile::Problem::None, {}};
}

}  // namespace ntx
