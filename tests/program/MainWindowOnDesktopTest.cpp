// The main window on an X desktop with a window manager (CTest runs this program through
// tests/support/on-x-desktop): opening a window inside it leaves it as it was, the portal window
// with its web page included; on a display where Qt can make no OpenGL context the portal
// command refuses and the program goes on.

#include "CollegeTest.h"
#include "MainWindowHost.h"
#include "ProgramServices.h"
#include "WaitFor.h"

#include "maintenance/PortalForm.h"
#include "maintenance/PortalWindow.h"
#include "platform/runtime/UserStore.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOpenGLContext>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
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

// The test below runs its other half in a child process of this program, where Qt can make no
// OpenGL context (set before the child's application object exists). This names the file the
// child writes what it saw to; without it the child's half is skipped.
constexpr char kNoOpenGLReport[] = "TARNEVA_TEST_NO_OPENGL_REPORT";

// The child's half: the program on a display without OpenGL, maximised, and System > Submit
// Student Data given; then the windows are painted for several seconds, as the event loop would.
TEST_F(MainWindowOnDesktop, PortalCommandOnADisplayWithoutOpenGL) {
    const QString reportFile = qEnvironmentVariable(kNoOpenGLReport);
    if (reportFile.isEmpty()) GTEST_SKIP() << "the child process of PortalCommandOnADisplayWithoutOpenGLSaysSoAndTheProgramGoesOn";

    QJsonObject report;
    QOpenGLContext gl;
    report[QStringLiteral("OpenGL context made")] = gl.create();

    mdiMain& main = maximisedMainWindow();
    main.item(QStringLiteral("mnuSubmit"))->trigger();
    settleMainWindow();

    QJsonArray messages;
    for (const testing_support::Shown& shown : prompts_.shown())
        messages.append(QJsonObject{{QStringLiteral("text"), shown.text},
                                    {QStringLiteral("title"), shown.title},
                                    {QStringLiteral("critical"), shown.icon == ui::Icon::Critical}});
    report[QStringLiteral("messages")] = messages;
    int portalWindows = 0;
    int webViews = 0;
    for (const QWidget* w : QApplication::allWidgets()) {
        portalWindows += w->objectName() == QLatin1String("frmSyncInfo");
        webViews += qobject_cast<const QWebEngineView*>(w) != nullptr;
    }
    report[QStringLiteral("portal windows")] = portalWindows;
    report[QStringLiteral("web views")] = webViews;

    // Painting is where a window that needs OpenGL ends the program: the windows are painted
    // for five seconds, and the report written after.
    for (const QDeadlineTimer end(5000); !end.hasExpired();) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    report[QStringLiteral("main window maximised")] = main.isMaximized() && main.isVisible();

    QFile out(reportFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(report).toJson());
}

TEST_F(MainWindowOnDesktop, PortalCommandOnADisplayWithoutOpenGLSaysSoAndTheProgramGoesOn) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir folder;
    const QString reportFile = folder.filePath(QStringLiteral("report.json"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    environment.insert(QLatin1String(kNoOpenGLReport), reportFile);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MainWindowOnDesktop.PortalCommandOnADisplayWithoutOpenGL")});
    ASSERT_TRUE(child.waitForFinished(180000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "the child ended by signal " << child.exitCode();
    EXPECT_EQ(child.exitCode(), 0);

    QFile in(reportFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(in.readAll()).object();
    const QJsonObject expected{
        {QStringLiteral("OpenGL context made"), false},
        {QStringLiteral("messages"),
         QJsonArray{QJsonObject{{QStringLiteral("text"),
                                 QStringLiteral("The window Upload Student info to Govt Server cannot be opened:\n"
                                                "The page cannot be shown on this display: OpenGL is missing.")},
                                {QStringLiteral("title"), ui::kAppTitle},
                                {QStringLiteral("critical"), true}}}},
        {QStringLiteral("portal windows"), 0},
        {QStringLiteral("web views"), 0},
        {QStringLiteral("main window maximised"), true}};
    EXPECT_EQ(QJsonDocument(report).toJson().toStdString(), QJsonDocument(expected).toJson().toStdString());
}

}  // namespace
