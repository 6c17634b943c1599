/*
 * Finds a record table's column by result name or by formula name, case-insensitively, returning
 * the first match or -1.
 */
#include "platform/report/RecordTable.h"

namespace report {

int RecordTable::indexOf(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int RecordTable::indexOfFormulaName(const QString& qualified) const {
    for (int i = 0; i < columns.size(); ++i)
        for (const QString& n : columns.at(i).formulaNames)
            if (n.compare(qualified, Qt::CaseInsensitive) == 0) return i;
    // Only an undotted name falls back to result names; "Students.AdmitDate" with no matching
    // formula name gives -1.
    if (!qualified.contains(u'.')) return indexOf(qualified);
    return -1;
}

}  // namespace report
