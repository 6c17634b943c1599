/*
 * Reads the program's settings from the per-user store with built-in defaults.
 */
#include "common/UserSettings.h"

namespace settings {

QString databasePassword() { return text(QStringLiteral("DatabasePassword"), kTemplateKey); }

QString sheetPassword() { return text(QStringLiteral("SheetPassword"), QStringLiteral("Lekoid")); }

int startupWaitMs() {
    bool ok = false;
    const int ms = text(QStringLiteral("StartupWaitMs"), QStringLiteral("1500")).toInt(&ok);
    // Text that is not a whole number, or is negative, falls back to 1500.
    return ok && ms >= 0 ? ms : 1500;
}

}  // namespace settings
