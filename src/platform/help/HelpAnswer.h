#pragma once
// The answer of the help reader process (see HelpReader.h): the help file as ChmFile::open
// read it, or the problem that kept it from opening, in a form a pipe carries.
//
// The answer begins with "NTXHELP1" and ends with "END1"; in between, numbers are 32-bit
// little-endian and every text is its length followed by its bytes: the problem and its
// detail, then, for a file that opened, its entries (path, bytes), title, default page,
// contents and index (name, page, depth).

#include <string>
#include <string_view>

#include "platform/help/ChmFile.h"

namespace ntx {

[[nodiscard]] std::string encodeHelpAnswer(const ChmFile::Opened& opened);

// The file or the problem an answer carries. An answer that is cut short, too long, passes
// a cap of ChmFile (entries, bytes, lines) or is otherwise not understood gives a damaged
// file with a detail that says so; nothing in it can make this read outside the answer.
[[nodiscard]] ChmFile::Opened decodeHelpAnswer(std::string_view answer);

}  // namespace ntx
