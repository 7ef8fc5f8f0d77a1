#pragma once
// The maintenance procedures the frame starts: the age update and the data backup.

class QWidget;

namespace ntx {

struct AppContext;

// Registers "UpdateAges" (a new logical thread, its progress window above `frame`) and
// "Win_BackupData" (called on the caller's thread).
void registerMaintenanceProcedures(AppContext& app, QWidget* frame);

}  // namespace ntx
