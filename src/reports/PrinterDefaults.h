#pragma once
// Printer defaults per report template, kept in table prndef: paper size, orientation, paper
// source and duplex in the usual Windows printing codes, under the template's file name.

#include "platform/report/Report.h"

#include <QString>

namespace db { class Database; }

// Sets the report's four printer codes from the prndef row of name; without a row (or when the
// table cannot be read) paper size 0, portrait, automatic source and the printer's duplex. An
// empty or missing column reads as 0. Never fails.
void ApplyPrinterDefaults(db::Database& db, report::Report& report, const QString& name);

// Stores the report's four printer codes in the prndef row of name, adding the row when there
// is none. Throws db::Error when the table cannot be written; nothing is half written.
void SavePrinterDefaults(db::Database& db, const report::Report& report, const QString& name);
