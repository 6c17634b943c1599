#pragma once
// The System menu's Backup and Restore commands, with their windows.

#include <functional>

class QWidget;
struct AppState;

// Backup: runs the whole backup with the progress window, the comment dialog and the busy
// pointer over mainWindow.
void mnuSysBackup_Click(AppState& app, QWidget* mainWindow);

// Restore: shows the restore window without waiting. restartProgram runs after a restore: it
// unloads the main window and runs the start-up sequence again (a new sign-in and main window).
void mnuSysRestore_Click(AppState& app, const std::function<void()>& restartProgram);
