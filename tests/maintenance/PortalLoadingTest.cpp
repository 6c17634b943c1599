// The portal window's plugin as the program meets it: the web engine stays out of the process
// until the window is opened, and a plugin that cannot be loaded is reported. This program does
// not link the web engine itself, so what its memory maps shows is what the plugin brought.
#include "maintenance/PortalForm.h"
#include "maintenance/PortalWindow.h"
#include "platform/runtime/UserStore.h"

#include "MaintenanceFixture.h"
#include "TempFolders.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

namespace {

// Whether a library of the web engine is mapped into this process.
bool webEngineMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return maps.readAll().contains("libQt6WebEngine");
}

class PortalLoadingTest : public MaintenanceFixture {};

TEST_F(PortalLoadingTest, TheWebEngineComesWithTheWindowAndAMissingPluginIsReported) {
    EXPECT_FALSE(webEngineMapped());

    // Neither beside this program nor in the folder given: the reason, and no window.
    const QString empty = folders_.root() + QStringLiteral("/no plugin");
    QDir().mkpath(empty);
    SetPortalPluginFolder(empty);
    EXPECT_EQ(MakeSyncInfoWindow(app_, nullptr), nullptr);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(prompts_.last().text.contains(QLatin1String(PortalPluginFile))) << prompts_.last().text.toStdString();
    EXPECT_FALSE(webEngineMapped());

    // A file of that name that is no plugin is refused the same way.
    write(empty + u'/' + QLatin1String(PortalPluginFile), "not a library");
    EXPECT_EQ(MakeSyncInfoWindow(app_, nullptr), nullptr);
    EXPECT_EQ(prompts_.shown().size(), 2u);
    EXPECT_FALSE(webEngineMapped());

    settings::setText(QLatin1String(PortalLocalPageSettingName), QStringLiteral("about:blank"));
    SetPortalPluginFolder(testing_support::builtProgramFolder());
    QPointer<QWidget> w = MakeSyncInfoWindow(app_, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmSyncInfo"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Upload Student info to Govt Server"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtURL"))->text(), QStringLiteral("about:blank"));
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(webEngineMapped());
    EXPECT_EQ(prompts_.shown().size(), 2u);
    delete w;
}

}  // namespace
