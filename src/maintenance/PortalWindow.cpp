#include "maintenance/PortalWindow.h"

#include "common/AppState.h"
#include "common/ShellOpen.h"
#include "maintenance/PortalForm.h"
#include "platform/db/Database.h"
#include "platform/ui/OpenGLDrawing.h"
#include "platform/ui/Prompts.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPluginLoader>
#include <QStringList>
#include <QWidget>

namespace {

QString& extraPluginFolder() {
    static QString folder;
    return folder;
}

class AppPortalHost final : public PortalHost {
public:
    explicit AppPortalHost(AppState& app) : app_(app) {}

    QVector<int> admissionYears(QWidget* parent) override {
        try {
            return PortalAdmissionYears(app_.db());
        } catch (const db::Error& e) {
            ui::warn(e.message(), ui::kAppTitle, parent);
            return {};
        }
    }
    std::optional<qint64> admittedCount(int year, int course, QWidget* parent) override {
        try {
            return PortalAdmittedCount(app_.db(), year, course);
        } catch (const db::Error& e) {
            ui::warn(e.message(), ui::kAppTitle, parent);
            return std::nullopt;
        }
    }
    QString pageAddress() override { return PortalPageAddress(); }
    QString localPageAddress() override { return PortalLocalPageAddress(); }
    QString fillScript() override { return PortalFillScript(PortalSampleFields(QDate::currentDate())); }
    void openSearchPage(QWidget* parent) override {
        // As everywhere the shell opens a page for the user, a failure shows nothing.
        ShellOpen(PortalSearchPageAddress(), 1, QString(), QString(), QStringLiteral("open"), parent);
    }

private:
    AppState& app_;
};

// Why the window's page cannot be shown here, or nothing. The page draws with OpenGL: on a
// display where widgets cannot, the first painting of the window ends the program inside Qt.
// The offscreen platform draws the page without.
std::optional<QString> pageCannotBeShown() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || ui::widgetsDrawWithOpenGL()) return std::nullopt;
    return QStringLiteral("The page cannot be shown on this display: OpenGL is missing.");
}

// The factory of the plugin, loaded once and kept for the rest of the run; nullptr (with the
// reason) when no candidate loads.
PortalWindowFactory* portalFactory(QString* reason) {
    static QPluginLoader* loaded = nullptr;
    if (loaded) return qobject_cast<PortalWindowFactory*>(loaded->instance());
    QStringList candidates{QCoreApplication::applicationDirPath() + u'/' + QLatin1String(PortalPluginFile)};
    if (!extraPluginFolder().isEmpty()) candidates << extraPluginFolder() + u'/' + QLatin1String(PortalPluginFile);
    QStringList failures;
    for (const QString& file : candidates) {
        if (!QFileInfo::exists(file)) {
            failures << QStringLiteral("%1 is missing").arg(QDir::toNativeSeparators(file));
            continue;
        }
        auto* loader = new QPluginLoader(file);
        if (auto* factory = qobject_cast<PortalWindowFactory*>(loader->instance())) {
            loaded = loader;
            return factory;
        }
        failures << (loader->errorString().isEmpty()
                         ? QStringLiteral("%1 is not the portal window").arg(QDir::toNativeSeparators(file))
                         : loader->errorString());
        loader->unload();
        delete loader;
    }
    *reason = failures.join(u'\n');
    return nullptr;
}

}  // namespace

void SetPortalPluginFolder(const QString& folder) { extraPluginFolder() = folder; }

QWidget* MakeSyncInfoWindow(AppState& app, QWidget* parent) {
    const auto cannotBeOpened = [parent](const QString& reason) {
        ui::critical(QStringLiteral("The window Upload Student info to Govt Server cannot be opened:\n") + reason,
                     ui::kAppTitle, parent);
    };
    if (const std::optional<QString> refusal = pageCannotBeShown()) {
        cannotBeOpened(*refusal);
        return nullptr;
    }
    QString reason;
    PortalWindowFactory* factory = portalFactory(&reason);
    if (!factory) {
        cannotBeOpened(reason);
        return nullptr;
    }
    return factory->makeWindow(std::make_unique<AppPortalHost>(app), parent);
}
