// The vCard reader, whatever version the input claims (2.1, 3.0, 4.0 or none): it ends, and
// every person it reads keeps the promises of readsSoundly().
#include <cstdint>

#include "cards/VCardReader.h"
#include "fuzz/ReadPeople.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ntx::VCardReader reader(ntx::fuzz::inputFile(text, "input.vcf"));
    ntx::fuzz::readsSoundly(reader);
    return 0;
}
