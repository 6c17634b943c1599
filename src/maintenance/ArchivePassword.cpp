#include "maintenance/ArchivePassword.h"

#include "shell/UserSettings.h"

QString ArchivePassword() {
    return settings::text(QLatin1String(ArchivePasswordSettingName), QStringLiteral("Lamp7Tiger2Moss"));
}
