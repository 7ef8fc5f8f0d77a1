// The help reader: the answer of the helper process as the program reads it (a damaged help
// file may turn it into anything), the contents and index files the helper parses, and a
// whole help file read through the helper process (NATALIX_HELP_READER), which must come
// back as a file or a problem whatever the library does with it. The first byte chooses
// which; a file that is taken answers every look-up.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/help/ChmFile.h"
#include "platform/help/HelpAnswer.h"
#include "platform/help/HelpReader.h"
#include "support/TempFolder.h"

namespace {

ntx::ChmFile::Opened throughTheHelper(std::string_view bytes) {
    static ntx::test::TempFolder folder;
    const auto path = folder / "ntx.chm";
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return ntx::readHelpFileApart(NATALIX_HELP_READER, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 3 == 1) {
        (void)ntx::parseSitemap(text);
        return 0;
    }
    const ntx::ChmFile::Opened opened =
        data[0] % 3 == 0 ? ntx::decodeHelpAnswer(text) : throughTheHelper(text);
    if (!opened.file && (opened.problem == ntx::ChmFile::Problem::None || opened.detail.empty()))
        std::abort();
    if (const ntx::ChmFile* f = opened.file.get()) {
        for (const auto* lines : {&f->contents(), &f->index()}) {
            for (const ntx::HelpEntry& e : *lines) {
                if (const auto page = f->resolve(e.page)) (void)f->read(*page);
                (void)f->keywordPage(e.name);
                (void)f->topicPage(e.name);
            }
        }
        (void)f->resolve(f->defaultPage());
    }
    return 0;
}
