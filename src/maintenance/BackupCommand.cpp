#include "maintenance/BackupCommand.h"

#include "maintenance/Backup.h"
#include "maintenance/frmRAR.h"
#include "maintenance/frmRestore.h"
#include "common/frmProgress.h"

#include <QApplication>
#include <QLabel>
#include <QThread>

// Runs the backup with frmProgress as the modal progress window and frmRAR as the comment dialog;
// now is left unset, so the current time names the archive.
void mnuSysBackup_Click(AppState& app, QWidget* mainWindow) {
    BackupUi ui;
    ui.showProgress = [](const QString& text) {
        frmProgress& progress = frmProgress::instance();
        progress.lblProgress()->setText(text);
        // While the connection is closed nothing may reach the database.
        progress.setWindowModality(Qt::ApplicationModal);
        progress.show();
        // The cursor is set only once, and hideProgress pops every override, so repeated
        // showProgress calls never leave a wait cursor behind.
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    };
    ui.hideProgress = [] {
        frmProgress& progress = frmProgress::instance();
        progress.hide();
        progress.setWindowModality(Qt::NonModal);
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    };
    ui.askComment = [mainWindow](const QString& commentFile) {
        frmRAR dialog(commentFile, mainWindow);
        dialog.exec();
    };
    ui.sleepMs = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    RunBackup(app, ui);
}

namespace {
// A function-local static, built on first use; it stays empty until SetProgramRestart stores a
// handler.
std::function<void()>& restartHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

void SetProgramRestart(std::function<void()> restartProgram) { restartHandler() = std::move(restartProgram); }

const std::function<void()>& ProgramRestart() { return restartHandler(); }

QWidget* MakeRestoreWindow(AppState& app) {
    // A top-level window: the restart unloads the main window, which must not take this one along.
    auto* window = new frmRestore(app, frmRestore::Mode::Menu, ProgramRestart());
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

void mnuSysRestore_Click(AppState& app, const std::function<void()>& restartProgram) {
    auto* window = new frmRestore(app, frmRestore::Mode::Menu, restartProgram);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}
