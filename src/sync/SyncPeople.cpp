#include "sync/SyncPeople.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "cards/CardPerson.h"
#include "cards/KeptCardText.h"
#include "cards/PeopleWithCards.h"
#include "cards/PeopleWriter.h"
#include "cards/PersonEntry.h"
#include "cards/VCardWriter.h"
#include "data/BirthdayFile.h"
#include "platform/dav/CardDavCollection.h"
#include "platform/dav/CardDavDiscovery.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/store/KeptCards.h"
#include "sync/SyncDecisions.h"
#include "sync/SyncFields.h"
#include "sync/SyncState.h"

namespace ntx {
namespace {

constexpr int kRounds = 3;

struct LocalPerson {
    std::int64_t rowid = 0;
    RecordValues values;
    KeptCard kept;
    std::string hash;  // syncedHash(values), kept up to date with them
};

struct RemoteChanges {
    std::vector<CardVersion> changed;
    QStringList removed;
    QString token;
};

// Where the progress stands after each step: the address book found, the people here read,
// the server's changes taken (then the writes to the server follow up to the end).
constexpr int kBookFound = 5;
constexpr int kPeopleRead = 10;
constexpr int kChangesTaken = 55;
constexpr int kWritten = 99;

// How many people's cards taken from the server are written here in one transaction, and
// how many written to the server are kept in the state in one.
constexpr qsizetype kCardsAtOnce = kCardsPerFetch;
constexpr std::size_t kStatesAtOnce = 50;

class SyncPass {
  public:
    SyncPass(FileAccessManager& people, DavHttp& http, Date today, const SyncProgress& progress)
        : people_(people), http_(http), today_(today), progress_(progress) {}

    SyncSummary run(const QUrl& url) {
        summary_.outcome = steps(url);
        if (summary_.outcome) tell(100);
        if (collection_)
            for (const QString& elsewhere : collection_->outside())
                summary_.notices << QStringLiteral(
                                        "The server named %1, which is outside the address "
                                        "book: it was ignored.")
                                        .arg(elsewhere);
        return summary_;
    }

  private:
    Status steps(const QUrl& url) {
        tell(0);
        if (Status s = openBook(url); !s) return s;
        tell(kBookFound);
        if (Status s = loadLocal(); !s) return s;
        tell(kPeopleRead);
        // After writing to the server the changes are asked for once more from the same
        // token: the server may not tell of a card that came and went since a token older
        // than our own writes, and another client may have written meanwhile.
        for (int round = 0; round < kRounds; ++round) {
            const int written = serverWrites();
            if (Status s = oneRound(); !s) return s;
            if (written == serverWrites()) break;
        }
        return {};
    }

    [[nodiscard]] int serverWrites() const {
        return summary_.server.added + summary_.server.changed + summary_.server.deleted;
    }

    Status oneRound() {
        DavResult<RemoteChanges> remote = remoteChanges();
        if (!remote) return remote.failure();
        if (Status s = takeRemote(remote->changed); !s) return s;
        for (const QString& path : remote->removed)
            if (Status s = takeRemoval(path.toStdString()); !s) return s;
        if (Status s = pushLocal(); !s) return s;
        if (Status s = pushDeletions(); !s) return s;
        return inTransaction([&] { return state_->setToken(remote->token.toStdString()); });
    }

    Status inTransaction(const std::function<Status()>& work) {
        return ntx::inTransaction(people_, work);
    }

    Status openBook(const QUrl& url) {
        if (Status s = people_.open(); !s) return s;
        opened_ = true;
        state_ = std::make_unique<SyncState>(people_.database());
        if (!state_->ready()) return state_->ready();
        cards_ = std::make_unique<KeptCards>(people_.database(), people_.def());
        if (!cards_->ready()) return cards_->ready();
        writer_ = std::make_unique<PeopleWriter>(people_);
        if (!writer_->status()) return writer_->status();
        Result<std::string> was = state_->book();
        if (!was) return was.failure();

        DavResult<AddressBookInfo> book = readAddressBook(http_, url);
        if (!book && book.problem() != DavProblem::NotFound) return book.failure();
        if (!book) {
            DavResult<CardDavAccount> account = discoverAddressBooks(http_, url);
            if (!account) return account.failure();
            // The book synced with before, when the account has several.
            book = account->books.front();
            for (const AddressBookInfo& b : account->books)
                if (bookId(b) == *was) book = b;
        }
        book_ = *book;
        summary_.book = book_.url;
        collection_ = std::make_unique<CardDavCollection>(http_, book_.url);
        if (Status s = inTransaction([&] { return state_->useBook(bookId(book_)); }); !s) return s;
        Result<std::map<std::string, SyncedPerson>> all = state_->all();
        if (!all) return all.failure();
        states_ = std::move(*all);
        for (const auto& [uid, st] : states_) byPath_[st.path] = uid;
        return {};
    }

    static std::string bookId(const AddressBookInfo& b) {
        return b.url.toString(QUrl::RemoveUserInfo).toStdString();
    }

    // Everybody here with their cards; a person without one gets one now, so that their UID
    // stays theirs from the first sync on.
    Status loadLocal() {
        return readPeopleWithCards(
            people_, *cards_, [this](const ViewRow& row, const KeptCard& card) {
                local_[card.uid] = LocalPerson{row.rowid, row.values, card, syncedHash(row.values)};
                return Status{};
            });
    }

    // What changed on the server since the last sync: its report of changes since the token
    // where it offers one and the state is whole; otherwise its list compared with the state.
    DavResult<RemoteChanges> remoteChanges() {
        Result<std::string> token = state_->token();
        const QString from = QString::fromStdString(token.valueOr({}));
        if (book_.offersSyncCollection && (!from.isEmpty() || states_.empty())) {
            DavResult<CollectionChanges> c = collection_->changesSince(from);
            if (c) {
                RemoteChanges r{{}, c->removed, c->token};
                for (CardVersion& v : c->changed)
                    if (!isKnown(v)) r.changed.push_back(std::move(v));
                return r;
            }
            if (c.problem() != DavProblem::TokenInvalid && c.problem() != DavProblem::ServerError &&
                c.problem() != DavProblem::BadAnswer && c.problem() != DavProblem::Forbidden)
                return c.failure();
        }
        RemoteChanges r;
        if (book_.offersSyncCollection) {
            DavResult<QString> t = collection_->syncToken();
            if (t) r.token = *t;
        }
        DavResult<std::vector<CardVersion>> listed = collection_->list();
        if (!listed) return listed.failure();
        std::set<std::string> there;
        for (CardVersion& v : *listed) {
            there.insert(v.path.toStdString());
            if (!isKnown(v)) r.changed.push_back(std::move(v));
        }
        for (const auto& [path, uid] : byPath_)
            if (!there.count(path)) r.removed << QString::fromStdString(path);
        return r;
    }

    // A card whose version the state holds: nothing new (our own write, or seen before).
    bool isKnown(const CardVersion& v) const {
        const auto at = byPath_.find(v.path.toStdString());
        return at != byPath_.end() && states_.at(at->second).etag == v.etag.toStdString();
    }

    Status takeRemote(const std::vector<CardVersion>& changed) {
        QStringList paths;
        for (const CardVersion& v : changed) paths << v.path;
        for (qsizetype i = 0; i < paths.size(); i += kCardsAtOnce) {
            DavResult<std::vector<CardText>> cards = collection_->fetch(paths.mid(i, kCardsAtOnce));
            if (!cards) return cards.failure();
            // One transaction for the batch: each person still goes in whole with their state.
            if (Status s = inTransaction([&]() -> Status {
                    for (const CardText& c : *cards)
                        if (Status t = takeCard(c); !t) return t;
                    return {};
                });
                !s)
                return s;
            tell(between(kPeopleRead, kChangesTaken, i + kCardsAtOnce, paths.size()));
        }
        return {};
    }

    // `done` of `total` as a point between `from` and `to`.
    static int between(int from, int to, qsizetype done, qsizetype total) {
        if (total <= 0) return to;
        return from + static_cast<int>((to - from) * std::min(done, total) / total);
    }

    // Tells how far the sync has come, only when it went further.
    void tell(int percent) {
        if (!progress_ || percent <= told_) return;
        told_ = percent;
        progress_(percent);
    }

    void saveConflict(const RecordValues& person, const QByteArray& card) {
        const std::filesystem::path folder = people_.path().parent_path() / kConflictsFolder;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string name = conflictFileName(person, QDateTime::currentDateTime());
        std::filesystem::path file = folder / (name + ".vcf");
        for (int n = 2; std::filesystem::exists(file); ++n)
            file = folder / (name + " (" + std::to_string(n) + ").vcf");
        QFile out(QString::fromStdString(file.string()));
        if (out.open(QIODevice::WriteOnly) && out.write(card) == card.size()) {
            ++summary_.conflicts;
        } else {
            summary_.notices << QStringLiteral(
                                    "The server's card of a conflict could not be saved in %1.")
                                    .arg(QString::fromStdString(folder.string()));
        }
    }

    // The person completed as the form saves them.
    RecordValues completed(const RecordValues& values) {
        RecordBuffer b(birthdayFile());
        b.setValues(values);
        ReadOutcome o;
        completePerson(b, today_, o);
        return b.values();
    }

    // A card new or changed on the server.
    Status takeCard(const CardText& c) {
        const std::string path = c.path.toStdString();
        CardPerson there = personFromCardText(c.text.toStdString(), today_);
        if (!there.problem.empty()) {
            summary_.notices << QStringLiteral("%1: %2").arg(c.path,
                                                             QString::fromStdString(there.problem));
            return {};
        }
        const auto known = byPath_.find(path);
        std::string uid = known != byPath_.end() ? known->second : there.kept.uid;
        if (uid.empty()) uid = newCardUid();
        there.kept.uid = uid;
        if (there.kept.rev.empty()) there.kept.rev = revisionNow();
        std::string thereText = syncedText(there.person);
        const SyncedPerson agreed{path, c.etag.toStdString(), syncedHashOf(thereText),
                                  std::move(thereText)};
        const auto here = local_.find(uid);
        const auto st = states_.find(uid);
        const bool changedHere = here != local_.end() && isChangedHere(uid, here->second);
        const SyncAction action =
            decideSync({here != local_.end(), true, st != states_.end(), changedHere, true});
        if (action == SyncAction::AddHere) return addHere(uid, there, agreed);

        LocalPerson& p = here->second;
        RecordValues values = there.person;
        if (action == SyncAction::Merge) {
            // Without a state (a card written by a sync stopped before it kept the state) the
            // person's own card, read back, stands for the last agreement.
            const std::optional<RecordValues> base =
                st == states_.end()
                    ? std::optional<RecordValues>(
                          personFromCardText(cardOf(p).toStdString(), today_).person)
                    : syncedFromText(st->second.base, people_.def());
            const MergedPerson m = mergeSynced(base, p.values, there.person);
            if (m.conflict()) saveConflict(p.values, c.text);
            values = completed(withSyncedFieldsOf(p.values, m.person));
        }
        Status done = inTransaction([&]() -> Status {
            Result<bool> written = writer_->update(p.rowid, values, there.kept);
            if (!written.ok()) return written.failure();
            if (*written) ++summary_.here.changed;
            return remember(uid, agreed);
        });
        if (!done) return done;
        p.hash = action == SyncAction::Merge ? syncedHash(values) : agreed.hash;
        p.values = std::move(values);
        p.kept = there.kept;
        return {};
    }

    Status addHere(const std::string& uid, const CardPerson& there, const SyncedPerson& agreed) {
        std::int64_t rowid = 0;
        Status added = inTransaction([&]() -> Status {
            if (Status s = writer_->add(there.person, there.kept); !s) return s;
            Result<std::int64_t> at = writer_->withUid(uid);
            if (!at) return at.failure();
            rowid = *at;
            return remember(uid, agreed);
        });
        if (!added) return added;
        ++summary_.here.added;
        local_[uid] = LocalPerson{rowid, there.person, there.kept, agreed.hash};
        return {};
    }

    Status remember(const std::string& uid, const SyncedPerson& st) {
        if (Status s = state_->put(uid, st); !s) return s;
        states_[uid] = st;
        byPath_[st.path] = uid;
        return {};
    }

    Status forget(const std::string& uid) {
        if (Status s = state_->forget(uid); !s) return s;
        const auto st = states_.find(uid);
        if (st != states_.end()) {
            byPath_.erase(st->second.path);
            states_.erase(st);
        }
        return {};
    }

    // A card deleted on the server: the person goes here too, unless changed here since the
    // last sync; then they are kept and go up again as new.
    Status takeRemoval(const std::string& path) {
        const auto known = byPath_.find(path);
        if (known == byPath_.end()) return {};
        const std::string uid = known->second;
        const auto here = local_.find(uid);
        const bool changedHere = here != local_.end() && isChangedHere(uid, here->second);
        const SyncAction action =
            decideSync({here != local_.end(), false, true, changedHere, false});
        if (action == SyncAction::ForgetState) return inTransaction([&] { return forget(uid); });
        if (action == SyncAction::KeepHereAsNew) {
            summary_.notices
                << QStringLiteral("%1 was deleted on the server but changed here: kept.")
                       .arg(QString::fromStdString(syncPersonName(here->second.values)));
            return inTransaction([&] { return forget(uid); });
        }
        const std::int64_t rowid = here->second.rowid;
        if (Status s = inTransaction([&]() -> Status {
                if (Status r = writer_->remove(rowid); !r) return r;
                return forget(uid);
            });
            !s)
            return s;
        local_.erase(here);
        ++summary_.here.deleted;
        return {};
    }

    // The card of a person here as it goes to the server.
    static QByteArray cardOf(const LocalPerson& p) {
        return QByteArray::fromStdString(vcardText(p.values, VCardVersion::V4, &p.kept));
    }

    // Whether the person changed here since the two sides last agreed (always, without a
    // kept agreement).
    bool isChangedHere(const std::string& uid, const LocalPerson& p) const {
        const auto st = states_.find(uid);
        return st == states_.end() || st->second.hash != p.hash;
    }

    // The people to write to the server: new or changed here.
    std::vector<std::string> toPush() const {
        std::vector<std::string> uids;
        for (const auto& [uid, p] : local_) {
            const bool agreed = states_.count(uid) > 0;
            const SyncAction action =
                decideSync({true, agreed, agreed, isChangedHere(uid, p), false});
            if (action == SyncAction::PutNew || action == SyncAction::PutChanged)
                uids.push_back(uid);
        }
        return uids;
    }

    // Writes the people new or changed here to the server. What the server took is kept in
    // the state a batch at a time: a card written but not yet kept is found again by the
    // next sync (its path is the person's UID, its content the person's).
    Status pushLocal() {
        const std::vector<std::string> uids = toPush();
        std::vector<std::pair<std::string, SyncedPerson>> written;
        const auto keepWritten = [&]() -> Status {
            Status kept = inTransaction([&]() -> Status {
                for (const auto& [uid, st] : written)
                    if (Status s = remember(uid, st); !s) return s;
                return {};
            });
            written.clear();
            return kept;
        };
        for (std::size_t i = 0; i < uids.size(); ++i) {
            tell(between(kChangesTaken, kWritten, static_cast<qsizetype>(i),
                         static_cast<qsizetype>(uids.size())));
            const std::string& uid = uids[i];
            LocalPerson& p = local_.at(uid);
            const auto st = states_.find(uid);
            const bool isNew = st == states_.end();
            DavResult<CardVersion> put = isNew ? putNew(uid, p) : putChanged(uid, p, st->second);
            if (!put) {
                (void)keepWritten();  // the failure that stopped the sync is the one told
                return put.failure();
            }
            ++(isNew ? summary_.server.added : summary_.server.changed);
            // A merge on the way may have changed the person here.
            std::string text = syncedText(p.values);
            written.emplace_back(uid, SyncedPerson{put->path.toStdString(), put->etag.toStdString(),
                                                   syncedHashOf(text), std::move(text)});
            if (written.size() >= kStatesAtOnce)
                if (Status s = keepWritten(); !s) return s;
        }
        return keepWritten();
    }

    // A person new to the server, at a path named after their UID. A card there already with
    // their UID is theirs, written before a sync was stopped: it is written over.
    DavResult<CardVersion> putNew(const std::string& uid, const LocalPerson& p) {
        QString name = QString::fromStdString(uid);
        if (name.startsWith(QLatin1String("urn:uuid:"))) name = name.mid(9);
        const QString path = collection_->pathForNew(name);
        DavResult<QByteArray> etag = collection_->put(path, cardOf(p), {});
        if (etag) return CardVersion{path, *etag};
        if (etag.problem() != DavProblem::PreconditionFailed) return etag.failure();
        DavResult<std::vector<CardText>> there = collection_->fetch({path});
        if (!there) return there.failure();
        if (there->empty()) return etag.failure();
        const CardPerson theirs = personFromCardText(there->front().text.toStdString(), today_);
        if (theirs.kept.uid != uid) {
            const QString other = collection_->pathForNew(
                name + QLatin1Char('-') + QString::fromStdString(newCardUid()).mid(9));
            DavResult<QByteArray> again = collection_->put(other, cardOf(p), {});
            if (!again) return again.failure();
            return CardVersion{other, *again};
        }
        DavResult<QByteArray> over = collection_->put(path, cardOf(p), there->front().etag);
        if (!over) return over.failure();
        return CardVersion{path, *over};
    }

    // A person changed here. When the card changed on the server meanwhile, the two are
    // merged first; when it was deleted there, it goes up again as new.
    DavResult<CardVersion> putChanged(const std::string& uid, LocalPerson& p,
                                      const SyncedPerson& st) {
        const QString path = QString::fromStdString(st.path);
        DavResult<QByteArray> etag =
            collection_->put(path, cardOf(p), QByteArray::fromStdString(st.etag));
        if (etag) return CardVersion{path, *etag};
        if (etag.problem() != DavProblem::PreconditionFailed) return etag.failure();
        DavResult<std::vector<CardText>> there = collection_->fetch({path});
        if (!there) return there.failure();
        if (there->empty()) {
            DavResult<QByteArray> anew = collection_->put(path, cardOf(p), {});
            if (!anew) return anew.failure();
            return CardVersion{path, *anew};
        }
        if (Status s = takeCard(there->front()); !s)
            return DavError{DavProblem::ServerError, QString::fromStdString(s.error())};
        DavResult<QByteArray> merged =
            collection_->put(path, cardOf(local_.at(uid)), there->front().etag);
        if (!merged) return merged.failure();
        return CardVersion{path, *merged};
    }

    // People deleted here since the last sync: their cards go, unless changed on the server
    // meanwhile; then the server's card comes back here.
    Status pushDeletions() {
        std::vector<std::string> gone;
        for (const auto& [uid, st] : states_)
            if (decideSync({local_.count(uid) > 0, true, true, false, false}) ==
                SyncAction::DeleteThere)
                gone.push_back(uid);
        for (const std::string& uid : gone) {
            const SyncedPerson st = states_.at(uid);
            DavStatus removed = collection_->remove(QString::fromStdString(st.path),
                                                    QByteArray::fromStdString(st.etag));
            if (removed) {
                if (Status s = inTransaction([&] { return forget(uid); }); !s) return s;
                ++summary_.server.deleted;
                continue;
            }
            if (removed.problem() != DavProblem::PreconditionFailed) return removed.failure();
            DavResult<std::vector<CardText>> there =
                collection_->fetch({QString::fromStdString(st.path)});
            if (!there) return there.failure();
            for (const CardText& c : *there)
                if (Status s = takeCard(c); !s) return s;
        }
        return {};
    }

    FileAccessManager& people_;
    DavHttp& http_;
    Date today_;
    const SyncProgress& progress_;
    int told_ = -1;
    SyncSummary summary_;
    AddressBookInfo book_;
    bool opened_ = false;
    std::unique_ptr<CardDavCollection> collection_;
    std::unique_ptr<SyncState> state_;
    std::unique_ptr<KeptCards> cards_;
    std::unique_ptr<PeopleWriter> writer_;
    std::map<std::string, LocalPerson> local_;    // by UID
    std::map<std::string, SyncedPerson> states_;  // by UID
    std::map<std::string, std::string> byPath_;   // UID by path

  public:
    ~SyncPass() {
        writer_.reset();
        cards_.reset();
        state_.reset();
        if (opened_) people_.close();
    }
};

}  // namespace

SyncSummary syncPeople(FileAccessManager& people, DavHttp& http, const QUrl& url, Date today,
                       const SyncProgress& progress) {
    return SyncPass(people, http, today, progress).run(url);
}

QStringList syncReport(const SyncSummary& s) {
    const auto counts = [](const char* side, const SyncCounts& c) {
        return QStringLiteral("%1: %2 added, %3 changed, %4 deleted")
            .arg(QLatin1String(side))
            .arg(c.added)
            .arg(c.changed)
            .arg(c.deleted);
    };
    QStringList lines{counts("server", s.server), counts("here", s.here),
                      QStringLiteral("conflicts: %1, saved in %2")
                          .arg(s.conflicts)
                          .arg(QLatin1String(kConflictsFolder))};
    if (!s.calendar.isEmpty()) lines << s.calendar;
    lines += s.notices;
    return lines;
}

}  // namespace ntx
