#include "platform/db/YearRange.h"

#include "platform/db/Database.h"

#include <cmath>

namespace db {

Narrowing YearRange(const QString& table, const QString& column, const QVariant& year, const QString& alias) {
    bool ok = false;
    const double value = year.toDouble(&ok);
    if (!ok || std::floor(value) != value || value < 1000 || value > 9999) return {};
    const int y = static_cast<int>(value);
    const QString digits = QString::number(y);
    // The ranges in the column's order: the number; the texts of the year followed by a blank
    // or "-" (the bounds are the year and a character below every blank, the year and one above
    // U+3000, the last blank Year() trims; texts that are no number, so that the column's numeric
    // affinity leaves them texts); the texts that begin with a blank, tab to space and U+0085 to
    // U+3000; the blobs.
    const QString sql = QStringLiteral(
                            " AND %1.rowid IN (SELECT rowid FROM %2 WHERE %3=:year_number OR %3>=:year_from AND "
                            "%3<:year_to OR %3>=char(9) AND %3<'!' OR %3>=char(133) AND %3<char(12289) OR %3>=x'')")
                            .arg(alias.isEmpty() ? table : alias, table, column);
    return {sql,
            {QStringLiteral(":year_number"), QStringLiteral(":year_from"), QStringLiteral(":year_to")},
            {y, digits + QChar(0x01), digits + QChar(0x3001)}};
}

void BindNarrowing(Statement& statement, const Narrowing& narrowing) {
    for (qsizetype i = 0; i < narrowing.names.size(); ++i) statement.bind(narrowing.names.at(i), narrowing.values.at(i));
}

}  // namespace db
