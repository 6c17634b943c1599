// The program's entry: the splash window, the start-up sequence, then the message loop.

#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "shell/AppState.h"
#include "shell/StartUp.h"
#include "shell/SingleInstance.h"
#include "shell/frmLogin.h"
#include "shell/frmProgress.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TRNV"));
    QApplication::setApplicationName(QStringLiteral("PITTING"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarneva PU"));

    AppState app;
    SingleInstance single;

    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    QApplication::processEvents();

    StartUpHooks hooks;
    hooks.anotherCopyRunning = [&] { return single.anotherCopyRunning(); };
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
            auto* window = new mdiMain(app);
            window->setWindowTitle(title);
            window->showMaximized();
        } catch (const db::Error& e) {
            // The main window could not read what it shows: the start cannot go on.
            ui::msgBox(QStringLiteral("<#7503>Error in system initialisation\r\n") + e.message(), ui::Buttons::Ok,
                       ui::Icon::Critical, QStringLiteral("Error"));
            CloseDatabase(app);
            QTimer::singleShot(0, &application, &QApplication::quit);
        }
    };
    hooks.sleepMs = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };

    if (StartUp(app, hooks) == StartUpResult::Ended) return 0;
    return QApplication::exec();
}
