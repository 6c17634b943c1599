/*
 * Writes derived numbers into Students. Each function opens one transaction and reads every
 * affected row into memory before writing. It then updates the rows one by one by ID through a
 * single reused statement, commits, and returns the number of rows updated.
 */
#include "classlists/RegisterNumbers.h"

#include "classlists/ClassCodes.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QVector>

#include <utility>

namespace classlists {

// Only the first four characters are read, so "2016-17" gives 2016.
int FirstCalendarYear(const QString& academicYear) { return static_cast<int>(vb::Val(academicYear.left(4))); }

QString RegisterNumber(const QString& collegeCode, const QString& academicYear, qint64 rollNo) {
    return collegeCode + QString::number(FirstCalendarYear(academicYear)) + ZeroPadded(rollNo, 4);
}

int AllotRegisterNumbers(db::Database& db, const QString& collegeCode, const QString& academicYear) {
    db::Transaction transaction(db);
    db::Statement rows = db.prepare(
        QStringLiteral("SELECT Students.ID, KeyList.RollNo FROM Students INNER JOIN KeyList "
                       "ON KeyList.StudentID=Students.sid WHERE KeyList.AcYear=?"));
    rows.bind(1, academicYear);
    QVector<std::pair<qint64, qint64>> numbers;
    while (rows.step()) numbers.push_back({rows.value(0).toLongLong(), rows.value(1).toLongLong()});
    db::Statement write = db.prepare(QStringLiteral("UPDATE Students SET regno=? WHERE ID=?"));
    for (const auto& [id, roll] : numbers) {
        write.reset();
        // A NULL roll number reads as 0, giving a register number ending in "0000".
        write.bindAll({RegisterNumber(collegeCode, academicYear, roll), id});
        write.run();
    }
    // The count is the number of key-list rows of the year, not the number of distinct students.
    transaction.commit();
    return static_cast<int>(numbers.size());
}

int ResetAdmissionNumbers(db::Database& db, const QString& academicYear) {
    db::Transaction transaction(db);
    db::Statement rows = db.prepare(QStringLiteral("SELECT ID, AdmitNo FROM Students ORDER BY AdmitNo"));
    QVector<std::pair<qint64, QString>> numbers;
    while (rows.step()) numbers.push_back({rows.value(0).toLongLong(), rows.text(1)});
    db::Statement write = db.prepare(QStringLiteral("UPDATE Students SET AdmitNo=? WHERE ID=?"));
    for (const auto& [id, admitNo] : numbers) {
        write.reset();
        // Every student is rewritten, whatever their year. For example, admission number "7" with
        // "2016-17" becomes "0007/2016-17".
        write.bindAll({ZeroPadded(static_cast<qint64>(vb::Val(admitNo)), 4) + u'/' + academicYear, id});
        write.run();
    }
    transaction.commit();
    return static_cast<int>(numbers.size());
}

}  // namespace classlists
