/*
 * Keeps the settings file in memory as an IniDocument and writes it whole, through a temporary
 * file renamed over the original. Every public method takes the mutex, and writeFile and
 * noteSector run inside those locked calls. After a failed write, unsaved_ stays set, so the next
 * apply or close tries again. mayWrite_ blocks every write to a file that exists but could not be
 * read.
 */
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/format/Text.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#define NTX_HAVE_FSYNC 1
#endif

namespace ntx {
namespace {

// Reads the whole file; nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    // Binary mode, so CR LF reaches the parser unchanged and is split there.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

// Writes `text` to `file` and makes sure it reached the disk. Text mode, so the file gets
// the line ends of the system it is written on.
Status writeAndSync(const std::filesystem::path& file, const std::string& text) {
    std::FILE* f = std::fopen(file.string().c_str(), "w");
    if (!f) return failure(std::strerror(errno));
    int error = 0;
    const auto keep = [&error](bool done) {
        // Only the first failure is kept; EIO is used when a failed call left errno at 0.
        if (!done && error == 0) error = errno != 0 ? errno : EIO;
    };
    // Cleared first, so an errno left by earlier code is not reported.
    errno = 0;
    keep(std::fwrite(text.data(), 1, text.size(), f) == text.size());
    keep(std::fflush(f) == 0);
#ifdef NTX_HAVE_FSYNC
    keep(::fsync(::fileno(f)) == 0);
#endif
    // fclose runs even after an earlier failure, so the handle is released.
    keep(std::fclose(f) == 0);
    if (error != 0) return failure(std::strerror(error));
    return {};
}

// Replaces `file` by a new one holding `text`: the old file stays whole until the new one
// is complete. The new file keeps the old one's permissions.
Status replaceFile(const std::filesystem::path& file, const std::string& text) {
    namespace fs = std::filesystem;
    fs::path temporary = file;
    temporary += ".tmp";
    std::error_code ec;
    // A stale temporary file or link from an earlier crash goes first, so nothing it points
    // to is written.
    if (!fs::is_directory(fs::symlink_status(temporary, ec))) fs::remove(temporary, ec);
    if (Status written = writeAndSync(temporary, text); !written) {
        if (fs::is_regular_file(fs::symlink_status(temporary, ec))) fs::remove(temporary, ec);
        return written;
    }
    const auto old = fs::status(file, ec);
    // fs::status follows links, so a linked settings file passes on the permissions of its target.
    if (!ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
    fs::rename(temporary, file, ec);
    if (ec) {
        // The message is taken before remove(), which reuses `ec` and would clear it.
        Failure failed = failure(ec.message());
        fs::remove(temporary, ec);
        return failed;
    }
    return {};
}

std::vector<std::string> splitList(std::string_view list) {
    std::vector<std::string> out;
    while (!list.empty()) {
        const auto comma = list.find(',');
        // Items are trimmed and empty ones dropped: " a, ,b," gives "a" and "b".
        const std::string_view item = IniDocument::trimmed(list.substr(0, comma));
        if (!item.empty()) out.emplace_back(item);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

std::string joinList(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ",") + s;
    return out;
}

}  // namespace

void SettingsStore::open(std::filesystem::path file) {
    const std::lock_guard lock(mutex_);
    file_ = std::move(file);
    // Reopening starts over: the previous document, the section list and anything unsaved are
    // dropped.
    doc_ = {};
    sectors_.clear();
    open_ = true;
    mayWrite_ = true;
    unsaved_ = false;
    std::error_code ec;
    const bool exists = std::filesystem::exists(file_, ec);
    if (ec) {
        mayWrite_ = false;  // cannot tell whether a file is there: never write over it
        return;
    }
    if (!exists) return;
    const auto text = readWholeFile(file_);
    if (!text) {
        mayWrite_ = false;
        return;
    }
    doc_ = IniDocument::parse(*text);
    // A missing list reads as empty. noteSector drops duplicates, the bookkeeping section itself
    // and names holding a comma.
    for (auto& s : splitList(doc_.value(kBookkeepingSection, kBookkeepingKey).value_or(""))) {
        noteSector(s);
    }
}

bool SettingsStore::isOpen() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

std::optional<std::string> SettingsStore::fetchValue(std::string_view section,
                                                     std::string_view key) const {
    const std::lock_guard lock(mutex_);
    if (!open_) return std::nullopt;
    return doc_.value(section, key);
}

Status SettingsStore::updateValue(std::string_view section, std::string_view key,
                                  std::string_view value) {
    const SettingChange change{std::string(section), std::string(key), std::string(value)};
    // A single change goes through apply as a span of one, so it follows the same rules and
    // locking as a batch.
    return apply({&change, 1});
}

Status SettingsStore::deleteValue(std::string_view section, std::string_view key) {
    const SettingChange change{std::string(section), std::string(key), std::nullopt};
    return apply({&change, 1});
}

Status SettingsStore::apply(std::span<const SettingChange> changes) {
    const std::lock_guard lock(mutex_);
    if (!open_) return failure("the settings are not open");
    Status ok;
    bool changed = false;
    for (const auto& c : changes) {
        if (!c.value) {
            // A removal counts as a change only when the key was there, and it does not add its
            // section to the list.
            changed = doc_.removeKey(c.section, c.key) || changed;
            continue;
        }
        const auto before = doc_.value(c.section, c.key);
        if (!doc_.setValue(c.section, c.key, *c.value)) {
            // Each unwritable change replaces the message, so only the last one is reported.
            ok = failure("[" + c.section + "] " + c.key + " cannot be written: " +
                         std::string(kSettingsFileName) + " cannot hold its name or value");
            continue;
        }
        noteSector(c.section);
        // Setting a key to the value it already has is not a change, though its section is still
        // noted.
        changed = changed || doc_.value(c.section, c.key) != before;
    }
    if (changed) unsaved_ = true;
    // Checked apart from `changed`, so a write that failed earlier is retried even when this call
    // changed nothing.
    if (unsaved_) {
        if (Status written = writeFile(); !written) ok = written;
    }
    return ok;
}

Status SettingsStore::close() {
    const std::lock_guard lock(mutex_);
    if (!open_) return {};
    const std::string list = joinList(sectors_);
    const auto stored = doc_.value(kBookkeepingSection, kBookkeepingKey);
    // No key is added when none was stored and the list is empty, and an equal list is not written
    // again.
    if ((stored || !list.empty()) && stored != list) {
        unsaved_ = doc_.setValue(kBookkeepingSection, kBookkeepingKey, list) || unsaved_;
    }
    Status written = unsaved_ ? writeFile() : Status();
    open_ = false;
    return written;
}

IniDocument SettingsStore::snapshot() const {
    const std::lock_guard lock(mutex_);
    return doc_;
}

std::vector<std::string> SettingsStore::sectors() const {
    const std::lock_guard lock(mutex_);
    return sectors_;
}

Status SettingsStore::writeFile() {
    // unsaved_ stays set on either failure, so the change is tried again with the next apply or at
    // close.
    if (!mayWrite_) {
        return failure(file_.string() + " could not be read, so it is not written over");
    }
    if (Status replaced = replaceFile(file_, doc_.serialize()); !replaced) {
        return failure(file_.string() + " cannot be written: " + replaced.error());
    }
    unsaved_ = false;
    return {};
}

void SettingsStore::noteSector(std::string_view section) {
    // Trimmed as the file trims section names, so the list read back is the list written.
    section = IniDocument::trimmed(section);
    // Compared without regard to case, as the file compares section names, so "main" and "Main"
    // are one entry and the first spelling stays.
    if (compareNoCase(section, kBookkeepingSection) == 0) return;
    if (section.find(',') != std::string_view::npos) return;  // the list could not hold it
    const bool known = std::any_of(sectors_.begin(), sectors_.end(), [&](const std::string& s) {
        return compareNoCase(s, section) == 0;
    });
    if (!known) sectors_.emplace_back(section);
}

}  // namespace ntx
