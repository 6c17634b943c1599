/*
 * Reads and writes per-user texts through QSettings, and derives the database key and the start-up
 * wait from them.
 */
#include "shell/UserSettings.h"

#include <QSettings>

namespace settings {

namespace {
QSettings store() { return QSettings(QStringLiteral("TRNV"), QStringLiteral("PITTING")); }
}  // namespace

QString text(const QString& key, const QString& defaultText) {
    return store().value(key, defaultText).toString();
}

void setText(const QString& key, const QString& value) {
    QSettings s = store();
    s.setValue(key, value);
    s.sync();
}

QString databasePassword() { return text(QStringLiteral("DatabasePassword"), kTemplateKey); }

int startupWaitMs() {
    bool ok = false;
    // Text that is not a number, or a negative number, falls back to 1500, so "abc" gives 1500 and
    // "0" gives 0.
    const int ms = text(QStringLiteral("StartupWaitMs"), QStringLiteral("1500")).toInt(&ok);
    return ok && ms >= 0 ? ms : 1500;
}

}  // namespace settings
