// natalix-help-reader FILE: reads the help file FILE with the help-file library and writes
// the answer of HelpAnswer.h to its standard output. The program starts it for every help
// file it opens (HelpReader.h), so that whatever a damaged file does to the library happens
// here and not in the program.
#include <cstdio>

#include "platform/help/ChmFile.h"
#include "platform/help/HelpAnswer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: natalix-help-reader FILE\n", stderr);
        return 2;
    }
    const std::string answer = ntx::encodeHelpAnswer(ntx::ChmFile::open(argv[1]));
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
