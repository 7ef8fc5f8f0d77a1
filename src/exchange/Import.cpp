/*
 * Imports people from a file into the Birthday file in steps. begin() opens the source and the
 * Birthday file inside one transaction; for a plan against a missing Birthday file it opens an
 * empty one in a scratch folder instead. Each step() reads people until its deadline, and take()
 * updates, skips or adds each one. finish() commits only in Write mode once the whole file was
 * read; in every other case close() rolls the transaction back. begin() sets the transaction, the
 * error manager's collecting mode and the long-write hold, and close() undoes all three.
 */
#include "exchange/Import.h"

#include <cstdlib>

#include "cards/KeptCardText.h"
#include "cards/PeopleWriter.h"
#include "cards/PersonEntry.h"
#include "cards/PersonSource.h"
#include "data/BirthdayFile.h"

namespace ntx {
namespace {

// How often a step looks at the clock, in people read.
constexpr std::int64_t kDeadlineEvery = 16;

// Keeps at most kKeptMessages texts and only counts the rest, so the lists stay bounded for any
// size of file; importReport adds these counts to its "... and N more".
void keep(std::vector<std::string>& list, std::int64_t& leftOut, std::string text) {
    if (list.size() < kKeptMessages)
        list.push_back(std::move(text));
    else
        ++leftOut;
}

// Joins the composed texts of the collected errors with single spaces; it gives an empty string
// when none were collected.
std::string collectedErrors(ErrorManager& errors) {
    std::string text;
    for (const ErrorRecord& e : errors.takeCollected()) {
        const MessageRequest m = ErrorManager::compose(e.code, e.details);
        text += (text.empty() ? "" : " ") + m.text;
    }
    return text;
}

std::string people(std::int64_t n) {
    // people(1) gives "1 person"; 0 or 2 give "0 people" and "2 people".
    return std::to_string(n) + (n == 1 ? " person" : " people");
}

// The counts of people added that the user should know of; none when there are none.
void addCountLines(const ImportSummary& s, std::vector<std::string>& lines) {
    // Both counts share one line, shown when either is above 0; 2 and 0 give "2 named by their
    // organisation, 0 by their e-mail address."
    if (s.namedByOrganisation + s.namedByEmail > 0)
        lines.push_back("People without a personal name: " + std::to_string(s.namedByOrganisation) +
                        " named by their organisation, " + std::to_string(s.namedByEmail) +
                        " by their e-mail address.");
    if (s.partialBirthdays > 0)
        lines.push_back(people(s.partialBirthdays) +
                        " with a birthday that is not a whole date: no date of birth, the "
                        "birthday is in the notes.");
    if (s.withExtras > 0)
        lines.push_back(people(s.withExtras) +
                        " with more telephones, e-mail addresses or addresses than the record has "
                        "fields for: what does not fit is listed below; it stays with the "
                        "person's card and goes out again in vCard exports.");
}

}  // namespace

// A folder of this process's own in the system's temporary folder, removed with what it holds.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "natalix-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the XXXXXX in the buffer. On any
        // failure path_ stays empty, which begin() checks before using the folder.
        if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form of remove_all reports errors instead of throwing, so the destructor
        // never throws.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Nothing is opened here; the first step() opens the files.
ImportPass::ImportPass(FileAccessManager& people, std::filesystem::path file, ImportMode mode,
                       Date today)
    : people_(people), file_(std::move(file)), mode_(mode), today_(today) {}

// A pass left before its end adds nobody.
ImportPass::~ImportPass() {
    close();
}

bool ImportPass::fail(const std::string& why) {
    // Only the first failure's reason is kept, since outcome is set only while it still holds
    // success. The false return lets callers write "return fail(...)".
    if (summary_.outcome) summary_.outcome = failure(why);
    phase_ = Phase::Failed;
    return false;
}

// Opens the file read, the Birthday file and its transaction.
bool ImportPass::begin() {
    Result<std::unique_ptr<PersonSource>> source = openPersonSource(file_);
    if (!source) return fail(source.error());
    source_ = std::move(*source);
    if (!keepCards_) source_->keepNoCards();
    target_ = &people_;
    std::error_code ec;
    if (mode_ == ImportMode::Plan && !std::filesystem::exists(people_.path(), ec)) {
        // Opening a missing Birthday file would create it; a plan writes nothing, so it is
        // made against an empty file of its own, out of the way.
        scratch_ = std::make_unique<ScratchFolder>();
        if (scratch_->path().empty())
            return fail("The summary could not be made: no room for its working file.");
        // The empty file shares the real file's definition and error manager, so its errors are
        // reported in the same place.
        empty_ =
            std::make_unique<FileAccessManager>(people_.def(), people_.errors(), scratch_->path());
        target_ = empty_.get();
    }
    if (!openShowing(*target_)) return fail("The Birthday file could not be opened.");
    open_ = true;
    ErrorManager& errors = target_->errors();
    // Saved so that close() can put the error manager's collecting mode back as it was.
    wasCollecting_ = errors.collecting();
    errors.setCollecting(true);
    if (!target_->beginTransaction())
        return fail("The Birthday file cannot be written. " + collectedErrors(errors));
    // The one transaction lasts many slices: the program's other windows are told at once
    // that the file is busy rather than waiting for its lock.
    target_->holdForLongWrite(true);
    writer_ = std::make_unique<PeopleWriter>(*target_);
    if (!writer_->status())
        return fail("The Birthday file cannot be written: " + writer_->status().error());
    phase_ = Phase::Reading;
    return true;
}

bool ImportPass::step(std::chrono::steady_clock::time_point deadline) {
    // The first step opens everything; after a failed begin() the phase is Failed, so this and
    // later steps return false.
    if (phase_ == Phase::Start && !begin()) return false;
    if (phase_ != Phase::Reading) return false;
    RecordBuffer& person = target_->buffer();
    ReadOutcome outcome;
    std::int64_t n = 0;
    ImportSummary& s = summary_;
    // A person with a reading problem is not added; only its place and problem are kept. A failed
    // take() fails the whole pass, and the transaction is then rolled back.
    while (source_->next(person, outcome)) {
        completePerson(person, today_, outcome);
        if (!outcome.problem.empty()) {
            keep(s.problems, s.problemsLeftOut, outcome.place + ": " + outcome.problem);
        } else if (Status taken = take(person.values(), outcome); !taken) {
            return fail("The people could not be added; nothing has been added. " + taken.error());
        }
        // The clock is read only every 16 people. With the deadline passed after the 5th person,
        // the step still reads up to the 16th before it returns, so a slice can run over by up to
        // 15 people.
        if (++n % kDeadlineEvery == 0 && std::chrono::steady_clock::now() >= deadline) return true;
    }
    // Reached only when the source has no more people, which is the only way finish() can commit.
    phase_ = Phase::End;
    return false;
}

Status ImportPass::take(const RecordValues& person, const ReadOutcome& outcome) {
    // A card that is here already (its UID) brings that person up to date, under whatever
    // name they had.
    if (!outcome.kept.uid.empty()) {
        const Result<std::int64_t> known = writer_->withUid(outcome.kept.uid);
        if (!known) return known.failure();
        if (*known > 0) {
            KeptCard card = outcome.kept;
            if (card.rev.empty()) card.rev = revisionNow();
            const Result<bool> changed = writer_->update(*known, person, card);
            if (!changed.ok()) return changed.failure();
            // An update that changes nothing counts as skipped, and its notices and extras are not
            // counted.
            if (!*changed) {
                ++summary_.skipped;
                return {};
            }
            ++summary_.updated;
            count(outcome);
            return {};
        }
    }
    const Result<PeopleWriter::Presence> found = writer_->presence(person);
    if (!found) return found.failure();
    if (*found != PeopleWriter::Presence::Absent) {
        // A person already in the Birthday file is skipped; any other presence counts as twice in
        // the file being read.
        ++(*found == PeopleWriter::Presence::InFile ? summary_.skipped : summary_.twice);
        return {};
    }
    KeptCard card = outcome.kept;
    // A revision is stamped only when there is card text to keep.
    if (!card.card.empty() && card.rev.empty()) card.rev = revisionNow();
    if (Status added = writer_->add(person, card); !added) return added;
    ++summary_.added;
    count(outcome);
    return {};
}

// What the summary tells of a person added.
void ImportPass::count(const ReadOutcome& outcome) {
    ImportSummary& s = summary_;
    for (const std::string& notice : outcome.notices)
        keep(s.notices, s.noticesLeftOut, outcome.place + ": " + notice);
    if (outcome.namedBy == NamedBy::Organisation) ++s.namedByOrganisation;
    if (outcome.namedBy == NamedBy::EmailAddress) ++s.namedByEmail;
    if (outcome.partialBirthday) ++s.partialBirthdays;
    if (outcome.extras.empty()) return;
    ++s.withExtras;
    std::string line = outcome.place + ": ";
    // Extras are joined with "; ", so two extras a and b give "place: a; b" as one kept line.
    for (std::size_t i = 0; i < outcome.extras.size(); ++i)
        line += (i == 0 ? "" : "; ") + outcome.extras[i];
    keep(s.extras, s.extrasLeftOut, std::move(line));
}

double ImportPass::fraction() const {
    if (phase_ == Phase::End) return 1.0;
    // Before the source is opened there is nothing read, so the share is 0; at the end it is
    // exactly 1.
    return source_ ? source_->fractionRead() : 0.0;
}

ImportSummary ImportPass::finish(bool stopped) {
    // A pass that did not read to the end fails here, so it is neither committed nor counted as
    // added.
    if (phase_ == Phase::Start || phase_ == Phase::Reading)
        fail(stopped ? "The import was stopped; nothing has been added."
                     : "The import was not finished; nothing has been added.");
    // A plan that reached its end commits nothing; close() rolls its work back.
    if (phase_ == Phase::End && mode_ == ImportMode::Write) {
        summary_.written = target_->commitTransaction().ok();
        if (!summary_.written)
            fail("The people could not be added; nothing has been added. " +
                 collectedErrors(target_->errors()));
    }
    // Additions from a failed pass were rolled back, so they are not reported as added.
    if (phase_ == Phase::Failed) summary_.added = 0;
    close();
    return summary_;
}

// Rolls back what is not committed and closes the files.
void ImportPass::close() {
    // The writer is released before the file it writes through is closed.
    writer_.reset();
    if (open_) {
        // After a successful commit the file is no longer in a transaction, so nothing is undone.
        if (target_->inTransaction()) target_->rollbackTransaction();
        target_->holdForLongWrite(false);
        target_->errors().setCollecting(wasCollecting_);
        target_->buffer().clear();
        target_->close();
        open_ = false;
    }
    source_.reset();
    // The empty file's manager is released before its scratch folder is removed.
    empty_.reset();
    scratch_.reset();
}

ImportSummary importPeople(FileAccessManager& people, const std::filesystem::path& file,
                           ImportMode mode, Date today, const ExchangeProgress& progress) {
    // The pass lives on this stack, so its destructor rolls back and closes whatever runWholePass
    // leaves open.
    ImportPass pass(people, file, mode, today);
    return runWholePass(pass, progress);
}

// First come the count lines, then up to maxLines kept messages in the order problems, notices,
// extras; everything beyond goes into one "more" count. With maxLines 2, three kept problems and
// one left out, two "Not read:" lines are shown, followed by "... and 2 more."
std::vector<std::string> importReport(const ImportSummary& s, std::size_t maxLines) {
    std::vector<std::string> lines;
    if (!s.outcome) lines.push_back(s.outcome.error());
    // A plan never sets written, so it says "to add" instead of "added".
    lines.push_back(people(s.added) + (s.written ? " added." : " to add."));
    if (s.updated > 0)
        lines.push_back(people(s.updated) + (s.written ? " updated" : " to update") +
                        " (a card that is here already, by its UID).");
    lines.push_back(people(s.skipped) +
                    " already present (same last name, first name and date of birth), skipped.");
    if (s.twice > 0)
        lines.push_back(people(s.twice) +
                        " twice in the file (same last name, first name and date of birth), "
                        "skipped.");
    // Problems left out of the list still count as unread cards or lines.
    const std::int64_t unread = static_cast<std::int64_t>(s.problems.size()) + s.problemsLeftOut;
    lines.push_back(std::to_string(unread) + (unread == 1 ? " card or line" : " cards or lines") +
                    " could not be read.");
    addCountLines(s, lines);
    std::size_t shown = 0;
    std::int64_t more = s.problemsLeftOut + s.noticesLeftOut + s.extrasLeftOut;
    for (const auto* list : {&s.problems, &s.notices, &s.extras}) {
        const char* kind = list == &s.problems  ? "Not read: "
                           : list == &s.notices ? "Note: "
                                                : "Not in a field: ";
        for (const std::string& line : *list) {
            if (shown < maxLines) {
                lines.push_back(kind + line);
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
