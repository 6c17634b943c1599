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

// What a restore from the running program calls to start it again (set once by the program's
// entry, which owns the start-up sequence), and the restore window made with it, not yet shown.
void SetProgramRestart(std::function<void()> restartProgram);
const std::function<void()>& ProgramRestart();
QWidget* MakeRestoreWindow(AppState& app);
