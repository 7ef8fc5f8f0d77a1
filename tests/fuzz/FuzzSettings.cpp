// The settings file: the INI document reads back what it writes; the settings store is
// settled by one close; a value set is read back as set after a close, or refused.
// "section\x01key\x01value" inputs set one value; every input is also a settings file.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/settings/IniDocument.h"
#include "platform/settings/SettingsStore.h"
#include "support/TempFolder.h"

namespace {

// Reads the file as raw bytes, so any change at all between two closes shows.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Aborting makes the fuzzer record the input as a crash.
void check(bool ok) {
    if (!ok) std::abort();
}

// The raw input need not be in the written form, so only the second round trip must match the
// first serialization exactly.
void documentReadsBackWhatItWrites(std::string_view text) {
    const std::string once = ntx::IniDocument::parse(text).serialize();
    const ntx::IniDocument again = ntx::IniDocument::parse(once);
    check(again.serialize() == once);
}

// The first open and close may rewrite the input; a second open and close must leave those bytes
// unchanged.
void oneCloseSettlesTheStore(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    ntx::SettingsStore store;
    store.open(file);
    store.close();
    const std::string once = readAll(file);
    store.open(file);
    store.close();
    check(readAll(file) == once);
}

// Splits at the first two \x01 bytes; later ones stay in the value, and with fewer than two
// nothing is done. For example, "S\x01k\x01 v " gives section "S", key "k" and value " v ", read
// back as the trimmed value.
void aValueReadsBackAsSet(const std::filesystem::path& file, std::string_view text) {
    const auto first = text.find('\x01');
    const auto second = first == std::string_view::npos ? first : text.find('\x01', first + 1);
    if (second == std::string_view::npos) return;
    const std::string_view section = text.substr(0, first);
    const std::string_view key = text.substr(first + 1, second - first - 1);
    const std::string_view value = text.substr(second + 1);
    // Removed so the store starts empty and only this value is in it.
    std::filesystem::remove(file);
    ntx::SettingsStore store;
    store.open(file);
    const bool written = store.updateValue(section, key, value);
    check(written == ntx::IniDocument::isWritable(section, key, value));
    store.close();
    store.open(file);
    const auto back = store.fetchValue(section, key);
    if (written) check(back == std::string(ntx::IniDocument::trimmed(value)));
    store.close();
}

}  // namespace

// One folder serves every input, so both steps reuse the same NTX.ini path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ntx::test::TempFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    documentReadsBackWhatItWrites(text);
    oneCloseSettlesTheStore(folder / "NTX.ini", text);
    aValueReadsBackAsSet(folder / "NTX.ini", text);
    return 0;
}
