#pragma once
// The detail records of a report as CSV: a header of column names and one line per selected
// record, fields quoted where they need it, dates as the database keeps them, UTF-8. A text
// that a spreadsheet would take for a formula gets a leading apostrophe.

#include "platform/report/RecordTable.h"

#include <QString>

namespace report {

QString toCsv(const RecordTable& records);
// Throws ReportError when the file cannot be written; an existing file then stays as it was.
void exportCsv(const RecordTable& records, const QString& path);

}  // namespace report
