#include "sync/SyncBirthdays.h"

#include <QCryptographicHash>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "cards/ICalendarWriter.h"
#include "cards/PeopleWithCards.h"
#include "platform/dav/CalDavCalendar.h"
#include "platform/store/KeptCards.h"
#include "sync/CalendarState.h"

namespace ntx {
namespace {

// The hash of an event's text without its DTSTAMP line, which changes with every writing.
std::string eventHash(const std::string& text) {
    QByteArray kept;
    for (const QByteArray& line : QByteArray::fromStdString(text).split('\n'))
        if (!line.startsWith("DTSTAMP")) kept += line + '\n';
    return QCryptographicHash::hash(kept, QCryptographicHash::Sha1).toHex().toStdString();
}

// The UID line of an iCalendar object, unfolded and as written (escapes and all); empty when
// it has none.
QByteArray uidLine(QByteArray text) {
    text.replace("\r\n ", "").replace("\r\n\t", "").replace("\r\n", "\n");
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith("UID:") || line.startsWith("UID;")) return line;
    return {};
}

// A hex digest naming the second place an event may go.
QString shortHash(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// A person whose event is to be written.
struct Pending {
    std::string uid;  // the person's card UID
    std::string text;
    std::string hash;
};

struct Written {
    PublishedEvent event;
    bool existed = false;  // it was written over an event already there
};

class PublishPass {
  public:
    PublishPass(FileAccessManager& people, DavHttp& http, const std::function<void(int)>& progress)
        : people_(people), http_(http), progress_(progress) {}

    ~PublishPass() {
        cards_.reset();
        state_.reset();
        if (opened_) people_.close();
    }
    PublishPass(const PublishPass&) = delete;
    PublishPass& operator=(const PublishPass&) = delete;

    BirthdaySyncSummary run(const QUrl& accountUrl) {
        summary_.outcome = steps(accountUrl);
        if (calendar_)
            for (const QString& elsewhere : calendar_->outside())
                summary_.notices << QStringLiteral(
                                        "The server named %1, which is outside the calendar: "
                                        "it was ignored.")
                                        .arg(elsewhere);
        return summary_;
    }

  private:
    Status steps(const QUrl& accountUrl) {
        if (Status s = openFile(); !s) return s;
        if (Status s = openCalendar(accountUrl); !s) return s;
        if (Status s = loadPeople(); !s) return s;
        std::vector<std::string> gone;
        for (const auto& [uid, st] : states_)
            if (!withEvent_.count(uid)) gone.push_back(uid);
        const std::size_t total = pending_.size() + gone.size();
        std::size_t done = 0;
        for (const Pending& p : pending_) {
            if (Status s = publish(p); !s) return s;
            report(++done, total);
        }
        for (const std::string& uid : gone) {
            if (Status s = unpublish(uid); !s) return s;
            report(++done, total);
        }
        if (total == 0) report(1, 1);
        return {};
    }

    void report(std::size_t done, std::size_t total) {
        if (progress_) progress_(static_cast<int>(done * 100 / total));
    }

    Status inTransaction(const std::function<Status()>& work) {
        return ntx::inTransaction(people_, work);
    }

    Status openFile() {
        if (Status s = people_.open(); !s) return s;
        opened_ = true;
        state_ = std::make_unique<CalendarState>(people_.database());
        if (!state_->ready()) return state_->ready();
        cards_ = std::make_unique<KeptCards>(people_.database(), people_.def());
        if (!cards_->ready()) return cards_->ready();
        return {};
    }

    Status openCalendar(const QUrl& accountUrl) {
        Result<std::string> was = state_->calendar();
        if (!was) return was.failure();
        DavResult<CalendarInfo> found =
            findCalendar(http_, accountUrl, QUrl(QString::fromStdString(*was)));
        if (!found) return found.failure();
        summary_.calendar = found->url;
        if (found->created)
            summary_.notices << QStringLiteral("The calendar \"%1\" was made at %2.")
                                    .arg(found->displayName,
                                         found->url.toString(QUrl::RemoveUserInfo));
        calendar_ = std::make_unique<CalDavCalendar>(http_, found->url);
        const std::string id = found->url.toString(QUrl::RemoveUserInfo).toStdString();
        if (Status s = inTransaction([&] { return state_->useCalendar(id); }); !s) return s;
        Result<std::map<std::string, PublishedEvent>> all = state_->all();
        if (!all) return all.failure();
        states_ = std::move(*all);
        // What the calendar holds now: an event changed or deleted there by someone else is
        // written again.
        DavResult<std::vector<DavMember>> listed = calendar_->list();
        if (!listed) return listed.failure();
        for (const DavMember& m : *listed) listed_[m.path.toStdString()] = m.etag.toStdString();
        return {};
    }

    // Everybody with a birthday; those whose event is not on the server as last written are
    // pending. A person without a kept card gets one now, so that their UID, and with it
    // their event's, stays theirs from the first sync on.
    Status loadPeople() {
        BirthdayEvents events(BirthdayEventOptions{-1, std::time(nullptr)});
        return readPeopleWithCards(people_, *cards_, [&](const ViewRow& row, const KeptCard& card) {
            return loadPerson(row, card.uid, events);
        });
    }

    Status loadPerson(const ViewRow& row, const std::string& uid, BirthdayEvents& events) {
        // Empty for a person without a valid date of birth.
        const std::string event = events.event(row.values, uid);
        if (event.empty()) return {};
        // Two records whose cards share a UID have one event: the first one's.
        if (!withEvent_.insert(uid).second) return {};
        const std::string text = calendarBegin() + event + calendarEnd();
        const std::string hash = eventHash(text);
        const auto st = states_.find(uid);
        if (st != states_.end() && st->second.hash == hash) {
            const auto there = listed_.find(st->second.path);
            if (there != listed_.end() && there->second == st->second.etag) return {};
        }
        pending_.push_back({uid, text, hash});
        return {};
    }

    Status publish(const Pending& p) {
        const QByteArray text = QByteArray::fromStdString(p.text);
        const auto st = states_.find(p.uid);
        const bool known = st != states_.end() && listed_.count(st->second.path);
        DavResult<Written> written =
            known
                ? putChanged(st->second.path, text, st->second.etag)
                : putNew(st != states_.end() ? QString::fromStdString(st->second.path) : QString(),
                         birthdayEventUid(p.uid), text);
        if (!written) return written.failure();
        ++(written->existed ? summary_.changed : summary_.added);
        written->event.hash = p.hash;
        if (Status s = inTransaction([&] { return state_->put(p.uid, written->event); }); !s)
            return s;
        states_[p.uid] = written->event;
        return {};
    }

    // An event new to the server (or gone from it), at `path` or at a path named after its
    // UID. An event there already with the same UID is ours, written by a sync that was
    // stopped before it kept its state: it is written over. One with another UID (two UIDs
    // that make the same name) is left alone, and ours goes to a second place named after its
    // UID too, so that a sync stopped after writing it finds it there again.
    DavResult<Written> putNew(const QString& path, const std::string& eventUid,
                              const QByteArray& text) {
        const QString uid = QString::fromStdString(eventUid);
        const QStringList places =
            path.isEmpty()
                ? QStringList{calendar_->pathForNew(uid),
                              calendar_->pathForNew(uid + QLatin1Char('-') + shortHash(uid))}
                : QStringList{path};
        for (const QString& place : places) {
            DavResult<std::optional<Written>> written = putAt(place, text);
            if (!written) return written.failure();
            if (*written) return **written;
            summary_.notices << QStringLiteral("%1 holds another event than %2.").arg(place, uid);
        }
        return DavError{
            DavProblem::PreconditionFailed,
            QStringLiteral("The event %1 finds its places on the server taken.").arg(uid)};
    }

    // Writes the new event at `path`: nothing when another event is there.
    DavResult<std::optional<Written>> putAt(const QString& path, const QByteArray& text) {
        DavResult<QByteArray> etag = calendar_->put(path, text, {});
        if (etag)
            return std::optional<Written>{{{path.toStdString(), etag->toStdString(), {}}, false}};
        if (etag.problem() != DavProblem::PreconditionFailed) return etag.failure();
        DavResult<DavMemberText> there = calendar_->get(path);
        if (!there && there.problem() != DavProblem::NotFound) return there.failure();
        if (!there) {
            DavResult<Written> fresh = putFresh(path, text);
            if (!fresh) return fresh.failure();
            return std::optional<Written>(*fresh);
        }
        if (uidLine(there->text) != uidLine(text)) return std::optional<Written>();
        QByteArray current = there->etag;
        if (current.isEmpty() || current.startsWith("W/")) {
            DavResult<QByteArray> read = calendar_->etagOf(path);
            if (!read) return read.failure();
            current = *read;
        }
        DavResult<QByteArray> over = calendar_->put(path, text, current);
        if (!over) return over.failure();
        return std::optional<Written>{{{path.toStdString(), over->toStdString(), {}}, true}};
    }

    DavResult<Written> putFresh(const QString& path, const QByteArray& text) {
        DavResult<QByteArray> etag = calendar_->put(path, text, {});
        if (!etag) return etag.failure();
        return Written{{path.toStdString(), etag->toStdString(), {}}, false};
    }

    // An event written before. When it was changed on the server by someone else since (the
    // write over the version we know is refused), ours is written over theirs all the same:
    // this book is the source of the calendar, which only shows it.
    DavResult<Written> putChanged(const std::string& where, const QByteArray& text,
                                  const std::string& etag) {
        const QString path = QString::fromStdString(where);
        DavResult<QByteArray> written = calendar_->put(path, text, QByteArray::fromStdString(etag));
        if (written) return Written{{where, written->toStdString(), {}}, true};
        if (written.problem() != DavProblem::PreconditionFailed) return written.failure();
        DavResult<QByteArray> current = calendar_->etagOf(path);
        if (!current && current.problem() != DavProblem::NotFound) return current.failure();
        if (!current) return putFresh(path, text);
        DavResult<QByteArray> over = calendar_->put(path, text, *current);
        if (!over) return over.failure();
        return Written{{where, over->toStdString(), {}}, true};
    }

    // The event of a person gone here or without a birthday now. Changed on the server by
    // someone else since, it goes all the same: the book no longer has it.
    Status unpublish(const std::string& uid) {
        const PublishedEvent st = states_.at(uid);
        const QString path = QString::fromStdString(st.path);
        DavStatus removed = calendar_->remove(path, QByteArray::fromStdString(st.etag));
        if (!removed && removed.problem() == DavProblem::PreconditionFailed) {
            DavResult<QByteArray> current = calendar_->etagOf(path);
            if (!current && current.problem() != DavProblem::NotFound) return current.failure();
            removed = current ? calendar_->remove(path, *current) : DavStatus{};
        }
        if (!removed) return removed.failure();
        if (Status s = inTransaction([&] { return state_->forget(uid); }); !s) return s;
        states_.erase(uid);
        ++summary_.deleted;
        return {};
    }

    FileAccessManager& people_;
    DavHttp& http_;
    const std::function<void(int)>& progress_;
    BirthdaySyncSummary summary_;
    bool opened_ = false;
    std::unique_ptr<CalendarState> state_;
    std::unique_ptr<KeptCards> cards_;
    std::unique_ptr<CalDavCalendar> calendar_;
    std::map<std::string, PublishedEvent> states_;  // by the person's UID
    std::map<std::string, std::string> listed_;     // etag by path, as the server lists them
    std::set<std::string> withEvent_;               // the UIDs of people with a birthday
    std::vector<Pending> pending_;
};

}  // namespace

BirthdaySyncSummary syncBirthdays(FileAccessManager& people, DavHttp& http, const QUrl& accountUrl,
                                  const std::function<void(int percent)>& progress) {
    return PublishPass(people, http, progress).run(accountUrl);
}

QString birthdaySyncReport(const BirthdaySyncSummary& s) {
    return QStringLiteral("calendar: %1 added, %2 changed, %3 deleted")
        .arg(s.added)
        .arg(s.changed)
        .arg(s.deleted);
}

}  // namespace ntx
