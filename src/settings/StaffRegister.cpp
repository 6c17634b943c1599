/*
 * Reads and writes the staff register: designations come from desgn, and staff rows come from
 * mastar. A save runs CheckStaffSave before anything is written. RightsToWrite then decides which
 * rights go out, and InsertStaff or UpdateStaff writes the row. RowFromEntry builds the row the
 * window shows, without reading it back. Rights are stored as enciphered text under a cipherKey
 * the caller passes, so every step that reads or writes USR takes that key. StaffList keeps the
 * loaded rows with one current position that the navigation buttons, append and removeCurrent
 * move.
 */
#include "settings/StaffRegister.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "settings/UserRightsChecks.h"
#include "common/Accounts.h"
#include "common/CryptText.h"
#include "common/PasswordHash.h"

namespace staff {

namespace {

// SQL NULL gives QString(), so callers see a missing text and an empty one alike.
QString text(const db::Statement& st, int column) {
    const QVariant v = st.value(column);
    return v.isNull() ? QString() : v.toString();
}

// Dates are kept as ISO text, with a time after the date where one was kept.
std::optional<QDate> date(const db::Statement& st, int column) {
    // A blank or all-space column means no date, before any parsing is tried.
    const QString stored = text(st, column).trimmed();
    if (stored.isEmpty()) return std::nullopt;
    // Only the first ten characters are parsed, so a stored "yyyy-MM-dd hh:mm:ss" reads as its
    // "yyyy-MM-dd" part.
    QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    // Text not in ISO form gets a second try through vb::ParseDate; if that fails as well, the row
    // loads with no date instead of failing the whole list.
    if (!d.isValid()) d = vb::ParseDate(stored);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Writes the same ISO text that date() reads back; an unset date becomes a null QVariant.
QVariant dateValue(const std::optional<QDate>& d) {
    return d ? QVariant(d->toString(Qt::ISODate)) : QVariant();
}

// Turns the rights number into its stored text and enciphers it. A failed encipher is raised as
// db::Error, so callers handle it like any database failure. InsertStaff and UpdateStaff call this
// while building their values, before exec runs, so a failure writes nothing.
QByteArray encipheredRights(qint16 rights, const QString& cipherKey) {
    const std::optional<QByteArray> bytes = EncipherToBytes(RightsText(rights), cipherKey);
    if (!bytes) throw db::Error(QStringLiteral("The rights could not be enciphered"), 0);
    return *bytes;
}

}  // namespace

// One entry per desgn row, with a NULL designation kept as an empty entry, so positions follow ID
// order without gaps.
QStringList LoadDesignations(db::Database& db) {
    QStringList list;
    db::Statement st = db.prepare(QStringLiteral("SELECT Designation FROM desgn ORDER BY ID"));
    while (st.step()) list << text(st, 0);
    return list;
}

std::vector<StaffRow> LoadStaff(db::Database& db) {
    std::vector<StaffRow> rows;
    // The value(n) indexes below depend on this column order; a column added or moved here must be
    // matched there.
    db::Statement st = db.prepare(QStringLiteral(
        "SELECT ID, Name, Hesaru, UID, ECD, DESN, QUALI, DOA, dob, Sex, padd, Phone, cadd, cPhone, USR "
        "FROM mastar ORDER BY Name"));
    while (st.step()) {
        StaffRow r;
        r.id = st.value(0).toLongLong();
        r.name = text(st, 1);
        r.hesaru = text(st, 2);
        r.uid = text(st, 3);
        r.ecd = text(st, 4);
        r.desn = text(st, 5);
        r.quali = text(st, 6);
        r.doa = date(st, 7);
        r.dob = date(st, 8);
        // Male only when Sex is non-null and vb::Val of its text is 1; NULL and every other value
        // read as female.
        r.male = !st.isNull(9) && vb::Val(st.value(9).toString()) == 1;
        r.padd = text(st, 10);
        r.phone = text(st, 11);
        r.cadd = text(st, 12);
        r.cPhone = text(st, 13);
        // USR is kept exactly as stored, not deciphered; StoredRights deciphers it when needed,
        // and RowFromEntry can carry it over unchanged.
        r.usr = st.value(14);
        rows.push_back(std::move(r));
    }
    return rows;
}

qint16 StoredRights(const StaffRow& row, const QString& cipherKey) {
    return RightsFromStored(row.usr, cipherKey);
}

// Compares in a loop over every other row with a user id, so its cost grows with the table.
bool UserIdTaken(db::Database& db, const QString& uid, qint64 exceptId) {
    const QString wanted = uid.trimmed();
    // An empty id never collides, so rows without a user id never block each other.
    if (wanted.isEmpty()) return false;
    // Compared here rather than in SQL so that letters beyond ASCII fold as well.
    db::Statement st = db.prepare(QStringLiteral("SELECT UID FROM mastar WHERE ID<>? AND UID IS NOT NULL"));
    // A new row passes 0, which excludes no row unless one has ID 0.
    st.bind(1, exceptId);
    while (st.step())
        if (text(st, 0).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Only bit 1, the Software Manager right, counts: rights 65 (64|1) may change rights, 64 may not.
bool MayChangeRights(qint16 editorRights) { return (editorRights & 1) == 1; }

bool MayChangeAccount(qint16 editorRights, qint16 rowRights) {
    // A manager may change any account. Anyone else may change only an account whose stored rights
    // lack bit 1: editor 4 on a row with 1 gets false, and on a row with 64 gets true.
    return MayChangeRights(editorRights) || (rowRights & 1) != 1;
}

SaveCheck CheckStaffSave(db::Database& db, const StaffEntry& entry, const StaffRow* stored,
                         qint16 editorRights, const QString& cipherKey) {
    // entry.uid is already trimmed by the window, so an id of only blanks also counts as none
    // here.
    if (!stored && entry.uid.isEmpty()) return SaveCheck::NoUserId;
    // The stored id is trimmed to match the trimmed entry, so an id that differs only by
    // surrounding blanks counts as unchanged.
    const bool uidChanged = !stored || entry.uid != stored->uid.trimmed();
    // With the id unchanged, neither protection nor the lookup runs, so anyone may save the other
    // details of a manager's row. Its rights stay protected by RightsToWrite.
    if (!uidChanged) return SaveCheck::Ok;
    // Protection is tested before the lookup, so a non-manager gets AccountProtected even when the
    // new id is also taken.
    if (stored && !MayChangeAccount(editorRights, StoredRights(*stored, cipherKey)))
        return SaveCheck::AccountProtected;
    if (UserIdTaken(db, entry.uid, stored ? stored->id : 0)) return SaveCheck::UserIdTaken;
    return SaveCheck::Ok;
}

std::optional<qint16> RightsToWrite(bool isNew, qint16 requested, qint16 editorRights) {
    // Manager editor: the boxes' rights, for a new and a corrected row alike.
    if (MayChangeRights(editorRights)) return requested;
    // A new row saved by a non-manager starts at 0, Account Locked.
    if (isNew) return qint16(0);
    // nullopt makes UpdateStaff leave USR alone and RowFromEntry keep the stored value.
    return std::nullopt;
}

qint64 InsertStaff(db::Database& db, const StaffEntry& entry, qint16 rights, const QString& cipherKey) {
    // The values below must follow the column list one to one. PWD gets the hash of the user id,
    // so the first password is the user id itself. Unset dates go in as null values.
    db.exec(QStringLiteral(
                "INSERT INTO mastar (Name, Hesaru, UID, PWD, USR, ECD, DESN, QUALI, DOA, dob, Sex, "
                "padd, Phone, cadd, cPhone) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {entry.name, entry.hesaru, entry.uid, password::hash(entry.uid),
             encipheredRights(rights, cipherKey), entry.ecd, entry.desn, entry.quali,
             dateValue(entry.doa), dateValue(entry.dob), entry.male ? 1 : 0, entry.padd, entry.phone,
             entry.cadd, entry.cPhone});
    // The ID of the row this insert added, read straight after exec.
    return db.lastInsertId();
}

bool UpdateStaff(db::Database& db, qint64 id, const StaffEntry& entry, std::optional<qint16> rights,
                 const QString& cipherKey) {
    // The column names are this fixed list; only values are bound.
    QStringList columns = {QStringLiteral("Name"), QStringLiteral("Hesaru"), QStringLiteral("UID")};
    // columns and values grow in step, so the value at each index belongs to the column at the
    // same index.
    QVariantList values = {entry.name, entry.hesaru, entry.uid};
    // Without rights, USR is left out entirely, so the stored enciphered text stays as it is.
    if (rights) {
        columns << QStringLiteral("USR");
        values << encipheredRights(*rights, cipherKey);
    }
    columns << QStringLiteral("ECD") << QStringLiteral("DESN") << QStringLiteral("QUALI");
    values << entry.ecd << entry.desn << entry.quali;
    // An unset date is left out of the SET list, so the stored date survives; it is not cleared.
    if (entry.doa) {
        columns << QStringLiteral("DOA");
        values << dateValue(entry.doa);
    }
    if (entry.dob) {
        columns << QStringLiteral("dob");
        values << dateValue(entry.dob);
    }
    columns << QStringLiteral("Sex") << QStringLiteral("padd") << QStringLiteral("Phone")
            << QStringLiteral("cadd") << QStringLiteral("cPhone");
    values << (entry.male ? 1 : 0) << entry.padd << entry.phone << entry.cadd << entry.cPhone;
    // The id goes last, to fill the "WHERE ID=?" placeholder after all the SET values.
    values << id;
    // join puts "=?, " between names and the tail closes the last one. With no rights and no dates
    // this gives "UPDATE mastar SET Name=?, Hesaru=?, UID=?, ECD=?, DESN=?, QUALI=?, Sex=?,
    // padd=?, Phone=?, cadd=?, cPhone=? WHERE ID=?" with 12 values. True only when exec reports
    // exactly one row.
    return db.exec(QStringLiteral("UPDATE mastar SET ") + columns.join(QStringLiteral("=?, ")) +
                       QStringLiteral("=? WHERE ID=?"),
                   values) == 1;
}

StaffRow RowFromEntry(qint64 id, const StaffEntry& entry, const StaffRow* stored,
                      std::optional<qint16> rights, const QString& cipherKey) {
    StaffRow r;
    // Assigning through the base reference copies only the StaffDetails fields, leaving id and usr
    // to be set below.
    static_cast<StaffDetails&>(r) = entry;
    r.id = id;
    // A date the save does not write keeps the stored one.
    if (!r.doa && stored) r.doa = stored->doa;
    if (!r.dob && stored) r.dob = stored->dob;
    // New rights are enciphered again, the same way the save wrote them; without rights the stored
    // USR is carried over as it was.
    if (rights)
        r.usr = encipheredRights(*rights, cipherKey);
    else if (stored)
        r.usr = stored->usr;
    return r;
}

bool DeleteStaff(db::Database& db, qint64 id) {
    // True only when exec reports exactly one deleted row.
    return db.exec(QStringLiteral("DELETE FROM mastar WHERE ID=?"), {id}) == 1;
}

// Buttons 0 and 1 do nothing at bof, and 2 and 3 do nothing at eof; an empty list is both, so no
// button moves it. Any other number is ignored.
void StaffList::move(int button) {
    switch (button) {
    case 0:
        if (!bof()) pos_ = 0;
        break;
    case 1:
        if (!bof()) {
            --pos_;
            // "<" on the first row stays on it: 0 - 1 is clamped back to 0.
            if (pos_ < 0) pos_ = 0;
        }
        break;
    case 2:
        if (!eof()) {
            ++pos_;
            // ">" on the last row stays on it: with 3 rows, position 2 becomes 3, which is clamped
            // back to 2.
            if (pos_ >= size()) pos_ = size() - 1;
        }
        break;
    case 3:
        if (!eof()) pos_ = size() - 1;
        break;
    default:
        break;
    }
}

void StaffList::append(StaffRow row) {
    rows_.push_back(std::move(row));
    // The new row becomes current, whatever position was current before.
    pos_ = size() - 1;
}

void StaffList::removeCurrent() {
    // Without a current row, for example on an empty list, nothing is removed.
    if (!hasCurrent()) return;
    rows_.erase(rows_.begin() + pos_);
    // With 3 rows at position 2, the erase leaves 2 rows and the position moves to 1, the new
    // last. At position 0 it drops to -1 and is clamped to 0, the new first. Removing the only row
    // leaves an empty list at 0, where hasCurrent is false.
    --pos_;
    if (pos_ < 0) pos_ = 0;
}

}  // namespace staff
