#pragma once
// The window "Upload Student info to Govt Server" (frmSyncInfo) is the one window that needs the
// web engine, which costs every start of the program time and memory. It lives in a plugin
// library beside the program, loaded when the window is first opened; the program supplies what
// the window asks of the college through PortalHost.

#include <QString>
#include <QVector>
#include <QtPlugin>

#include <memory>
#include <optional>

class QWidget;
struct AppState;

// What the window needs of the program. Failures are shown to the user by the host, which then
// answers with nothing.
class PortalHost {
public:
    virtual ~PortalHost() = default;
    // The years of the admission register, newest first; empty when the register cannot be read.
    virtual QVector<int> admissionYears(QWidget* parent) = 0;
    // The students admitted in the year to the course; nothing when the register cannot be read.
    virtual std::optional<qint64> admittedCount(int year, int course, QWidget* parent) = 0;
    // The portal's address and the address of the page the window opens on.
    virtual QString pageAddress() = 0;
    virtual QString localPageAddress() = 0;
    // The script that fills the page's admission form with today's sample values.
    virtual QString fillScript() = 0;
    // Opens the search page in the user's browser.
    virtual void openSearchPage(QWidget* parent) = 0;
};

// The plugin's one service: the window, deleted when closed.
class PortalWindowFactory {
public:
    virtual ~PortalWindowFactory() = default;
    virtual QWidget* makeWindow(std::unique_ptr<PortalHost> host, QWidget* parent) = 0;
};

#define PortalWindowFactory_iid "org.tarneva.pu.PortalWindowFactory/1"
Q_DECLARE_INTERFACE(PortalWindowFactory, PortalWindowFactory_iid)

// The plugin's file name, looked for beside the program, then in the folder given below.
inline constexpr const char* PortalPluginFile = "libtarneva_portal.so";

// Another folder to look in for the plugin (the build's program folder, for the tests).
void SetPortalPluginFolder(const QString& folder);

// The window, made by the plugin (loaded at the first call). When the plugin cannot be loaded, or
// on a display where widgets cannot draw with OpenGL (which the page needs), the reason is shown
// and nothing is made (nullptr).
QWidget* MakeSyncInfoWindow(AppState& app, QWidget* parent);
