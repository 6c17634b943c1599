// The program's entry: the splash window, the start-up sequence, then the message loop.

#include "ProgramServices.h"
#include "common/AppState.h"
#include "common/frmProgress.h"
#include "maintenance/BackupCommand.h"
#include "maintenance/frmInit.h"
#include "maintenance/frmRestore.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"
#include "shell/frmLogin.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <unistd.h>


int main(int argc, char** argv) {
    // The web engine's browser process refuses its sandbox to root and ends the whole program at
    // the first page; a normal user keeps the sandbox.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine comes with the portal window's plugin, after the application object: it
    // needs the shared graphics contexts asked for here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TRNV"));
    QApplication::setApplicationName(QStringLiteral("PITTING"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarneva PU"));

    AppState app;
    SingleInstance single;

    RegisterProgramServices();

    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    QApplication::processEvents();

    StartUpHooks hooks;
    hooks.anotherCopyRunning = [&] { return single.anotherCopyRunning(); };
    hooks.anotherCopyOnDataFolder = [&](const QString& folder) { return single.anotherCopyOnDataFolder(folder); };
    hooks.setAcademicYearLabel = [&](const QString& text) {
        if (splash) splash->lblAccYear()->setText(text);
    };
    hooks.setInstitutionLabel = [&](const QString& text) {
        if (splash) splash->lblInstitution()->setText(text);
    };
    hooks.processEvents = [] { QApplication::processEvents(); };
    hooks.closeSplash = [&] {
        delete splash.data();
        frmProgress::unload();
    };
    hooks.signIn = [&] {
        frmLogin login(app);
        return login.exec() == QDialog::Accepted;
    };
    hooks.showMainWindow = [&](const QString& title) {
        try {
            return ShowMainWindow(app, title);
        } catch (const db::Error& e) {
            // The main window could not read what it shows: the start cannot go on.
            ui::msgBox(QStringLiteral("<#7503>Error in system initialisation\r\n") + e.message(), ui::Buttons::Ok,
                       ui::Icon::Critical, QStringLiteral("Error"));
            CloseDatabase(app);
            QTimer::singleShot(0, &application, &QApplication::quit);
            return QString();
        }
    };
    hooks.sleepMs = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    // After the crash prompt: the restore window, returning to the waiting start-up.
    hooks.showRestore = [&] {
        frmRestore window(app, frmRestore::Mode::Crash);
        window.exec();
    };
    // A new installation: the wizard, every way out of which ends the program.
    hooks.showFirstRunWizard = [&] {
        bool ended = false;
        frmInit wizard(app, [&] { ended = true; });
        wizard.exec();
        return !ended;
    };
    // A restore from the running program starts the program again on the restored data: the
    // main window is unloaded (which closes the database without ending the program) and the
    // start-up sequence runs again with a new sign-in.
    SetProgramRestart([&] {
        QApplication::setQuitOnLastWindowClosed(false);
        app.gRestoring = true;
        if (mdiMain* window = mdiMain::instance()) window->close();
        QApplication::processEvents();
        QThread::msleep(1000);
        const StartUpResult result = StartUp(app, hooks);
        frmProgress::unload();
        app.gRestoring = false;
        QApplication::setQuitOnLastWindowClosed(true);
        if (result == StartUpResult::Ended) QTimer::singleShot(0, &application, &QApplication::quit);
    });

    if (StartUp(app, hooks) == StartUpResult::Ended) return 0;
    return QApplication::exec();
}
