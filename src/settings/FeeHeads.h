#pragma once
// The fee heads of the settings window: the account heads with their current fees, kept in the
// table heads. Every change here is written at once: a fee when Enter is pressed, a new head,
// a new name, a deleted head. The window's Save and Close neither write nor undo them.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace schoolinfo {

// One head as the grid and the distribution list show it.
struct FeeHead {
    qint64 id = 0;
    QString name;
    QString fee;  // the fee as text; empty for a head that has none yet
};

// The message title of the fee-head tab.
inline const QString kFeeHeadsTitle = QStringLiteral("Account Heads");
// The largest fee a head takes.
inline constexpr qint64 kMaxFee = 9999999;
// Rows 1 to this of the grid are the standard heads: they are neither renamed nor deleted.
inline constexpr int kStandardHeadRows = 24;

// Every head in id order.
std::vector<FeeHead> LoadFeeHeads(db::Database& cn);

// Whether Edit and Delete act on the grid's data row at index row (0 is the first data row).
inline bool HeadRowEditable(int row) { return row >= kStandardHeadRows; }

// Stores the fee typed in the editor for the head id whose cell shows shown. Returns the text the
// cell shows now, or nullopt when the fee is unchanged and nothing was written. Throws
// SettingsError for an empty text, a text that is not a whole number, or a fee above kMaxFee.
std::optional<QString> SaveHeadFee(db::Database& cn, qint64 id, const QString& shown, const QString& typed);

// Adds a head with the trimmed name and narration and no fee. nullopt when the name is blank
// (nothing happens then); throws SettingsError when a head of that name exists, in any letter case.
std::optional<FeeHead> AddFeeHead(db::Database& cn, const QString& name, const QString& note);

// Whether a rename answer is one to ask about: given (not cancelled), not blank, and different
// from the name shown.
bool IsRenameAnswer(const std::optional<QString>& answer, const QString& shown);
// Stores name as typed for the head id.
void RenameFeeHead(db::Database& cn, qint64 id, const QString& name);

// Deletes the head id. Codes and receipts that name it are not looked at.
void DeleteFeeHead(db::Database& cn, qint64 id);

}  // namespace schoolinfo
