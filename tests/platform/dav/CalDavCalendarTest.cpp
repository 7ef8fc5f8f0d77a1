// Making the birthdays' calendar on a server that refuses MKCALENDAR: a scripted server
// answers by method and path, and keeps what it was asked.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dav/CalDavCalendar.h"
#include "support/CannedHttpServer.h"

namespace ntx {
namespace {

// Answers each request with the answer of the rule of its method whose path is the longest
// beginning of the request's path ("{path}" in the body becomes the request's path); 404
// when none has one.
struct Rule {
    QByteArray method;
    QByteArray path;
    int status;
    QByteArray body;
};
using Request = test::CannedHttpServer::Request;

test::CannedHttpServer::Answer scripted(std::vector<Rule> rules) {
    return [rules = std::move(rules)](const Request& r) {
        const Rule* best = nullptr;
        for (const Rule& rule : rules)
            if (rule.method == r.method && r.path.startsWith(rule.path) &&
                (!best || rule.path.size() > best->path.size()))
                best = &rule;
        QByteArray body = best ? best->body : QByteArray();
        body.replace("{path}", r.path);
        return test::CannedHttpServer::answer(best ? best->status : 404,
                                              "application/xml; charset=utf-8", body);
    };
}

QByteArray multistatus(const QByteArray& prop) {
    return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:cal=\"urn:ietf:params:xml:ns:caldav\"><d:response><d:href>{path}</d:href>"
           "<d:propstat><d:prop>" +
           prop + "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>" +
           "</d:multistatus>";
}

// An account whose principal is /p/ and calendar home /cal/, holding no calendar yet.
std::vector<Rule> account(int mkcalendar, int mkcol) {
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

QList<QByteArray> methodsOf(const std::vector<Request>& requests) {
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
        test::CannedHttpServer server(scripted(account(c.mkcalendar, c.mkcol)));
        DavHttp http(QStringLiteral("anna"), QStringLiteral("pw"));
        DavResult<CalendarInfo> found = findCalendar(http, server.root());
        EXPECT_EQ(found.problem(), c.problem);
        EXPECT_TRUE(found.failure().message().contains(QString::fromUtf8(c.says))) << found.error();
        const QList<QByteArray> methods = methodsOf(server.asked());
        ASSERT_GE(methods.size(), 3);
        EXPECT_EQ(methods.mid(3).join(' '), c.methods);
        if (!found) continue;
        EXPECT_TRUE(found->created);
        EXPECT_EQ(found->displayName, QStringLiteral("Natalix birthdays"));
        EXPECT_TRUE(found->url.path().startsWith(QStringLiteral("/cal/natalix-birthdays-")));
        // What the server was asked to make: a calendar of that name for events.
        const QByteArray& made = server.asked()[methods.size() - 2].body;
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
