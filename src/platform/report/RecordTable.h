#pragma once
// The rows a report shows: the result of its data query, with, for every column, the names by
// which selection formulas and section conditions refer to it ({Students.AdmitDate}).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace report {

struct Column {
    QString name;          // the result column's name, as the query gives it
    QString declaredType;  // the declared type of the underlying table column ("DATE", ...)
    bool isDate = false;   // values are ISO date texts to be read as dates
    QStringList formulaNames;  // "Students.AdmitDate", compared without regard to case
};

struct RecordTable {
    QVector<Column> columns;
    QVector<QVariantList> rows;

    // -1 when no column has that name (without regard to case).
    int indexOf(const QString& name) const;
    // The column that a formula names as {Table.Column}: one whose formula names hold it, or
    // else, when the table part is empty, one of that result name. -1 when none.
    int indexOfFormulaName(const QString& qualified) const;
};

}  // namespace report
