#include "platform/runtime/UserStore.h"

#include "platform/runtime/OwnerOnly.h"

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
    // The store holds the database password setting among others: the user's alone.
    paths::MakeOwnerOnly(s.fileName());
}

}  // namespace settings
