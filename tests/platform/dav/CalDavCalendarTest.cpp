// Making the birthdays' calendar on a server that refuses MKCALENDAR: a scripted server
// answers by method and path, and tells what it was asked.
#include <gtest/gtest.h>

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

#include "platform/dav/CalDavCalendar.h"

namespace ntx {
namespace {

// Answers each request with the answer of the rule of its method whose path is the longest
// beginning of the request's path ("{path}" in the body becomes the request's path); 404
// when none has one. Runs on the test's thread, served by the client's own event loop.
class ScriptedDavServer {
  public:
    struct Rule {
        QByteArray method;
        QByteArray path;
        int status;
        QByteArray body;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };

    explicit ScriptedDavServer(std::vector<Rule> rules) : rules_(std::move(rules)) {
        if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no port");
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QUrl root() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
    }
    std::vector<Request> requests;

  private:
    void read(QTcpSocket* s) {
        QByteArray& in = pending_[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        for (const QByteArray& line : in.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (in.size() < end + 4 + length) return;
        const QList<QByteArray> first = in.left(in.indexOf("\r\n")).split(' ');
        const Request r{first.value(0), first.value(1), in.mid(end + 4, length)};
        pending_.remove(s);
        requests.push_back(r);
        const Rule* best = nullptr;
        for (const Rule& rule : rules_)
            if (rule.method == r.method && r.path.startsWith(rule.path) &&
                (!best || rule.path.size() > best->path.size()))
                best = &rule;
        const int status = best ? best->status : 404;
        QByteArray body = best ? best->body : QByteArray();
        body.replace("{path}", r.path);
        s->write("HTTP/1.1 " + QByteArray::number(status) +
                 " Scripted\r\nContent-Type: application/xml; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    std::vector<Rule> rules_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

QByteArray multistatus(const QByteArray& prop) {
    return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:cal=\"urn:ietf:params:xml:ns:caldav\"><d:response><d:href>{path}</d:href>"
           "<d:propstat><d:prop>" +
           prop + "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>" +
           "</d:multistatus>";
}

// An account whose principal is /p/ and calendar home /cal/, holding no calendar yet.
std::vector<ScriptedDavServer::Rule> account(int mkcalendar, int mkcol) {
    return {
        {"PROPFIND", "/", 207,
         multistatus("<d:current-user-principal><d:href>/p/</d:href></d:current-user-principal>")},
        {"PROPFIND", "/p/", 207,
         multistatus("<cal:calendar-home-set><d:href>/cal/</d:href></cal:calendar-home-set>")},
        {"PROPFIND", "/cal/", 207, multistatus("<d:resourcetype><d:collection/></d:resourcetype>")},
        {"PROPFIND", "/cal/natalix-birthdays-", 207,
         multistatus("<d:resourcetype><d:collection/><cal:calendar/></d:resourcetype>"
                     "<d:displayname>Natalix birthdays</d:displayname>")},
        {"MKCALENDAR", "/cal/", mkcalendar, {}},
        {"MKCOL", "/cal/", mkcol, {}},
    };
}

QList<QByteArray> methodsOf(const std::vector<ScriptedDavServer::Request>& requests) {
    QList<QByteArray> out;
    for (const auto& r : requests) out << r.method;
    return out;
}

TEST(CalDavCalendar, AServerThatRefusesMkcalendarGetsTheCalendarByExtendedMkcol) {
    const struct {
        const char* name;
        int mkcalendar;
        int mkcol;
        QByteArray methods;  // after the three PROPFINDs of the search
        DavProblem problem;
        const char* says;
    } cases[] = {
        {"made at once", 201, 405, "MKCALENDAR PROPFIND", DavProblem::None, ""},
        {"refused, then by MKCOL", 405, 201, "MKCALENDAR MKCOL PROPFIND", DavProblem::None, ""},
        {"not implemented, then by MKCOL", 501, 201, "MKCALENDAR MKCOL PROPFIND", DavProblem::None,
         ""},
        {"both refused", 405, 403, "MKCALENDAR MKCOL", DavProblem::ServerError,
         "Creating the calendar \"Natalix birthdays\""},
        {"password refused", 401, 201, "MKCALENDAR", DavProblem::Unauthorized,
         "user name or password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDavServer server(account(c.mkcalendar, c.mkcol));
        DavHttp http(QStringLiteral("anna"), QStringLiteral("pw"));
        DavResult<CalendarInfo> found = findCalendar(http, server.root());
        EXPECT_EQ(found.problem(), c.problem);
        EXPECT_TRUE(found.error().message.contains(QString::fromUtf8(c.says)))
            << found.error().message.toStdString();
        const QList<QByteArray> methods = methodsOf(server.requests);
        ASSERT_GE(methods.size(), 3);
        EXPECT_EQ(methods.mid(3).join(' '), c.methods);
        if (!found) continue;
        EXPECT_TRUE(found->created);
        EXPECT_EQ(found->displayName, QStringLiteral("Natalix birthdays"));
        EXPECT_TRUE(found->url.path().startsWith(QStringLiteral("/cal/natalix-birthdays-")));
        // What the server was asked to make: a calendar of that name for events.
        const QByteArray& made = server.requests[methods.size() - 2].body;
        for (const char* part :
             {"Natalix birthdays", "supported-calendar-component-set", "name=\"VEVENT\""})
            EXPECT_TRUE(made.contains(part)) << part << "\n" << made.constData();
        if (methods.contains("MKCOL")) {
            EXPECT_TRUE(made.contains("resourcetype"));
            EXPECT_TRUE(made.contains("calendar/>")) << made.constData();
        }
    }
}

}  // namespace
}  // namespace ntx
