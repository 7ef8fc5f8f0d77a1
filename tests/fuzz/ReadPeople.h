#pragma once
// What the harnesses of the people readers share: the input as a file (the readers read
// files), and the promises every person read keeps.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "cards/ExchangeText.h"
#include "cards/PersonSource.h"
#include "data/BirthdayFile.h"
#include "platform/format/Text.h"
#include "support/TempFolder.h"

namespace ntx::fuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

// The input written to one file of this process's temporary folder; its path.
inline std::filesystem::path inputFile(std::string_view data, const char* name) {
    static const test::TempFolder folder;
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(data.data(), static_cast<std::streamsize>(data.size()));
    return path;
}

// Every person read has UTF-8 text of at most its field's width and notes of at most the
// memo's capacity; a card or row that is not read says where and why.
inline void readsSoundly(PersonSource& source) {
    const FileDef& def = birthdayFile();
    RecordBuffer person(def);
    ReadOutcome outcome;
    while (source.next(person, outcome)) {
        check(!outcome.place.empty());
        if (!outcome.problem.empty()) continue;
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            if (!def.fields[i].isText()) continue;
            const std::string& text = person.text(static_cast<int>(i));
            check(isValidUtf8(text));
            check(characterCount(text) <= static_cast<std::size_t>(def.fields[i].capacity()));
        }
        check(isValidUtf8(person.memo()));
        check(characterCount(person.memo()) <= static_cast<std::size_t>(kMemoCapacity));
        const double read = source.fractionRead();
        check(read >= 0.0 && read <= 1.0);
    }
}

}  // namespace ntx::fuzz
