/*
 * Reads a people file line by line and chooses a vCard or a CSV reader for it. LineReader reads in
 * binary, drops a trailing carriage return and a three-byte marker at the start of the first line,
 * counts the bytes read for the progress fraction, and can look one line ahead. openPersonSource()
 * first makes sure the path is a readable file that is not UTF-16, then decides by whether its
 * first non-blank line begins with BEGIN:VCARD.
 */
#include "exchange/PersonSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "exchange/CsvReader.h"
#include "exchange/ExchangeText.h"
#include "exchange/VCardReader.h"

namespace ntx {

LineReader::LineReader(const std::filesystem::path& path) : in_(path, std::ios::binary) {
    std::error_code ec;
    // A size that cannot be read counts as 0, which makes fractionRead() report the file as fully
    // read.
    size_ = std::filesystem::file_size(path, ec);
    if (ec) size_ = 0;
}

bool LineReader::readRaw(std::string& line) {
    if (!std::getline(in_, line)) return false;
    // One is added for the newline getline removed; the carriage return is removed only after
    // counting, so a CRLF line still counts all of its bytes.
    done_ += line.size() + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number_ == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    ++number_;
    return true;
}

bool LineReader::read(std::string& line) {
    // A peeked line is handed out once, with the result its read had, so a peek followed by a read
    // never skips or repeats a line.
    if (peeked_) {
        peeked_ = false;
        line = std::move(peekLine_);
        return peekedOk_;
    }
    return readRaw(line);
}

bool LineReader::peek(std::string& line) {
    if (!peeked_) {
        peekedOk_ = readRaw(peekLine_);
        peeked_ = true;
    }
    line = peekLine_;
    return peekedOk_;
}

double LineReader::fractionRead() const {
    if (size_ == 0) return 1.0;
    return std::min(1.0, static_cast<double>(done_) / static_cast<double>(size_));
}

std::unique_ptr<PersonSource> openPersonSource(const std::filesystem::path& path,
                                               std::string& error) {
    // Opened once by hand first, for the system's reason when it cannot be.
    if (std::FILE* f = std::fopen(path.c_str(), "rb"); f != nullptr) {
        std::fclose(f);
    } else {
        error = "The file could not be opened: " + std::string(std::strerror(errno)) + ".";
        return nullptr;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        // fopen can succeed on a directory on some systems, so a directory is refused separately
        // with the system's text for that case.
        error = "The file could not be opened: " + std::string(std::strerror(EISDIR)) + ".";
        return nullptr;
    }
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        error = "The file could not be opened.";
        return nullptr;
    }
    std::string first;
    // Blank lines are skipped; if every line is blank, `first` ends up blank and the file is
    // treated as CSV.
    while (std::getline(probe, first) && trimmed(first).empty()) {
    }
    if (first.size() >= 2 && ((first[0] == '\xFF' && first[1] == '\xFE') ||
                              (first[0] == '\xFE' && first[1] == '\xFF'))) {
        error = "The file is written in UTF-16; save it as UTF-8 and import it again.";
        return nullptr;
    }
    if (first.compare(0, 3, "\xEF\xBB\xBF") == 0) first.erase(0, 3);
    // The match is case-insensitive and ignores surrounding blanks; anything else is read as CSV.
    if (upperAscii(trimmed(first)).rfind("BEGIN:VCARD", 0) == 0)
        return std::make_unique<VCardReader>(path);
    return std::make_unique<CsvReader>(path);
}

}  // namespace ntx
