// The CardDAV sync of the command line ("natalix --sync") beside vdirsyncer, both against the
// same Radicale server in one run:
//   - a first sync that uploads 1,000 people, each side into a fresh address book of its own
//     (vdirsyncer: the same 1,000 cards from a folder of .vcf files paired with the book);
//   - a first sync that downloads 10,000 cards the server holds already (put into Radicale's
//     storage folder directly, then read once so that Radicale's caches are warm for both
//     sides) into an empty Birthday file or folder, then a sync with nothing new;
//   - the memory of the 10,000-card download above the idle program.
// Both programs run as child processes and are measured the same way from outside: the wall
// time, the CPU time and the peak resident memory from wait4. Radicale's own CPU time for
// each run is shown beside it, so a run whose time is mostly the server's can be seen.
// The memory of the idle program is the peak of "natalix --sync" over an empty Birthday
// file and an empty address book: the program started, with its libraries, files and network
// client, doing a whole sync of nothing.
//
// NATALIX_BENCH_SYNC_UPLOAD and NATALIX_BENCH_SYNC_DOWNLOAD change the numbers of people.
#include <QCoreApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PeopleGenerator.h"
#include "RadicaleProcess.h"
#include "VdirsyncerPeer.h"
#include "platform/dav/CardDavCollection.h"
#include "platform/dav/DavBodies.h"
#include "support/DavServer.h"
#include "support/TempFolder.h"

namespace {

using namespace ntx;
using bench::ChildRun;

int numberFrom(const char* variable, int otherwise) {
    const char* v = std::getenv(variable);
    return v && std::atoi(v) > 0 ? std::atoi(v) : otherwise;
}

// A run of one program and the server's CPU time during it.
struct Measured {
    ChildRun run;
    double serverCpu = 0;
};

class SyncBench {
  public:
    SyncBench()
        : radicale_(server_.folder()),
          http_(server_.user(), server_.password(), {std::chrono::minutes(10)}),
          uploads_(numberFrom("NATALIX_BENCH_SYNC_UPLOAD", 1000)),
          downloads_(numberFrom("NATALIX_BENCH_SYNC_DOWNLOAD", 10000)) {
        writeText(work_ / "password", server_.password().toStdString() + "\n");
    }

    int run() {
        std::printf("Radicale on %s, %d people up, %d cards down\n",
                    qPrintable(server_.root().toString()), uploads_, downloads_);
        if (!upload() || !download() || !idleMemory()) return 1;
        printTable();
        return 0;
    }

  private:
    // --- the runs -------------------------------------------------------------------------

    // Radicale's first requests load its code for each kind of request: paid here, by a
    // book of its own, rather than by whichever side runs first.
    void warmServer() {
        CardDavCollection c(http_, makeBook("warm-up"));
        for (int i = 0; i < 50; ++i) {
            const QString uid = QStringLiteral("warm-up-%1").arg(i);
            (void)c.put(c.pathForNew(uid),
                        "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:" + uid.toUtf8() + "\r\nFN:Warm " +
                            QByteArray::number(i) + "\r\nN:Warm;;;;\r\nEND:VCARD\r\n",
                        {});
        }
        (void)c.list();
        (void)c.changesSince({});
    }

    bool upload() {
        warmServer();
        const auto ours = work_ / "ours-up";
        if (!bench::generatePeople(ours, uploads_, 1)) return fail("cannot write the people");
        const QUrl oursBook = makeBook("ours-up");
        oursUp_ = measure([&] { return natalixSync(ours, oursBook); });
        if (!expect(oursUp_, "server: " + std::to_string(uploads_) + " added")) return false;
        if (cardCount(oursBook) != uploads_) return fail("natalix did not upload every person");

        // vdirsyncer uploads the very cards natalix sent.
        const QUrl theirsBook = makeBook("vds-up");
        bench::VdirsyncerPeer peer(work_ / "vds-up", theirsBook, server_.user(),
                                   server_.password());
        if (!copyCards(oursBook, peer.cards())) return fail("cannot copy the cards");
        theirsUpDiscover_ = measure([&] { return peer.discover(); });
        theirsUp_ = measure([&] { return peer.sync(); });
        if (theirsUp_.run.exitCode != 0) return fail("vdirsyncer failed:\n" + theirsUp_.run.output);
        if (cardCount(theirsBook) != uploads_) return fail("vdirsyncer did not upload every card");
        return true;
    }

    // Both sides download the same book: a first sync into an empty folder or file writes
    // nothing to the server, so the second finds the book as the first did.
    bool download() {
        const std::vector<std::string> cards = downloadCards();
        if (static_cast<int>(cards.size()) != downloads_) return fail("cannot make the cards");
        const QUrl book = bookOnDisk("down", cards);
        // Radicale reads and caches every card at the first listing and writes the history of
        // each at the first report of changes (a minute for 10,000 here): a book filled card
        // by card over the network has both already, so neither side pays them.
        if (!warm(book)) return fail("Radicale does not show the cards put in its folder");

        const auto ours = work_ / "ours-down";
        if (!bench::generatePeople(ours, 0)) return fail("cannot write the Birthday file");
        oursDown_ = measure([&] { return natalixSync(ours, book); });
        if (!expect(oursDown_, "here: " + std::to_string(downloads_) + " added") ||
            !expect(oursDown_, "server: 0 added, 0 changed, 0 deleted"))
            return false;
        oursIdle_ = measure([&] { return natalixSync(ours, book); });
        if (!expect(oursIdle_, "here: 0 added, 0 changed, 0 deleted") ||
            !expect(oursIdle_, "server: 0 added, 0 changed, 0 deleted"))
            return false;

        bench::VdirsyncerPeer peer(work_ / "vds-down", book, server_.user(), server_.password());
        theirsDownDiscover_ = measure([&] { return peer.discover(); });
        theirsDown_ = measure([&] { return peer.sync(); });
        if (theirsDown_.run.exitCode != 0 || peer.cardFiles() != downloads_)
            return fail("vdirsyncer did not download every card:\n" + theirsDown_.run.output);
        theirsIdle_ = measure([&] { return peer.sync(); });
        if (theirsIdle_.run.exitCode != 0)
            return fail("vdirsyncer failed:\n" + theirsIdle_.run.output);
        return true;
    }

    bool idleMemory() {
        const auto folder = work_ / "ours-empty";
        if (!bench::generatePeople(folder, 0)) return fail("cannot write the Birthday file");
        const QUrl book = makeBook("ours-empty");
        oursEmpty_ = measure([&] { return natalixSync(folder, book); });
        return expect(oursEmpty_, "here: 0 added");
    }

    // --- the programs ---------------------------------------------------------------------

    ChildRun natalixSync(const std::filesystem::path& folder, const QUrl& book) {
        return bench::runChild(
            {NATALIX_PROGRAM, "--sync", book.toString().toStdString(), "--user",
             server_.user().toStdString(), "--password-file", (work_ / "password").string()},
            folder, work_ / "natalix.log");
    }

    template <typename Run>
    Measured measure(Run run) {
        std::printf(".");
        std::fflush(stdout);
        const double before = radicale_.cpuSeconds();
        Measured m{run(), 0};
        m.serverCpu = radicale_.cpuSeconds() - before;
        return m;
    }

    bool expect(const Measured& m, const std::string& line) {
        if (m.run.exitCode == 0 && m.run.output.find(line) != std::string::npos) return true;
        return fail("natalix --sync did not print \"" + line + "\":\n" + m.run.output);
    }

    static bool fail(const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return false;
    }

    // --- the server -----------------------------------------------------------------------

    QUrl bookUrl(const std::string& name) const {
        return server_.root().resolved(
            QUrl(server_.user() + QLatin1Char('/') + QString::fromStdString(name) + '/'));
    }

    QUrl makeBook(const std::string& name) {
        const QUrl url = bookUrl(name);
        DavResult<DavReply> made = http_.send({"MKCOL",
                                               url,
                                               dav::mkcolAddressBookBody(QStringLiteral("Bench")),
                                               "application/xml",
                                               {},
                                               {},
                                               false});
        if (!made || made->status != 201) std::fprintf(stderr, "MKCOL %s failed\n", name.c_str());
        return url;
    }

    // An address book written straight into Radicale's storage: one .vcf file a card and the
    // collection's properties naming it an address book.
    QUrl bookOnDisk(const std::string& name, const std::vector<std::string>& cards) {
        const auto folder = server_.folder() / "collections" / "collection-root" /
                            server_.user().toStdString() / name;
        std::filesystem::create_directories(folder);
        writeText(folder / ".Radicale.props",
                  R"({"D:displayname": "Bench", "tag": "VADDRESSBOOK"})");
        for (std::size_t i = 0; i < cards.size(); ++i)
            writeText(folder / ("card-" + std::to_string(i) + ".vcf"), cards[i]);
        return bookUrl(name);
    }

    bool warm(const QUrl& book) {
        CardDavCollection c(http_, book);
        return cardCount(book) == downloads_ && c.changesSince({}).ok();
    }

    int cardCount(const QUrl& book) {
        CardDavCollection c(http_, book);
        DavResult<std::vector<CardVersion>> listed = c.list();
        return listed ? static_cast<int>(listed->size()) : -1;
    }

    bool copyCards(const QUrl& book, const std::filesystem::path& folder) {
        CardDavCollection c(http_, book);
        DavResult<std::vector<CardVersion>> listed = c.list();
        if (!listed) return false;
        QStringList paths;
        for (const CardVersion& v : *listed) paths << v.path;
        DavResult<std::vector<CardText>> cards = c.fetch(paths);
        if (!cards) return false;
        for (const CardText& card : *cards)
            writeText(folder / card.path.section('/', -1).toStdString(), card.text.toStdString());
        return true;
    }

    // The cards of `downloads_` synthetic people as the program's own vCard export writes
    // them, each given a UID as a server's cards have.
    std::vector<std::string> downloadCards() {
        const auto source = work_ / "source";
        if (!bench::generatePeople(source, downloads_, 2)) return {};
        const ChildRun exported = bench::runChild({NATALIX_PROGRAM, "--export", "vcard", "all.vcf"},
                                                  source, work_ / "export.log");
        if (exported.exitCode != 0) return {};
        std::ifstream in(source / "all.vcf", std::ios::binary);
        std::vector<std::string> cards;
        std::string line, card;
        while (std::getline(in, line)) {
            card += line + "\n";
            if (line.rfind("VERSION:", 0) == 0 && card.find("\nUID:") == std::string::npos)
                card += "UID:bench-card-" + std::to_string(cards.size()) + "\r\n";
            if (line.rfind("END:VCARD", 0) == 0) {
                cards.push_back(std::move(card));
                card.clear();
            }
        }
        return cards;
    }

    static void writeText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // --- the table ------------------------------------------------------------------------

    static void row(const char* what, double ours, double theirs, const char* unit, bool goal) {
        std::printf("  %-36s %9.2f %s %9.2f %s %7.2f   %s\n", what, ours, unit, theirs, unit,
                    theirs > 0 ? ours / theirs : 0.0,
                    goal ? (ours <= theirs ? "met" : "MISSED") : "-");
    }

    static void server(const char* what, const Measured& ours, const Measured& theirs) {
        std::printf("  %-36s %9.2f s %9.2f s\n", what, ours.serverCpu, theirs.serverCpu);
    }

    void printTable() const {
        std::printf("\n\n  %-36s %11s %11s %7s   %s\n", "", "natalix", "vdirsyncer", "ratio",
                    "goal");
        row("upload: wall", oursUp_.run.wallSeconds, theirsUp_.run.wallSeconds, "s", true);
        row("upload: client CPU", oursUp_.run.cpuSeconds, theirsUp_.run.cpuSeconds, "s", true);
        server("upload: Radicale CPU", oursUp_, theirsUp_);
        row("download: wall", oursDown_.run.wallSeconds, theirsDown_.run.wallSeconds, "s", true);
        row("download: client CPU", oursDown_.run.cpuSeconds, theirsDown_.run.cpuSeconds, "s",
            false);
        server("download: Radicale CPU", oursDown_, theirsDown_);
        row("sync with nothing new: wall", oursIdle_.run.wallSeconds, theirsIdle_.run.wallSeconds,
            "s", true);
        row("sync with nothing new: client CPU", oursIdle_.run.cpuSeconds,
            theirsIdle_.run.cpuSeconds, "s", false);
        server("sync with nothing new: Radicale CPU", oursIdle_, theirsIdle_);
        std::printf(
            "  vdirsyncer discover (not counted): %.2f s before the upload, %.2f s before "
            "the download\n",
            theirsUpDiscover_.run.wallSeconds, theirsDownDiscover_.run.wallSeconds);

        const auto mib = [](const Measured& m) {
            return static_cast<double>(m.run.maxRssKiB) / 1024;
        };
        const double peak = mib(oursDown_);
        const double idle = mib(oursEmpty_);
        std::printf(
            "\n  memory (peak resident, MiB): natalix idle %.1f, download %.1f, "
            "sync with nothing new %.1f; vdirsyncer download %.1f\n",
            idle, peak, mib(oursIdle_), mib(theirsDown_));
        std::printf("  download above the idle program: %.1f MiB (goal: under 100): %s\n",
                    peak - idle, peak - idle < 100 ? "met" : "MISSED");
    }

    test::DavServer server_{test::DavServerKind::Radicale};
    bench::RadicaleProcess radicale_;
    test::TempFolder work_;
    DavHttp http_;
    int uploads_;
    int downloads_;
    Measured oursUp_, theirsUpDiscover_, theirsUp_;
    Measured oursDown_, oursIdle_, theirsDownDiscover_, theirsDown_, theirsIdle_;
    Measured oursEmpty_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return SyncBench().run();
}
