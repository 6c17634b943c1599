#pragma once
// The program's own settings in the per-user store: the built-in secrets and waits of the
// program live there as settings whose defaults are the values the program has always used.

#include "platform/runtime/UserStore.h"

#include <QString>

namespace settings {

// The key of the database file.
QString databasePassword();
// The password that protects the sheets of the marks-entry workbook (SheetPassword).
QString sheetPassword();
// How long start-up waits before the sign-in, in milliseconds (1500).
int startupWaitMs();

// The key the empty template sysinc.dat is built with.
inline const QString kTemplateKey = QStringLiteral("Fe3Cu7Kx9Qm4Zt");

}  // namespace settings
