/*
 * Deletes the key-list, ML and Attend rows of students whose admission-register row is gone.
 * PurgeOrphanClassRows finds them and calls DeleteStudentClassRows for each inside one
 * transaction.
 */
#include "classlists/ClassRowCleanUp.h"

#include "platform/db/Database.h"

#include <QVector>

#include <utility>

namespace classlists {

void DeleteStudentClassRows(db::Database& db, qint32 sid, const QString& classCode, const QString& academicYear) {
    // The empty-code return skips all three deletions, not just the ML one.
    if (classCode.isEmpty()) return;
    db.exec(QStringLiteral("DELETE FROM KeyList WHERE StudentID=?"), {sid});
    db.exec(QStringLiteral("DELETE FROM ML WHERE StudentID=? AND Class=? AND AccYear=?"), {sid, classCode, academicYear});
    db.exec(QStringLiteral("DELETE FROM Attend WHERE STD=?"), {sid});
}

qint32 PurgeOrphanClassRows(db::Database& db, const QString& academicYear) {
    db::Transaction transaction(db);
    // The rows are read first: the deletions of one student do not change which rows are visited.
    db::Statement orphans = db.prepare(QStringLiteral(
        "SELECT KeyList.StudentID, KeyList.cClass FROM KeyList LEFT JOIN Students ON Students.sid=KeyList.StudentID "
        "WHERE KeyList.AcYear=? AND Students.ID IS NULL ORDER BY KeyList.cClass"));
    orphans.bind(1, academicYear);
    QVector<std::pair<QVariant, QString>> rows;
    while (orphans.step()) rows.push_back({orphans.value(0), orphans.text(1)});
    for (const auto& [sid, classCode] : rows)
        if (!sid.isNull()) DeleteStudentClassRows(db, static_cast<qint32>(sid.toLongLong()), classCode, academicYear);
    transaction.commit();
    // The count is of rows read, not of students or rows deleted.
    return static_cast<qint32>(rows.size());
}

QString PurgeMessage(qint32 count) { return QStringLiteral("Totally %1 mismatching entries are cleared").arg(count); }

QString PurgeOrphanClassRowsTold(db::Database& db, const QString& academicYear) {
    const qint32 cleared = PurgeOrphanClassRows(db, academicYear);
    // When no row is found, the text is empty, so nothing is shown.
    return cleared != 0 ? PurgeMessage(cleared) : QString();
}

}  // namespace classlists
