#pragma once
// The data work of the staff register: the designation list, the staff rows in name order, a
// save of a new or a corrected row with its account, the delete, the user-id check and the
// rule that keeps accounts with the Software Manager right out of the reach of other users.
// Every function throws db::Error when the database fails.

#include "settings/StaffRecord.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace staff {

// Designation of every desgn row in ID order.
QStringList LoadDesignations(db::Database& db);

// Every mastar row in name order.
std::vector<StaffRow> LoadStaff(db::Database& db);

// The rights number of a stored row; 0 when its rights value is empty or does not decipher.
qint16 StoredRights(const StaffRow& row, const QString& cipherKey);

// Whether another row than exceptId holds the user id, letter case ignored. The id is trimmed
// first; an empty id is never reported.
bool UserIdTaken(db::Database& db, const QString& uid, qint64 exceptId);

// Whether a user with editorRights may change the account (user id, rights) of a row with
// rowRights, or delete it: only a Software Manager may touch a Software Manager's account.
bool MayChangeAccount(qint16 editorRights, qint16 rowRights);

// Whether a user with editorRights may set rights at all.
bool MayChangeRights(qint16 editorRights);

enum class SaveCheck {
    Ok,
    NoUserId,          // a new row without a user id
    UserIdTaken,       // another row holds the id
    AccountProtected,  // the id of a Software Manager's account changed by another user
};

// The tests a save passes before anything is written. stored is the row being corrected
// (nullptr for a new row); an id equal to the one it already holds is not looked up again.
SaveCheck CheckStaffSave(db::Database& db, const StaffEntry& entry, const StaffRow* stored,
                         qint16 editorRights, const QString& cipherKey);

// The rights a save writes: what the boxes give for a Software Manager; for other users a new
// row is locked and a corrected row keeps its stored rights (nullopt: not written).
std::optional<qint16> RightsToWrite(bool isNew, qint16 requested, qint16 editorRights);

// Adds a row with its account in one statement: the password is the hash of the user id
// (the initial password), the rights are enciphered under cipherKey. Returns the new ID.
qint64 InsertStaff(db::Database& db, const StaffEntry& entry, qint16 rights, const QString& cipherKey);

// Writes the entry into row id; the password is left alone, the rights only when given, and a
// date that is not set keeps the stored one. False when the row no longer exists.
bool UpdateStaff(db::Database& db, qint64 id, const StaffEntry& entry, std::optional<qint16> rights,
                 const QString& cipherKey);

// The row as the window shows it after a save, without reading it back.
StaffRow RowFromEntry(qint64 id, const StaffEntry& entry, const StaffRow* stored,
                      std::optional<qint16> rights, const QString& cipherKey);

// Deletes row id. False when there was no such row.
bool DeleteStaff(db::Database& db, qint64 id);

// The staff rows the window browses, read once when it opens, with a current position that
// moves the way the navigation buttons move it. A row added is appended at the end.
class StaffList {
public:
    StaffList() = default;
    explicit StaffList(std::vector<StaffRow> rows) : rows_(std::move(rows)) {}

    bool empty() const { return rows_.empty(); }
    int size() const { return static_cast<int>(rows_.size()); }
    int position() const { return pos_; }
    bool bof() const { return rows_.empty() || pos_ < 0; }
    bool eof() const { return rows_.empty() || pos_ >= size(); }
    bool hasCurrent() const { return !bof() && !eof(); }
    const StaffRow& current() const { return rows_.at(static_cast<size_t>(pos_)); }
    StaffRow& current() { return rows_.at(static_cast<size_t>(pos_)); }
    const std::vector<StaffRow>& rows() const { return rows_; }

    // The buttons "<<" (0), "<" (1), ">" (2), ">>" (3); a move past either end stops there.
    void move(int button);
    // Appends a row and makes it current.
    void append(StaffRow row);
    // Removes the current row, then moves as "<" does: to the row before, or to the new first.
    void removeCurrent();

private:
    std::vector<StaffRow> rows_;
    int pos_ = 0;
};

}  // namespace staff
