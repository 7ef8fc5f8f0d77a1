/*
 * Builds a ChmFile from a help file's entries and answers lookups on it. fromEntries checks the
 * system entry and every text entry, reads from the system entry the names of the contents and
 * index, the default topic and the title, and has assemble enforce the limits and build a
 * case-insensitive path map. It then parses the contents and index with parseSitemap, a small HTML
 * tag scanner, and picks a default page. read, resolve, topicPage and keywordPage all look pages
 * up through the same folded path key.
 */
#include "platform/help/ChmFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/format/Text.h"

namespace ntx {
namespace {

// Only ASCII letters are folded; other bytes must match exactly.
char foldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), foldChar);
    return out;
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The key under which an entry is looked up: lower case, without leading "/".
std::string pathKey(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return folded(path);
}

// "Page.htm", "/Page.htm", "ntx.chm::/Page.htm" and "Folder\Page.htm" all become "/Page.htm"
// (or "/Folder/Page.htm"); an empty link stays empty.
std::string absolutePage(std::string_view link) {
    link = trimmed(link);
    // Everything up to and including "::" is dropped: "ntx.chm::/Page.htm" gives "/Page.htm".
    if (const auto at = link.find("::"); at != std::string_view::npos) link.remove_prefix(at + 2);
    if (link.empty()) return {};
    std::string page(link);
    std::replace(page.begin(), page.end(), '\\', '/');
    // page is not empty here, so front() is valid.
    if (page.front() != '/') page.insert(page.begin(), '/');
    return page;
}

// A character reference's character; one that is no character becomes U+FFFD.
void appendReferenced(std::string& out, std::uint32_t cp) {
    // 0, values past U+10FFFF and surrogate halves are replaced.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    appendUtf8(out, cp);
}

// The text of one character reference ("amp", "#233", "#xE9"); nothing for an unknown one.
std::optional<std::string> referenceText(std::string_view ref) {
    if (ref.size() > 1 && ref[0] == '#') {
        const bool hex = ref[1] == 'x' || ref[1] == 'X';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        std::uint32_t cp = 0;
        const char* last = digits.data() + digits.size();
        // A value too large for 32 bits is a from_chars error, so that reference counts as
        // unknown. "#" and "#x" with no digits are refused too.
        const auto [end, error] = std::from_chars(digits.data(), last, cp, hex ? 16 : 10);
        if (digits.empty() || error != std::errc() || end != last) return std::nullopt;
        std::string text;
        appendReferenced(text, cp);
        return text;
    }
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"amp", "&"},   {"lt", "<"},   {"gt", ">"},
        {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    for (const auto& [name, text] : named) {
        // Named references match without regard to ASCII case: "&AMP;" gives "&".
        if (folded(ref) == name) return std::string(text);
    }
    return std::nullopt;
}

// Replaces the character references of an attribute value; unknown ones stay as written.
std::string decodeReferences(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t semi = s[i] == '&' ? s.find(';', i + 1) : std::string_view::npos;
        // A reference must end within 10 characters after the '&'. Otherwise, or when it is
        // unknown, the '&' is copied as written: "&foo;" stays.
        if (semi != std::string_view::npos && semi - i <= 10) {
            if (auto text = referenceText(s.substr(i + 1, semi - i - 1))) {
                out += *text;
                i = semi + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

struct Tag {
    std::string name;                               // lower case; "/ul" for a closing tag
    std::map<std::string, std::string> attributes;  // names in lower case
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

Tag parseTag(std::string_view body) {
    Tag tag;
    std::size_t i = 0;
    // The name ends at a blank or '>', or at a '/' after its first character. So "/ul" keeps its
    // slash and "br/" gives "br".
    while (i < body.size() && !isSpace(body[i]) && body[i] != '>' && !(i > 0 && body[i] == '/'))
        ++i;
    tag.name = folded(body.substr(0, i));
    while (i < body.size()) {
        while (i < body.size() && (isSpace(body[i]) || body[i] == '/')) ++i;
        const std::size_t nameStart = i;
        while (i < body.size() && !isSpace(body[i]) && body[i] != '=' && body[i] != '/') ++i;
        // No name could be read here (for example at a stray '='), so the rest of the tag is
        // dropped.
        if (i == nameStart) break;
        const std::string name = folded(body.substr(nameStart, i - nameStart));
        while (i < body.size() && isSpace(body[i])) ++i;
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            while (i < body.size() && isSpace(body[i])) ++i;
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                const char quote = body[i++];
                // A value with no closing quote runs to the end of the tag. i then passes the end,
                // and the loop ends.
                const std::size_t end = std::min(body.find(quote, i), body.size());
                value = decodeReferences(body.substr(i, end - i));
                i = end + 1;
            } else {
                const std::size_t valueStart = i;
                while (i < body.size() && !isSpace(body[i])) ++i;
                value = decodeReferences(body.substr(valueStart, i - valueStart));
            }
        }
        // emplace keeps the first value when an attribute name repeats.
        tag.attributes.emplace(name, std::move(value));
    }
    return tag;
}

// The end of the tag that starts at `open` ('<'): its '>' outside quoted values.
std::size_t tagEnd(std::string_view html, std::size_t open) {
    char quote = 0;
    for (std::size_t i = open + 1; i < html.size(); ++i) {
        const char c = html[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            // Only a quote that opens an attribute value counts; a stray one in text does not.
            if (i > 0 && (html[i - 1] == '=' || isSpace(html[i - 1]))) quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    // npos when no '>' closes the tag; parseSitemap then stops scanning.
    return std::string_view::npos;
}

// Reads two bytes little-endian; the caller must have checked that both are there.
std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}

}  // namespace

std::vector<HelpEntry> parseSitemap(std::string_view html) {
    std::vector<HelpEntry> entries;
    int depth = 0;
    bool inItem = false;
    HelpEntry item;
    std::size_t pos = 0;
    // Visits each '<'. A comment is skipped whole; an unterminated comment or tag ends the scan
    // with the entries found so far.
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        if (html.substr(pos, 4) == "<!--") {
            const std::size_t end = html.find("-->", pos + 4);
            if (end == std::string_view::npos) break;
            pos = end + 3;
            continue;
        }
        const std::size_t end = tagEnd(html, pos);
        if (end == std::string_view::npos) break;
        const Tag tag = parseTag(html.substr(pos + 1, end - pos - 1));
        pos = end + 1;
        const auto attribute = [&tag](const std::string& name) {
            const auto it = tag.attributes.find(name);
            return it == tag.attributes.end() ? std::string() : it->second;
        };
        if (tag.name == "ul") {
            // Depth is capped at kMaxHelpDepth + 1, so an entry's depth (depth - 1) is at most
            // kMaxHelpDepth. Surplus "</ul>" stops at 0. An item inside two nested lists gets
            // depth 1; one before any list gets 0.
            depth = std::min(depth + 1, kMaxHelpDepth + 1);
        } else if (tag.name == "/ul") {
            depth = std::max(0, depth - 1);
        } else if (tag.name == "object") {
            // Each object starts a fresh item, but only a "text/sitemap" object (any case) takes
            // params; any other turns param reading off until the next object.
            inItem = folded(trimmed(attribute("type"))) == "text/sitemap";
            item = HelpEntry{{}, {}, std::max(0, depth - 1)};
        } else if (tag.name == "param" && inItem) {
            // An index item may go on with more names and pages ("see also"); the first of
            // each is the entry.
            const std::string kind = folded(trimmed(attribute("name")));
            if (kind == "name" && item.name.empty())
                item.name = std::string(trimmed(attribute("value")));
            if (kind == "local" && item.page.empty()) item.page = absolutePage(attribute("value"));
        } else if (tag.name == "/object" && inItem) {
            // Items with neither name nor page are dropped. Entries grow one at a time, so the ==
            // check stops at exactly kMaxHelpLines.
            if (!item.name.empty() || !item.page.empty()) entries.push_back(std::move(item));
            inItem = false;
            if (entries.size() == kMaxHelpLines) break;
        }
    }
    return entries;
}

namespace {

// Pages, style sheets, contents and index are text. Damaged compressed data may still
// decompress to the right length: control characters in a text entry give it away.
bool isDamagedText(const std::string& path, const std::string& data) {
    const std::string name = folded(path);
    // Only these entries are checked; images and other binary entries may hold any bytes.
    const bool text = name.ends_with(".htm") || name.ends_with(".html") || name.ends_with(".css") ||
                      name.ends_with(".hhc") || name.ends_with(".hhk");
    return text && std::any_of(data.begin(), data.end(), [](char c) {
               const auto u = static_cast<unsigned char>(c);
               return u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f';
           });
}

}  // namespace

ChmFile::Opened ChmFile::fromEntries(Parts parts, const std::string& system) {
    // The first four bytes are the version, which the record loop below skips.
    if (system.size() < 4) return {nullptr, Problem::Damaged, "no system entry"};
    for (const auto& [path, data] : parts.entries) {
        if (isDamagedText(path, data)) return {nullptr, Problem::Damaged, path + " is not text"};
    }
    // The system entry: a version, then records of a code, a length and the data.
    std::string contentsFile, indexFile, defaultTopic, title;
    // Each record is a two-byte code and a two-byte length, then the data. Fewer than four
    // trailing bytes are ignored.
    for (std::size_t at = 4; at + 4 <= system.size();) {
        const std::uint16_t code = le16(system, at);
        const std::size_t length = le16(system, at + 2);
        at += 4;
        if (at + length > system.size())
            return {nullptr, Problem::Damaged, "the system entry is cut short"};
        std::string value = system.substr(at, length);
        // The value stops at its first NUL; with none, find gives npos and min keeps the whole
        // value.
        value.resize(std::min(value.size(), value.find('\0')));
        at += length;
        // A later record with the same code overwrites an earlier one; other codes are ignored.
        if (code == 0) contentsFile = value;
        if (code == 1) indexFile = value;
        if (code == 2) defaultTopic = value;
        if (code == 3) title = value;
    }
    // The system entry's title replaces any title that came with the parts.
    parts.title = title;
    std::unique_ptr<ChmFile> file = assemble(std::move(parts));
    // Limits are the only reason assemble returns nothing.
    if (!file) return {nullptr, Problem::Damaged, "it holds more than a help file can"};
    // A file that names no contents or index may still carry them under their usual names.
    const auto withExtension = [&file](std::string_view extension) {
        for (const Entry& e : file->entries_) {
            // Takes the first entry in stored order whose path ends in the extension, in any ASCII
            // case, and is longer than it.
            if (e.path.size() > extension.size() && folded(e.path).ends_with(extension))
                return e.path;
        }
        return std::string();
    };
    if (contentsFile.empty()) contentsFile = withExtension(".hhc");
    if (indexFile.empty()) indexFile = withExtension(".hhk");
    for (auto [name, target] :
         {std::pair{&contentsFile, &file->contents_}, std::pair{&indexFile, &file->index_}}) {
        if (name->empty()) continue;
        // Names go through absolutePage, so "ntx.chm::/toc.hhc" and "toc.hhc" both find
        // "/toc.hhc".
        const std::string* text = file->read(absolutePage(*name));
        // A named contents or index file that is absent makes the whole file damaged.
        if (text == nullptr) return {nullptr, Problem::Damaged, *name + " is missing"};
        *target = parseSitemap(*text);
    }

    // The default page is taken in this order: the system entry's topic, if it resolves; then any
    // page assemble already set; then the first contents line whose page resolves. It may stay
    // empty.
    if (auto page = file->resolve(absolutePage(defaultTopic))) file->defaultPage_ = *page;
    for (const HelpEntry& e : file->contents_) {
        if (!file->defaultPage_.empty()) break;
        if (auto page = file->resolve(e.page)) file->defaultPage_ = *page;
    }
    return {std::move(file), Problem::None, {}};
}

std::unique_ptr<ChmFile> ChmFile::assemble(Parts parts) {
    std::size_t bytes = 0;
    // The total size of paths and data is checked before anything is moved into the file.
    for (const auto& [path, data] : parts.entries) bytes += path.size() + data.size();
    if (parts.entries.size() > kMaxHelpEntries || bytes > kMaxHelpBytes ||
        parts.contents.size() > kMaxHelpLines || parts.index.size() > kMaxHelpLines) {
        return nullptr;
    }
    std::unique_ptr<ChmFile> file(new ChmFile());
    for (auto& [path, data] : parts.entries) {
        // When two paths fold to the same key, emplace keeps the first index. read then finds the
        // first entry, while list shows both.
        file->byFoldedPath_.emplace(pathKey(path), file->entries_.size());
        file->entries_.push_back({std::move(path), std::move(data)});
    }
    file->title_ = std::move(parts.title);
    for (auto* lines : {&parts.contents, &parts.index}) {
        // Depths of lines handed in directly are clamped to 0–kMaxHelpDepth, the range
        // parseSitemap produces.
        for (HelpEntry& e : *lines) e.depth = std::clamp(e.depth, 0, kMaxHelpDepth);
    }
    file->contents_ = std::move(parts.contents);
    file->index_ = std::move(parts.index);
    // Only a page that resolves is kept, in the entry's stored spelling.
    if (auto page = file->resolve(parts.defaultPage)) file->defaultPage_ = *page;
    return file;
}

std::vector<std::string> ChmFile::list() const {
    std::vector<std::string> paths;
    paths.reserve(entries_.size());
    // Paths keep their stored spelling and order.
    for (const Entry& e : entries_) paths.push_back(e.path);
    return paths;
}

const std::string* ChmFile::read(std::string_view path) const {
    const auto it = byFoldedPath_.find(pathKey(path));
    // Returns a pointer into the file's own entries, or nullptr when no key matches.
    return it == byFoldedPath_.end() ? nullptr : &entries_[it->second].data;
}

std::optional<std::string> ChmFile::resolve(std::string_view page) const {
    // The part from '#' on is left out of the lookup and then added to the stored spelling:
    // "page.HTM#top" gives "/Page.htm#top" when the entry is stored as "/Page.htm".
    const std::size_t hash = page.find('#');
    const auto it = byFoldedPath_.find(pathKey(page.substr(0, hash)));
    if (it == byFoldedPath_.end()) return std::nullopt;
    std::string resolved = entries_[it->second].path;
    if (hash != std::string_view::npos) resolved += page.substr(hash);
    return resolved;
}

std::optional<std::string> ChmFile::topicPage(std::string_view topic) const {
    topic = trimmed(topic);
    if (topic.empty()) return std::nullopt;
    // A topic without '#' tries ".htm", then ".html", then the name as written: "Intro" finds
    // "Intro.htm" first.
    if (topic.find('#') == std::string_view::npos) {
        for (std::string_view extension : {".htm", ".html"}) {
            if (auto page = resolve(std::string(topic) + std::string(extension))) return page;
        }
    }
    return resolve(topic);
}

std::optional<std::string> ChmFile::keywordPage(std::string_view keyword) const {
    const std::string wanted = folded(trimmed(keyword));
    if (wanted.empty()) return std::nullopt;
    for (const HelpEntry& e : index_) {
        // Names match without regard to ASCII case. The first matching entry whose page resolves
        // wins, so a duplicate name with a missing page falls through to the next.
        if (folded(e.name) != wanted) continue;
        if (auto page = resolve(e.page)) return page;
    }
    return std::nullopt;
}

}  // namespace ntx
