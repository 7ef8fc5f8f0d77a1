/*
 * Reads the physical lines of a file or of text in memory, sniffing the first bytes for UTF-16 and
 * reading through a decoder when they say so. Each line is read in 64 KB pieces, so a line without
 * an end costs at most kLongestLine + 1 bytes. read and peek share one line of look-ahead, and
 * fractionRead reports progress from the bytes consumed against the size. openPersonSource checks
 * that the path can be opened and is no directory, then picks the vCard or CSV reader by the first
 * non-blank line.
 */
#include "cards/PersonSource.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cards/CsvReader.h"
#include "cards/ExchangeText.h"
#include "cards/VCardReader.h"

namespace ntx {

LineReader::LineReader(const std::filesystem::path& path)
    : file_(path, std::ios::binary), piece_(64 * 1024, '\0') {
    std::error_code ec;
    size_ = std::filesystem::file_size(path, ec);
    // An unknown size is kept as 0, for which fractionRead reports 1.
    if (ec) size_ = 0;
    readFrom(*file_.rdbuf());
}

LineReader::LineReader(InMemory text)
    : text_(std::make_unique<std::stringbuf>(std::move(text.text), std::ios::in)),
      piece_(64 * 1024, '\0') {
    size_ = text_->view().size();
    readFrom(*text_);
}

void LineReader::readFrom(std::streambuf& source) {
    std::array<char, 4> first{};
    const auto n = static_cast<std::size_t>(source.sgetn(first.data(), first.size()));
    // Back to the start, so the sniffed bytes are read again as part of the text; a UTF-8 byte
    // order mark is dropped from the first line instead.
    source.pubseekpos(0, std::ios::in);
    const TextEncoding encoding = encodingOf(std::string_view(first.data(), n));
    if (encoding != TextEncoding::Utf8)
        utf16_ = std::make_unique<Utf16Decoder>(source, encoding == TextEncoding::Utf16BE);
    in_.rdbuf(utf16_ ? static_cast<std::streambuf*>(utf16_.get()) : &source);
}

bool LineReader::readRaw(std::string& line) {
    line.clear();
    // Read in pieces so that a line without an end takes no more memory than kLongestLine.
    bool any = false;
    for (;;) {
        in_.getline(piece_.data(), static_cast<std::streamsize>(piece_.size()));
        const auto n = static_cast<std::size_t>(in_.gcount());
        // The piece filled up before the line ended: the stream stops with its fail flag.
        const bool more = in_.fail() && !in_.eof() && n + 1 == piece_.size();
        // gcount counts the extracted line end, so one byte is dropped; a last line that ends at
        // the end of the file keeps all of its n bytes.
        const bool ended = !more && !in_.eof() && n > 0;  // the line end was taken too
        const std::size_t kept = ended ? n - 1 : n;
        if (n > 0) any = true;
        // Counts bytes consumed, line ends included, for fractionRead.
        done_ += n;
        if (line.size() <= kLongestLine)
            line.append(piece_.data(), std::min(kept, kLongestLine + 1 - line.size()));
        if (!more) break;
        in_.clear();
    }
    // An empty line still extracts its line end (n is 1), so false means only that the end of the
    // file was reached.
    if (!any) return false;
    crLf_ = !line.empty() && line.back() == '\r';
    if (crLf_) line.pop_back();
    // The UTF-8 byte order mark is looked for only on the first line.
    if (number_ == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    ++number_;
    return true;
}

bool LineReader::read(std::string& line) {
    if (peeked_) {
        peeked_ = false;
        line = std::move(peekLine_);
        // The look-ahead line is handed out once; at the end of the file its false result is
        // returned as well.
        return peekedOk_;
    }
    return readRaw(line);
}

bool LineReader::peek(std::string& line) {
    if (!peeked_) {
        peekedOk_ = readRaw(peekLine_);
        peeked_ = true;
    }
    // Copied, not moved: the following read still returns this line.
    line = peekLine_;
    return peekedOk_;
}

std::string longestLineText() {
    // Whole megabytes by integer division: 16 MB gives "16 MB".
    return std::to_string(kLongestLine / (1024 * 1024)) + " MB";
}

double LineReader::fractionRead() const {
    if (size_ == 0) return 1.0;
    // For UTF-16 `done_` counts decoded UTF-8 bytes, so the decoder's count of bytes taken from
    // the file is compared with the file's size instead.
    const std::uintmax_t done = utf16_ ? utf16_->consumed() : done_;
    return std::min(1.0, static_cast<double>(done) / static_cast<double>(size_));
}

Result<std::unique_ptr<PersonSource>> openPersonSource(const std::filesystem::path& path) {
    // Opened once by hand first, for the system's reason when it cannot be.
    if (std::FILE* f = std::fopen(path.c_str(), "rb"); f != nullptr) {
        std::fclose(f);
    } else {
        return failure("The file could not be opened: " + std::string(std::strerror(errno)) + ".");
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return failure("The file could not be opened: " + std::string(std::strerror(EISDIR)) + ".");
    }
    LineReader probe(path);
    if (!probe.isOpen()) {
        return failure("The file could not be opened.");
    }
    std::string first;
    // read clears the line first, so a file of blank lines leaves `first` empty and is given to
    // the CSV reader.
    while (probe.read(first) && trimmed(first).empty()) {
    }
    // Compared in capitals after trimming, so "begin:vcard" with leading blanks also counts as a
    // vCard.
    if (upperAscii(trimmed(first)).rfind("BEGIN:VCARD", 0) == 0)
        return std::unique_ptr<PersonSource>(std::make_unique<VCardReader>(path));
    return std::unique_ptr<PersonSource>(std::make_unique<CsvReader>(path));
}

}  // namespace ntx
