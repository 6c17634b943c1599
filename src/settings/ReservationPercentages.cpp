/*
 * Reads and writes the reservation percentages kept in the Category and Reservation tables.
 * LoadPercentRows returns each row as its key, name and percentage texts. SavePercentage checks
 * one edited cell and writes it at once with a one-row UPDATE.
 */
#include "settings/ReservationPercentages.h"

#include "platform/db/Database.h"
#include "settings/SettingsError.h"

#include <QRegularExpression>

namespace schoolinfo {

namespace {

const QString kTitle = QStringLiteral("Reservation");

}  // namespace

std::vector<PercentRow> LoadPercentRows(db::Database& cn, PercentTable table) {
    db::Statement st = cn.prepare(table == PercentTable::Category
                                      ? QStringLiteral("SELECT * FROM Category ORDER BY Category_Code")
                                      : QStringLiteral("SELECT * FROM Reservation ORDER BY ID"));
    std::vector<PercentRow> rows;
    while (st.step()) rows.push_back({st.text(0), st.text(1), st.text(2)});
    return rows;
}

std::optional<QString> SavePercentage(db::Database& cn, PercentTable table, const QString& key, const QString& shown,
                    const QString& typed) {
    const QString text = typed.trimmed();
    // Two checks skip the write: the trimmed text equals the shown text, or its normalised number
    // does. For example, shown "5" and typed "005" give value "5", and nothing is written.
    if (text == shown) return std::nullopt;
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,3}")));
    // The text must be one to three digits and no more than kMaxPercent: "100" passes, while
    // "101", "-1" and "1.5" are refused.
    if (!digits.match(text).hasMatch() || text.toInt() > kMaxPercent)
        throw SettingsError(QStringLiteral("Enter the percentage as a whole number from 0 to 100"), kTitle);
    const QString value = QString::number(text.toInt());
    if (value == shown.trimmed()) return std::nullopt;
    bool keyOk = false;
    // The key must parse as an integer, so an empty key throws before any write.
    const qint64 id = key.trimmed().toLongLong(&keyOk);
    if (!keyOk) throw SettingsError(QStringLiteral("This row has no number to store the percentage under"), kTitle);
    const QString sql = table == PercentTable::Category
                            ? QStringLiteral("UPDATE Category SET Reservation=? WHERE Category_Code=?")
                            : QStringLiteral("UPDATE Reservation SET Reservation=? WHERE ID=?");
    cn.exec(sql, {text.toInt(), id});
    return value;
}

}  // namespace schoolinfo
