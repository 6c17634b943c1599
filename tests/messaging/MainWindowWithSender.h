#pragma once
// A main window for the tests of the windows that queue messages: its services hold the window
// under test and the modem sender window, whose search finds no device on any port, so a
// hand-over shows the sender window listing the waiting rows and opens nothing.

#include "messaging/frmSMSMessenger.h"
#include "platform/runtime/UserStore.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"
#include "MainWindowHost.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <memory>

namespace messaging_test {

class MainWindowWithSender : private testing_support::MainWindowHost {
public:
    // folder: the test's own folder, under which the ports point at files that do not exist.
    MainWindowWithSender(AppState& app, const QString& folder, const QString& windowName, MainWindowServices::WindowFactory factory) {
        for (int n = 1; n <= 16; ++n)
            settings::setText(QStringLiteral("COM%1").arg(n), folder + QStringLiteral("/none%1").arg(n));
        frmSMSMessenger::setDialogueSecondMs(250);
        app.gUserRights = 1;
        beginMainWindow();
        mainWindowServices().windows.insert(windowName, std::move(factory));
        mainWindowServices().windows.insert(QStringLiteral("frmSMSMessenger"), [](AppState& state, QWidget* parent) -> QWidget* {
            return new frmSMSMessenger(state, parent);
        });
        openMainWindow(app);
    }
    ~MainWindowWithSender() { endMainWindow(); }
    MainWindowWithSender(const MainWindowWithSender&) = delete;
    MainWindowWithSender& operator=(const MainWindowWithSender&) = delete;

    mdiMain* operator->() const { return main_.get(); }

    // Runs a menu command and gives the window of type T it left in the work area, or nullptr.
    template <typename T>
    T* run(const QString& command) {
        return runCommand<T>(command);
    }
    // The window in front of the work area.
    QWidget* front() const {
        QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    // Lets posted events run, deferred deletions included.
    static void settle() { settleMainWindow(); }
};

}  // namespace messaging_test
