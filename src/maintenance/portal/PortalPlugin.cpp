// The portal plugin: makes the window "Upload Student info to Govt Server" for the program.
#include "maintenance/PortalWindow.h"
#include "maintenance/portal/frmSyncInfo.h"

#include <QObject>

class PortalPlugin : public QObject, public PortalWindowFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PortalWindowFactory_iid)
    Q_INTERFACES(PortalWindowFactory)
public:
    QWidget* makeWindow(std::unique_ptr<PortalHost> host, QWidget* parent) override {
        auto* w = new frmSyncInfo(std::move(host), parent);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }
};

#include "PortalPlugin.moc"
