#include "platform/net/NetSettings.h"

#include <QSettings>

namespace net {

namespace {
QString setting(const char* key) {
    return QSettings(QStringLiteral("TRNV"), QStringLiteral("PITTING")).value(QLatin1String(key)).toString();
}
}  // namespace

QString serverBaseUrl() {
    QString base = setting(ServerBaseUrlSettingName).trimmed();
    if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
    return base;
}

int timeoutSeconds() {
    bool ok = false;
    const int seconds = setting(TimeoutSettingName).toInt(&ok);
    return ok && seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

}  // namespace net
