// ChmFile::open: the help file read with chmlib. Only the help reader process (and the tests)
// run this; see HelpReader.h.
#include <chm_lib.h>

#include <cstdint>
#include <fstream>
#include <system_error>

#include "platform/help/ChmFile.h"

namespace ntx {
namespace {

// No entry of a help file comes near this; a larger length means a damaged directory.
constexpr std::uint64_t kLargestEntry = 64u << 20;

struct ChmCloser {
    void operator()(chmFile* h) const { chm_close(h); }
};
using ChmHandle = std::unique_ptr<chmFile, ChmCloser>;

struct Unit {
    chmUnitInfo info;
    bool plainFile;  // a page, picture or other entry of the help project
};

// The units of the directory. A damaged directory can repeat itself without end, so the
// enumeration stops once it has more units than any help file holds.
struct Units {
    std::vector<Unit> units;
    bool tooMany = false;
};

int collectUnit(chmFile*, chmUnitInfo* ui, void* context) {
    auto& collected = *static_cast<Units*>(context);
    if ((ui->flags & CHM_ENUMERATE_FILES) == 0) return CHM_ENUMERATOR_CONTINUE;  // a folder
    if (collected.units.size() >= kMaxHelpEntries) {
        collected.tooMany = true;
        return CHM_ENUMERATOR_FAILURE;
    }
    const bool plain = (ui->flags & CHM_ENUMERATE_NORMAL) != 0;
    collected.units.push_back({*ui, plain});
    return CHM_ENUMERATOR_CONTINUE;
}

// The whole of one entry, or nothing when it does not read back in full.
std::optional<std::string> readUnit(chmFile* h, chmUnitInfo& ui) {
    if (ui.length > kLargestEntry) return std::nullopt;
    std::string data(static_cast<std::size_t>(ui.length), '\0');
    std::uint64_t done = 0;
    while (done < ui.length) {
        const LONGINT64 got =
            chm_retrieve_object(h, &ui, reinterpret_cast<unsigned char*>(data.data()) + done, done,
                                static_cast<LONGINT64>(ui.length - done));
        if (got <= 0) return std::nullopt;
        done += static_cast<std::uint64_t>(got);
    }
    return data;
}

}  // namespace

ChmFile::Opened ChmFile::open(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {nullptr, Problem::Missing, "no such file"};
    if (!std::filesystem::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary)) {
        return {nullptr, Problem::Unreadable, "the file cannot be read"};
    }
    ChmHandle h(chm_open(path.c_str()));
    if (!h) return {nullptr, Problem::Damaged, "not a compiled help file"};

    Units collected;
    if (chm_enumerate(h.get(), CHM_ENUMERATE_ALL, collectUnit, &collected) == 0 ||
        collected.tooMany) {
        return {nullptr, Problem::Damaged, "the directory cannot be read"};
    }
    Parts parts;
    std::optional<std::string> system;
    std::size_t bytes = 0;
    // Every entry is read, also the file's own (the search index, the storage of the
    // compressed section) that the help window does not use: a file cut short anywhere fails.
    for (Unit& unit : collected.units) {
        const std::string unitPath = unit.info.path;
        if (unit.info.length > kMaxHelpBytes - bytes) {
            return {nullptr, Problem::Damaged, "it holds more than a help file can"};
        }
        auto data = readUnit(h.get(), unit.info);
        if (!data) return {nullptr, Problem::Damaged, unitPath + " cannot be read"};
        bytes += data->size();
        if (unitPath == "/#SYSTEM") {
            system = std::move(data);
        } else if (unit.plainFile) {
            parts.entries.emplace_back(unitPath, std::move(*data));
        }
    }
    if (!system) return {nullptr, Problem::Damaged, "no system entry"};
    return fromEntries(std::move(parts), *system);
}

}  // namespace ntx
