#pragma once
// The main window of a test: begun with no windows or services left from another test and the
// program's ending caught, and ended with the window closed before the services are cleared.

#include "common/AppState.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace testing_support {

class MainWindowHost {
protected:
    // Clears the services (the test adds its own windows after) and hands the ending to onQuit.
    void beginMainWindow(std::function<void()> onQuit = [] {}) {
        mainWindowServices() = MainWindowServices{};
        mdiMain::setQuitHandler(std::move(onQuit));
    }
    // The signed-in main window over app, kept by the test rather than closed by its close box.
    mdiMain& openMainWindow(AppState& app, bool show = true) {
        main_ = std::make_unique<mdiMain>(app);
        main_->setAttribute(Qt::WA_DeleteOnClose, false);
        if (show) main_->show();
        return *main_;
    }
    // A plain window in place of the named one, for a command whose own window is tested elsewhere.
    static void standIn(const QString& windowName) {
        mainWindowServices().windows.insert(windowName, [](AppState&, QWidget* parent) -> QWidget* { return new QWidget(parent); });
    }
    // The window of that name in the main window's work area, or nullptr.
    QWidget* workAreaWindow(const QString& name) const {
        for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name) return sub->widget();
        return nullptr;
    }
    // Runs a menu command and gives the window of type T it left in the work area, or nullptr.
    template <typename T>
    T* runCommand(const QString& command) {
        main_->item(command)->trigger();
        settleMainWindow();
        for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<T*>(sub->widget())) return w;
        return nullptr;
    }
    // Lets posted events run, deferred deletions included.
    static void settleMainWindow() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void endMainWindow() {
        main_.reset();
        mainWindowServices() = MainWindowServices{};
        mdiMain::setQuitHandler(nullptr);
    }

    std::unique_ptr<mdiMain> main_;
};

}  // namespace testing_support
