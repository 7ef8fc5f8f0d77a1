#pragma once
// Every procedure of the program, registered in one place under its name with how it runs:
// the lists, the upcoming birthdays and the search for people, the About window, the reports
// with their month dialog and the one-person page, the age update, the backup, and the import
// and export of people.

namespace ntx {

struct AppContext;
class Main;

// Registers them all in `app.procedures`; windows of their own open in `frame`'s window area
// or above it.
void registerProcedures(AppContext& app, Main& frame);

}  // namespace ntx
