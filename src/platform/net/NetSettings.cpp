#include "platform/net/NetSettings.h"

#include "platform/runtime/UserStore.h"

namespace net {

namespace {
QString setting(const char* key) { return settings::text(QLatin1String(key)); }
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
