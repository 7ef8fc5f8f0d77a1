/*
 * Holds the main frame's menu tree and toolbar as two constant tables and hands them out as
 * read-only spans. Each menu entry names its parent by number, so the flat array spells out a
 * tree. Top-level menus have parent 0. Submenus such as the Birthdays, Reminders and Phone groups
 * under Reports point at another menu entry. Items point at the menu they sit in. Entries that
 * start something carry a procedure name taken from the class or report constant it belongs to;
 * the rest are plain menus or the frame's own commands.
 */
#include "shell/MainMenus.h"

#include "birthdays/BrowseBirthdays.h"
#include "exchange/ExportPeople.h"
#include "exchange/ImportPeople.h"
#include "find/Win_FindPeople.h"
#include "maintenance/UpdateAges.h"
#include "maintenance/Win_BackupData.h"
#include "reminders/BrowseReminders.h"
#include "reports/Labels_Rpt.h"
#include "reports/PrintBirthAgesToday.h"
#include "reports/PrintDataIntegrityBirthdayRpt.h"
#include "reports/StyledReports.h"
#include "shell/AboutProgram.h"
#include "sync/Win_SyncSettings.h"
#include "upcoming/BrowseUpcomingBirthdays.h"
#include "upcoming/Win_ReminderSettings.h"

namespace ntx {
namespace {

// Every parent number refers to an earlier entry with isMenu true. For example, "Birthdays by
// Month" (-14) sits under -13, which sits under Reports (-12), which sits on the bar (0). The
// numbers do not follow the array order: Import is -53, between -3 and -4. No number appears twice
// across this table and kTools, so a new entry takes an unused one. Only the About item sets the
// trailing separator flag. Entries with no procedure here, such as Print Setup, Exit, Cut, Tile or
// Check for updates online, name no registered procedure.
constexpr FrameMenuEntry kMenus[] = {
    {-1, 0, true, "&File", "?FILEMENU", "", ""},
    {-2, -1, false, "&Print Setup ...", "?PRINTSETUP", "Setup printer", ""},
    {-3, -1, false, "Create a Data Backup", "?FILECREATEADATABACKUP", "", "",
     Win_BackupData::kProcedure},
    {-53, -1, false, "&Import People...", "?FILEIMPORTPEOPLE",
     "Add people from a vCard or CSV file", "", ImportPeople::kProcedure},
    {-54, -1, false, "&Export...", "?FILEEXPORT", "Write people to a vCard, iCalendar or CSV file",
     "", ExportPeople::kProcedure},
    {-60, -1, false, "S&ynchronise...", "?FILESYNC",
     "Keep the people in step with a CardDAV address book", "", Win_SyncSettings::kProcedure},
    {-4, -1, false, "E&xit", "?EXIT", "Exit this application", ""},
    {-5, 0, true, "&Edit", "?EDITMENU", "", ""},
    {-6, -5, false, "Cu&t", "?CUT", "Remove item to Windows Clipboard", "Ctrl+X"},
    {-7, -5, false, "&Copy", "?COPY", "Copy item to Windows Clipboard", "Ctrl+C"},
    {-8, -5, false, "&Paste", "?PASTE", "Paste contents of Windows Clipboard", "Ctrl+V"},
    {-9, 0, true, "&Browse", "?BROWSEMENU", "", ""},
    {-10, -9, false, "&Birthdays", "?BROWSEBIRTHDAYS", "", "", BrowseBirthdays::kProcedure},
    {-11, -9, false, "&Reminders", "?BROWSEREMINDERS", "", "", BrowseReminders::kProcedure},
    {-55, -9, false, "&Upcoming Birthdays", "?BROWSEUPCOMING",
     "Birthdays and reminders from today to the days ahead", "",
     BrowseUpcomingBirthdays::kProcedure},
    // Ctrl+F here reaches every window of the frame: the birthday list, the upcoming window.
    {-56, -9, false, "&Find...", "?BROWSEFIND",
     "Find people by any part of a name, an e-mail address or a phone number", "Ctrl+F",
     Win_FindPeople::kProcedure},
    {-12, 0, true, "&Reports", "?WINDOWREPORTS", "", ""},
    {-13, -12, true, "Birthdays", "?REPORTSBIRTHDAYS", "", ""},
    {-14, -13, false, "Birthdays by Month (Notes excluded)", "?RPTBYMONTH", "", "",
     kPrintBirthdaysByMonth},
    {-15, -13, false, "Birthdays by Month (Notes included)", "?REPORTSMONTHINCLUDENOTES", "", "",
     kPrintBirthdaysByMonthWithNotes},
    {-16, -13, false, "All Birthdays by Name (Notes excluded)", "?RPTBYNAME", "", "",
     kPrintBirthAllByName},
    {-17, -13, false, "All Birthdays by Name (Notes included)", "?RPTSNOTESINCLU", "", "",
     kPrintBirthAllByNameWithNotes},
    {-18, -13, false, "Birthdays for a Selected Month Only (Notes excluded)", "?RPTSBIRSELECTMONTH",
     "", "", kPrintBirthByNameSelectedMonthOnly},
    {-19, -13, false, "Birthdays for a Selected Month Only (Notes included)",
     "?REPORTSSELLMONTHDETAIL", "", "", kPrintBirthByNameSelectedMonthOnlyWithNotes},
    {-20, -13, false, "Birthday Book (Notes excluded)", "?RPTSBIRTHDAYSBOOEXCLU", "", "",
     kPrintA_BirthdayBook},
    {-21, -13, false, "Birthday Book (Notes included)", "?RPTSBIRTHDAYSBOOKINCLU", "", "",
     kPrintA_BirthdayBookWithNotes},
    {-22, -13, false, "Current age - Ages (in Years, Months) as at Today",
     "?REPORTSBIRTHDAYSAGESTODAY", "", "", PrintBirthAgesToday::kProcedure},
    {-23, -13, false, "Data Integrity Birthday Report", "?REPORTSBIRTHDAYSEXCLU", "", "",
     PrintDataIntegrityBirthdayRpt::kProcedure},
    {-24, -13, false, "Address Labels (Avery letter)", "?REPORTSLABELSAVERYLETTER", "", "",
     Labels_Rpt::kProcedure},
    {-25, -12, true, "Reminders", "?REPORTSREMINDERS", "", ""},
    {-26, -25, false, "All Reminders (Notes excluded)", "?REPORTSBRIEFRPT", "", "",
     kPrintRemindNoNotes},
    {-27, -25, false, "All Reminders (Notes included)", "?REPORTSREMINDERSDETAILEDRPT", "", "",
     kPrintRemindWithNotes},
    {-28, -25, false, "Reminders for a Selected Month Only (Notes excluded)", "?REPORTSBRIEFSELMTH",
     "", "", kPrintRemindNoNotesSelectedMonthOnly},
    {-29, -25, false, "Reminders for a Selected Month Only (Notes included)",
     "?REPORTSDETAILFORSELMTH", "", "", kPrintRemindWithNotesSelectedMonthOnly},
    {-30, -12, true, "Phone and E-Mail Reports", "?REPORTSOTHEERREPORTS", "", ""},
    {-31, -30, false, "Phone Number List", "?REPORTSBIRTHDAYSPHONENUMBERLISTING", "", "",
     kPrintBirthPhoneList},
    {-32, -30, false, "E-Mail Address List", "?REPORTSOTHERREPORTSEMAILLIST", "", "",
     kPrintBirthEmailList},
    {-33, 0, true, "&Maintenance", "?MAINTENANCE", "", ""},
    {-34, -33, false, "Auto Update Ages", "?MAINTENANCEAUTOUPDATEALLAGES", "", "",
     UpdateAges::kProcedure},
    {-58, 0, true, "&Options", "?OPTIONSMENU", "", ""},
    {-59, -58, false, "Birthday &Notifications...", "?OPTIONSNOTIFICATIONS",
     "When and how far ahead Natalix tells of birthdays", "", Win_ReminderSettings::kProcedure},
    {-35, 0, true, "&Window", "?WINDOWMENU", "Create and Arrange windows", ""},
    {-36, -35, false, "T&ile", "?TILE", "Make all open windows visible", ""},
    {-37, -35, false, "&Cascade", "?CASCADE", "Stack all open windows", ""},
    {-38, -35, false, "&Arrange Icons", "?ARRANGE", "Align all window icons", ""},
    {-39, 0, true, "&Help", "?HELPMENU", "Windows Help", ""},
    {-40, -39, false, "F1 Key", "?HELPINDEX", "View the contents of the help file", ""},
    {-41, -39, false, "Quick Help", "?HELPQUICKHELP", "", ""},
    {-43, -39, false, "&About Natalix    ", "?HELPABOUTTHISPROGRAM", "", "",
     AboutProgram::kProcedure, true},
    {-44, -39, false, "Check for updates online", "?HELPCHECKFORUPDATESONLINE", "", ""},
};

// Birthdays, Reminders, Upcoming and Backup start the same procedures as their menu items, so both
// routes reach one registration. Calendar has no procedure here. The two entries with isButton
// false are 30-character text fields rather than buttons, which is why their caption, tip and icon
// are empty and only a use name is given.
constexpr FrameToolEntry kTools[] = {
    {-46, true, "Birthdays", "?BROWSEBUT", "Browse Birthdays", "UserOrg.ico",
     BrowseBirthdays::kProcedure},
    {-47, true, "Reminders", "?REMBUT", "Browse Reminder's", "Reminder3.ico",
     BrowseReminders::kProcedure},
    {-57, true, "Upcoming", "?UPCOMINGBUT", "Upcoming Birthdays", "Calendar2.ico",
     BrowseUpcomingBirthdays::kProcedure},
    {-48, false, "", "?GLO:ANYREMINDERS", "", ""},
    {-49, true, "Calendar", "?CALENDAR", "View Calendar", "Calendar2.ico"},
    {-50, true, "Backup", "?BUPBUT", "Create a data backup copy", "USB2.ico",
     Win_BackupData::kProcedure},
    {-52, false, "", "?GLO:ANYBIRTHDAYS", "", ""},
};

}  // namespace

// Returns a view over the static table, so it stays valid for the whole run and callers need not
// copy it; the span's size is the number of entries.
std::span<const FrameMenuEntry> frameMenus() {
    return kMenus;
}
// As with frameMenus, a view over the constant toolbar table, valid for the whole run.
std::span<const FrameToolEntry> frameTools() {
    return kTools;
}

}  // namespace ntx
