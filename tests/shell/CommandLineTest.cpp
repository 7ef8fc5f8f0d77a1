/*
 * Tests parseCommandLine on argument lists that start with a program name. A parse either fills
 * line or leaves it empty and explains why in problem. The first test checks the action and the
 * values read for each valid use. The second checks that each wrong combination is refused with a
 * non-empty problem. The third checks that commandLineUsage names every option.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace ntx {
namespace {

using Action = CommandLine::Action;

// The leading "natalix" stands in argv[0], so the words given are exactly what the parser reads as
// options; each word is converted from UTF-8.
QStringList args(std::initializer_list<const char*> words) {
    QStringList out{QStringLiteral("natalix")};
    for (const char* w : words) out << QString::fromUtf8(w);
    return out;
}

TEST(CommandLine, EachUseIsReadWithItsOptions) {
    struct Case {
        std::initializer_list<const char*> words;
        Action action;
        const char* detail;  // the value the use is about
    };
    // An empty detail is checked too: it means the field for that action stays empty, e.g.
    // "--sync" alone leaves syncUrl empty.
    const Case cases[] = {
        {{}, Action::OpenWindow, ""},
        {{"--home"}, Action::OpenWindow, ""},
        {{"--help"}, Action::Help, ""},
        {{"--print", "PrintBirthAllByName", "--pdf", "a.pdf"}, Action::Print, "a.pdf"},
        {{"--export", "vcard3", "out.vcf"}, Action::Export, "out.vcf"},
        {{"--import", "in.csv"}, Action::Import, "in.csv"},
        {{"--import", "in.csv", "--dry-run"}, Action::Import, "in.csv"},
        {{"--upcoming"}, Action::Upcoming, ""},
        {{"--upcoming", "--days", "0"}, Action::Upcoming, ""},
        {{"--notify"}, Action::Notify, ""},
        {{"--sync"}, Action::Sync, ""},
        {{"--sync", "--password-file", "pw"}, Action::Sync, ""},
        {{"--sync", "https://dav.example.org/", "--user", "anna"},
         Action::Sync,
         "https://dav.example.org/"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parseCommandLine(args(c.words));
        // A failed parse prints its problem text, which names the case that broke.
        ASSERT_TRUE(parsed.line.has_value()) << parsed.problem.toStdString();
        EXPECT_EQ(parsed.line->action, c.action);
        // The checked field follows the action: Print reads pdf, Sync reads syncUrl, every other
        // action reads file; for "--print PrintBirthAllByName --pdf a.pdf" the detail is "a.pdf",
        // not the report name.
        const QString detail = c.action == Action::Print  ? parsed.line->pdf
                               : c.action == Action::Sync ? parsed.line->syncUrl
                                                          : parsed.line->file;
        EXPECT_EQ(detail.toStdString(), c.detail);
    }
    const auto print =
        parseCommandLine(args({"--print", "PrintA_SINGLEBirthdayBookWithNotes", "--pdf", "p.pdf",
                               "--month", "3", "--answer", "yes", "--person", "Bianchi, Luca"}));
    ASSERT_TRUE(print.line);
    EXPECT_EQ(print.line->month, 3);
    EXPECT_TRUE(print.line->answerYes);
    EXPECT_EQ(print.line->person, QStringLiteral("Bianchi, Luca"));
    EXPECT_TRUE(parseCommandLine(args({"--import", "a", "--dry-run"})).line->dryRun);
    // Without --days the upcoming span is 14; the next line shows the option may come before
    // --upcoming and that 366 is taken, while 367, -1 and "two" are refused below.
    EXPECT_EQ(parseCommandLine(args({"--upcoming"})).line->days, 14);
    EXPECT_EQ(parseCommandLine(args({"--days", "366", "--upcoming"})).line->days, 366);
    EXPECT_TRUE(parseCommandLine(args({"--home"})).line->home);
    // home is set only by --home.
    EXPECT_FALSE(parseCommandLine(args({})).line->home);
    const auto sync = parseCommandLine(
        args({"--sync", "https://dav.example.org/", "--user", "anna", "--password-file", "pw"}));
    ASSERT_TRUE(sync.line);
    EXPECT_EQ(sync.line->user, QStringLiteral("anna"));
    EXPECT_EQ(sync.line->passwordFile, QStringLiteral("pw"));
}

TEST(CommandLine, AWrongUseSaysWhat) {
    // Refused uses include a missing or extra value, an unknown export format, month 13, days out
    // of 0..366, an option belonging to another action (e.g. --days with --export), two actions
    // together, and a sync URL without --user or --user without a URL.
    const std::initializer_list<const char*> wrong[] = {
        {"--import"},
        {"--import", "a", "--wet-run"},
        {"--export", "pdf", "x"},
        {"--export", "csv"},
        {"--export", "csv", "a", "b"},
        {"--print", "PrintBirthAllByName"},
        {"--print", "PrintBirthAllByName", "--pdf", "a.pdf", "--month", "13"},
        {"--print", "PrintBirthAllByName", "--pdf", "a.pdf", "--answer", "maybe"},
        {"--print", "PrintBirthAllByName", "--pdf", "a.pdf", "--dry-run"},
        {"--export", "csv", "a", "--person", "X"},
        {"--import", "a", "--export", "csv", "b"},
        {"--dry-run"},
        {"stray"},
        {"--upcoming", "--days", "367"},
        {"--upcoming", "--days", "-1"},
        {"--upcoming", "--days", "two"},
        {"--upcoming", "--days"},
        {"--upcoming", "x"},
        {"--notify", "--days", "3"},
        {"--upcoming", "--notify"},
        {"--upcoming", "--pdf", "a.pdf"},
        {"--export", "csv", "a", "--days", "3"},
        {"--days", "3"},
        {"--home", "stray"},
        {"--home", "--export", "csv", "a"},
        {"--home", "--dry-run"},
        {"--sync", "https://dav.example.org/"},
        {"--sync", "--user", "anna"},
        {"--sync", "a", "b", "--user", "anna"},
        {"--sync", "--dry-run"},
        {"--sync", "--export", "csv", "x"},
        {"--import", "a", "--user", "anna"},
        {"--export", "csv", "a", "--password-file", "pw"},
    };
    for (const auto& words : wrong) {
        const ParsedCommandLine parsed = parseCommandLine(args(words));
        // The joined words are printed with each failure, so the offending case can be read.
        EXPECT_FALSE(parsed.line.has_value()) << args(words).join(' ').toStdString();
        EXPECT_FALSE(parsed.problem.isEmpty());
    }
}

// The usage names every option the parser takes.
TEST(CommandLine, TheUsageListsEveryOption) {
    const QString usage = commandLineUsage();
    // Sixteen options are listed; each must appear literally in the usage text.
    for (const char* option : {"--print", "--pdf", "--month", "--answer", "--person", "--export",
                               "--import", "--dry-run", "--upcoming", "--days", "--notify",
                               "--sync", "--user", "--password-file", "--home", "--help"}) {
        EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
    }
}

}  // namespace
}  // namespace ntx
