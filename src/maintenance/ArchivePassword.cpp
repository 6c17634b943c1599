/*
 * Reads the backup archive password from its per-user setting, falling back to a built-in default.
 */
#include "maintenance/ArchivePassword.h"

#include "common/UserSettings.h"

QString ArchivePassword() {
    return settings::text(QLatin1String(ArchivePasswordSettingName), QStringLiteral("Lamp7Tiger2Moss"));
}
