#include "exchange/Import.h"

#include <cstdlib>

#include "data/BirthdayFile.h"
#include "exchange/PeopleWriter.h"
#include "exchange/PersonEntry.h"
#include "exchange/PersonSource.h"

namespace ntx {
namespace {

constexpr std::int64_t kProgressEvery = 256;

void keep(std::vector<std::string>& list, std::int64_t& leftOut, std::string text) {
    if (list.size() < kKeptMessages)
        list.push_back(std::move(text));
    else
        ++leftOut;
}

std::string collectedErrors(ErrorManager& errors) {
    std::string text;
    for (const ErrorRecord& e : errors.takeCollected()) {
        const MessageRequest m = ErrorManager::compose(e.code, e.details);
        text += (text.empty() ? "" : " ") + m.text;
    }
    return text;
}

// One pass over the file inside the open transaction. False when it must be rolled back.
bool readAll(FileAccessManager& people, PersonSource& source, Date today,
             const ExchangeProgress& progress, ImportSummary& s) {
    PeopleWriter writer(people);
    if (!writer.error().empty()) {
        s.error = "The Birthday file cannot be written: " + writer.error();
        return false;
    }
    RecordBuffer& person = people.buffer();
    ReadOutcome outcome;
    std::int64_t n = 0;
    while (source.next(person, outcome)) {
        if (progress && ++n % kProgressEvery == 0 && !progress(source.fractionRead())) {
            s.error = "The import was stopped; nothing has been added.";
            return false;
        }
        completePerson(person, today, outcome);
        if (!outcome.problem.empty()) {
            keep(s.problems, s.problemsLeftOut, outcome.place + ": " + outcome.problem);
            continue;
        }
        if (const auto found = writer.presence(person.values());
            found != PeopleWriter::Presence::Absent) {
            ++(found == PeopleWriter::Presence::InFile ? s.skipped : s.twice);
            continue;
        }
        if (!writer.add(person.values())) {
            s.error = "The people could not be added; nothing has been added. " + writer.error();
            return false;
        }
        ++s.added;
        for (const std::string& notice : outcome.notices)
            keep(s.notices, s.noticesLeftOut, outcome.place + ": " + notice);
    }
    return true;
}

// A folder of this process's own in the system's temporary folder, removed with what it holds.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "natalix-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

ImportSummary importInto(FileAccessManager& people, PersonSource& source, ImportMode mode,
                         Date today, const ExchangeProgress& progress) {
    ImportSummary s;
    if (!people.open()) {
        s.error = "The Birthday file could not be opened.";
        return s;
    }
    ErrorManager& errors = people.errors();
    const bool wasCollecting = errors.collecting();
    errors.setCollecting(true);
    bool ok = people.beginTransaction();
    if (!ok) s.error = "The Birthday file cannot be written. " + collectedErrors(errors);
    ok = ok && readAll(people, source, today, progress, s);
    if (ok && mode == ImportMode::Write) {
        ok = people.commitTransaction();
        if (!ok)
            s.error =
                "The people could not be added; nothing has been added. " + collectedErrors(errors);
        s.written = ok;
    }
    if (people.inTransaction()) people.rollbackTransaction();
    if (!ok) s.added = 0;
    errors.setCollecting(wasCollecting);
    people.buffer().clear();
    people.close();
    if (progress && ok) progress(1.0);
    return s;
}

}  // namespace

ImportSummary importPeople(FileAccessManager& people, const std::filesystem::path& file,
                           ImportMode mode, Date today, const ExchangeProgress& progress) {
    ImportSummary s;
    std::unique_ptr<PersonSource> source = openPersonSource(file, s.error);
    if (!source) return s;
    std::error_code ec;
    if (mode == ImportMode::Plan && !std::filesystem::exists(people.path(), ec)) {
        // Opening a missing Birthday file would create it; a plan writes nothing, so it is
        // made against an empty file of its own, out of the way.
        ScratchFolder scratch;
        if (scratch.path().empty()) {
            s.error = "The summary could not be made: no room for its working file.";
            return s;
        }
        FileAccessManager empty(people.def(), people.errors(), scratch.path());
        return importInto(empty, *source, mode, today, progress);
    }
    return importInto(people, *source, mode, today, progress);
}

std::vector<std::string> importReport(const ImportSummary& s, std::size_t maxLines) {
    std::vector<std::string> lines;
    if (!s.error.empty()) lines.push_back(s.error);
    const auto people = [](std::int64_t n) {
        return std::to_string(n) + (n == 1 ? " person" : " people");
    };
    lines.push_back(people(s.added) + (s.written ? " added." : " to add."));
    lines.push_back(people(s.skipped) +
                    " already present (same last name, first name and date of birth), skipped.");
    if (s.twice > 0)
        lines.push_back(people(s.twice) +
                        " twice in the file (same last name, first name and date of birth), "
                        "skipped.");
    const std::int64_t unread = static_cast<std::int64_t>(s.problems.size()) + s.problemsLeftOut;
    lines.push_back(std::to_string(unread) + (unread == 1 ? " card or line" : " cards or lines") +
                    " could not be read.");
    std::size_t shown = 0;
    std::int64_t more = s.problemsLeftOut + s.noticesLeftOut;
    for (const auto* list : {&s.problems, &s.notices}) {
        for (const std::string& line : *list) {
            if (shown < maxLines) {
                lines.push_back((list == &s.problems ? "Not read: " : "Note: ") + line);
                ++shown;
            } else {
                ++more;
            }
        }
    }
    if (more > 0) lines.push_back("... and " + std::to_string(more) + " more.");
    return lines;
}

}  // namespace ntx
