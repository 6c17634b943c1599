#pragma once
// The per-user settings store: texts kept per user under the application key TRNV, section
// PITTING (on Linux ~/.config/TRNV/PITTING.conf). Each read names the default returned when the
// key has never been written. Every layer reads and writes its settings through here.

#include <QString>

namespace settings {

QString text(const QString& key, const QString& defaultText = QString());
void setText(const QString& key, const QString& value);

}  // namespace settings
