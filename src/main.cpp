// The program's entry: the splash window, the start-up sequence, then the message loop.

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
        auto* window = new mdiMain(app);
        window->setWindowTitle(title);
        window->show();
    };
    hooks.sleepMs = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };

    if (StartUp(app, hooks) == StartUpResult::Ended) return 0;
    return QApplication::exec();
}
