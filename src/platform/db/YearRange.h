#pragma once
// The rows whose date a Year() condition can match, found through an index on the date column.
//
// Year() is this program's own function (the text trimmed of blanks, its first four characters a
// number, then nothing more or a "-"), so no index holds its value and "Year(AdmitDate)=?" alone
// reads every row. The rows whose stored value Year() can read as a year of four digits lie in a
// few ranges of the column's order, whatever the column holds: the number itself; texts that
// begin with the year followed by "-" or a blank; texts that begin with a blank, which Year()
// trims; blobs, which it reads as their text. The narrowing below adds those ranges beside the
// unchanged Year() condition: the index finds the few rows, Year() decides on them alone, and the
// rows still come in the table's own order (by rowid), as a scan of the table gave them.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {

class Statement;

struct Narrowing {
    // " AND <alias>.rowid IN (SELECT rowid FROM <table> WHERE <ranges>)", or empty when nothing
    // narrows. Its values are named parameters (names), in the order they appear, so that the
    // text goes into a query of "?" parameters (its values bound in turn with the others) as
    // well as into one of named parameters.
    QString sql;
    QStringList names;
    QVariantList values;
};

// The narrowing to stand beside "Year(<alias>.<column>) = year" in a query of table (alias: the
// name the query gives the table, the table's own when empty). A year that is not a whole number
// from 1000 to 9999 narrows nothing.
Narrowing YearRange(const QString& table, const QString& column, const QVariant& year, const QString& alias = QString());

// Binds the narrowing's values by their names (a statement whose other values are bound apart).
void BindNarrowing(Statement& statement, const Narrowing& narrowing);

}  // namespace db
