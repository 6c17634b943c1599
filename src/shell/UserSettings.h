#pragma once
// The per-user settings store: texts kept per user under the application key TRNV, section
// PITTING (on Linux ~/.config/TRNV/PITTING.conf). Each read names the default
// returned when the key has never been written.
//
// Besides the keys the windows keep (ACYEAR, NUDI, BKUPH, ASKPH, REG, SORT, ADMIT, FTCIC), the
// built-in secrets and waits of the program live here as settings whose defaults are the values
// the program has always used.

#include <QString>

namespace settings {

QString text(const QString& key, const QString& defaultText);
void setText(const QString& key, const QString& value);

// The key of the database file.
QString databasePassword();
// How long start-up waits before the sign-in, in milliseconds (1500).
int startupWaitMs();

// The key the empty template sysinc.dat is built with.
inline const QString kTemplateKey = QStringLiteral("Fe3Cu7Kx9Qm4Zt");

}  // namespace settings
