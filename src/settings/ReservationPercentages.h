#pragma once
// The reservation percentages of the settings window: the categories (Category) and the
// sub-reservations (Reservation), each row a key, a name and a percentage. A percentage is
// written the moment it is entered; Save and Close of the window neither write nor undo it.

#include <QString>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace schoolinfo {

enum class PercentTable { Category = 1, Reservation = 2 };

struct PercentRow {
    QString key;      // Category_Code or ID, as text
    QString name;     // Category_Name or Parameter
    QString percent;  // Reservation, as text
};

// The rows of the table in key order.
std::vector<PercentRow> LoadPercentRows(db::Database& cn, PercentTable table);

// The largest percentage accepted.
inline constexpr int kMaxPercent = 100;

// Stores typed (trimmed) as the percentage of the row with key when it differs from shown.
// Returns the text the cell shows now, or nullopt when nothing was written. Throws SettingsError (title "Reservation") for a text that is not a
// whole number from 0 to 100, or a row without a key.
std::optional<QString> SavePercentage(db::Database& cn, PercentTable table, const QString& key, const QString& shown,
                    const QString& typed);

}  // namespace schoolinfo
