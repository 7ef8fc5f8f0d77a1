// The program's side of the help reader: the answer of the helper process (which a damaged
// help file may turn into anything) and the contents and index files it parses. The first
// byte chooses which; an answer that is taken gives a file whose look-ups all work.
#include <cstdint>
#include <string_view>

#include "platform/ChmFile.h"
#include "platform/HelpAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        (void)ntx::parseSitemap(text);
        return 0;
    }
    const ntx::ChmFile::Opened opened = ntx::decodeHelpAnswer(text);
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
