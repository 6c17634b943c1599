#pragma once
// The students the admission window browses: the ids of the rows an opener chose, in the
// opener's order, with the names the name lists show, and a current position counted from 1.
// The rows themselves stay in the database; the current one is read when it is shown.

#include "platform/db/RecordSet.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <optional>

namespace db {
class Database;
}

namespace admission {

struct StudentEntry {
    qint32 id = 0;
    QString name;                   // empty for a row without a name
    std::optional<QString> hesaru;  // none when the Kannada name is missing (Null)
};

class StudentSet {
public:
    // Takes the rows of an opened recordset (every row, in its order); the first row becomes
    // current. The recordset's own position is left alone.
    void take(const db::RecordSet& rows);
    void clear();

    int count() const { return static_cast<int>(entries_.size()); }
    // 1-based; 0 when the set is empty.
    int position() const { return position_; }
    bool hasCurrent() const { return position_ >= 1 && position_ <= count(); }
    // The current row's id; 0 when there is none.
    qint32 currentId() const { return hasCurrent() ? entries_[position_ - 1].id : 0; }
    const QVector<StudentEntry>& entries() const { return entries_; }

    // Moves stop at the first and the last row; none moves in an empty set.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // To the row at position (1-based); false (and no move) when there is no such row.
    bool moveTo(int position);

    // A new row last, and current.
    void add(const StudentEntry& entry);
    // Drops the current row from the set; the previous row becomes current, the first when the
    // dropped row was the first, none when the set is now empty.
    void removeCurrent();
    // Keeps the name lists' copy of the current row's names up to date after a save.
    void setCurrentNames(const QString& name, const std::optional<QString>& hesaru);

    // The current row of Students, read anew (an empty recordset when there is none).
    // Throws db::Error.
    db::RecordSet readCurrent(db::Database& db) const;
    // Writes columns of the current row. Column names come from the program, never from outside
    // text; each is checked against the table. Throws db::Error.
    void writeCurrent(db::Database& db, const QVariantMap& values) const;
    // Deletes the current row from Students and from the set. Throws db::Error.
    void deleteCurrent(db::Database& db);

private:
    QVector<StudentEntry> entries_;
    int position_ = 0;
};

// The one set of the admission window.
StudentSet& admissionStudents();

}  // namespace admission
