// The main window on an X desktop with a window manager (CTest runs this program through
// tests/support/on-x-desktop): opening a window inside it leaves it as it was, the portal window
// with its web page included.

#include "CollegeTest.h"
#include "MainWindowHost.h"
#include "ProgramServices.h"
#include "WaitFor.h"

#include "maintenance/PortalForm.h"
#include "maintenance/PortalWindow.h"
#include "platform/runtime/UserStore.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

class MainWindowOnDesktop : public testing_support::CollegeTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        openUpgradedCollege(QStringLiteral("2016-17"));
        signInAsAdministrator();
        beginMainWindow();
        RegisterProgramServices();
        SetPortalPluginFolder(testing_support::builtProgramFolder());
        settings::setText(QLatin1String(PortalLocalPageSettingName), QStringLiteral("about:blank"));
    }
    void TearDown() override { endMainWindow(); }

    // The main window as the program shows it: maximised, once the window manager has made it so.
    mdiMain& maximisedMainWindow() {
        mdiMain& main = openMainWindow(app_, false);
        main.showMaximized();
        const QRect desk = main.screen()->availableGeometry();
        testing_support::WaitFor([&] { return main.isMaximized() && main.frameGeometry().width() == desk.width(); }, 10000);
        EXPECT_TRUE(main.isMaximized());
        EXPECT_EQ(main.frameGeometry().width(), desk.width());
        return main;
    }
};

// Where the main window lies and what native window it has.
struct Placing {
    bool maximised;
    QRect frame;
    WId id;
    QWindow* handle;
    bool operator==(const Placing&) const = default;
};
Placing placingOf(const mdiMain& main) {
    return {main.isMaximized(), main.frameGeometry(), main.winId(), main.windowHandle()};
}
void PrintTo(const Placing& p, std::ostream* os) {
    *os << (p.maximised ? "maximised" : "not maximised") << " at " << p.frame.x() << "," << p.frame.y() << " "
        << p.frame.width() << " x " << p.frame.height() << ", native window " << p.id;
}

TEST_F(MainWindowOnDesktop, OpeningThePortalWindowLeavesTheMaximisedMainWindowAsItWas) {
    // Only a desktop with a window manager and OpenGL shows what is tested here.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QOpenGLContext gl;
    ASSERT_TRUE(gl.create());

    mdiMain& main = maximisedMainWindow();
    const Placing before = placingOf(main);

    // System > Submit Student Data, its page loaded.
    main.item(QStringLiteral("mnuSubmit"))->trigger();
    QWidget* portal = nullptr;
    ASSERT_TRUE(testing_support::WaitFor([&] { return (portal = workAreaWindow(QStringLiteral("frmSyncInfo"))); }, 10000));
    auto* page = portal->findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(page, nullptr);
    QSignalSpy loaded(page, &QWebEngineView::loadFinished);
    ASSERT_TRUE(testing_support::WaitFor([&] { return !loaded.isEmpty(); }, 60000));
    // The window manager answers a change of the window in its own time.
    testing_support::WaitFor([&] { return !(placingOf(main) == before); }, 1500);

    EXPECT_EQ(placingOf(main), before);
    EXPECT_TRUE(portal->isVisible());
}

}  // namespace
