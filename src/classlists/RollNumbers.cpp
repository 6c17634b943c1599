/*
 * Handles roll numbers for each class-and-course pair of an academic year. RollNumberDistribution
 * lists the pairs with their intake and the number of students admitted, and creates any missing
 * RNAllot row. SetStartNumber stores a typed starting number in that row. AllotRollNumbers then
 * numbers each pair's key-list rows consecutively from that start. Each function runs in one
 * transaction.
 */
#include "classlists/RollNumbers.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <algorithm>
#include <limits>

namespace classlists {

namespace {

// The leading whole number of a text, held within 32 bits.
qint32 LeadingWholeNumber(const QString& text) {
    // The value is clamped before the cast, so text beyond the 32-bit range gives the nearest
    // limit; "12abc" gives 12.
    const double v = std::clamp(vb::Val(text), double(std::numeric_limits<qint32>::min()),
                                double(std::numeric_limits<qint32>::max()));
    return static_cast<qint32>(v);
}

}  // namespace

QVector<DistributionRow> RollNumberDistribution(db::Database& db, const QString& academicYear) {
    db::Transaction transaction(db);
    // The join on Schemes lists only students whose course has a Schemes row.
    db::Statement pairs = db.prepare(QStringLiteral(
        "SELECT DISTINCT Schemes.Course, KeyList.cClass, Schemes.Intake, Schemes.SCH FROM KeyList "
        "INNER JOIN Students ON KeyList.StudentID=Students.sid INNER JOIN Schemes ON Students.Core=Schemes.SCH "
        "WHERE KeyList.AcYear=? ORDER BY KeyList.cClass, Schemes.SCH, Schemes.Intake"));
    pairs.bind(1, academicYear);
    db::Statement count = db.prepare(QStringLiteral(
        "SELECT Count(KeyList.cClass) FROM KeyList INNER JOIN Students ON KeyList.StudentID=Students.sid "
        "WHERE KeyList.AcYear=? AND KeyList.cClass=? AND Students.Core=?"));
    db::Statement start =
        db.prepare(QStringLiteral("SELECT StartNo FROM RNAllot WHERE AccYear=? AND Core=? AND cClass=? LIMIT 1"));
    db::Statement create = db.prepare(QStringLiteral("INSERT INTO RNAllot (AccYear, Core, cClass) VALUES (?, ?, ?)"));
    QVector<DistributionRow> rows;
    while (pairs.step()) {
        DistributionRow row;
        row.course = pairs.text(0);
        row.classCode = pairs.text(1);
        row.intake = pairs.value(2);
        row.core = pairs.value(3).toInt();
        count.reset();
        count.bindAll({academicYear, row.classCode, row.core});
        // A COUNT query always returns one row, so the step result is not checked.
        count.step();
        row.admitted = count.value(0).toInt();
        start.reset();
        start.bindAll({academicYear, row.core, row.classCode});
        // A missing row is created with only its keys; its StartNo is not read back here, so that
        // pair's startNo stays unset in this result.
        if (start.step()) {
            row.startNo = start.value(0);
        } else {
            create.reset();
            create.bindAll({academicYear, row.core, row.classCode});
            create.run();
        }
        rows.push_back(row);
    }
    transaction.commit();
    return rows;
}

qint32 SetStartNumber(db::Database& db, const QString& academicYear, int core, const QString& classCode,
                      const QString& typed) {
    // The number is parsed before the transaction, and the returned value is exactly what is
    // stored.
    const qint32 n = LeadingWholeNumber(typed);
    db::Transaction transaction(db);
    // If the pair has no RNAllot row nothing changes, because this statement does not insert one.
    db.exec(QStringLiteral("UPDATE RNAllot SET StartNo=? WHERE AccYear=? AND Core=? AND cClass=?"),
            {n, academicYear, core, classCode});
    transaction.commit();
    return n;
}

void AllotRollNumbers(db::Database& db, const QString& academicYear, bool girlsFirst) {
    db::Transaction transaction(db);
    db::Statement pairs = db.prepare(QStringLiteral(
        "SELECT DISTINCT KeyList.cClass, Students.Core FROM KeyList INNER JOIN Students "
        "ON KeyList.StudentID=Students.sid WHERE KeyList.AcYear=? ORDER BY KeyList.cClass, Students.Core"));
    pairs.bind(1, academicYear);
    // IS matches NULL to NULL, so a pair with no class or no course still finds its RNAllot row.
    db::Statement start =
        db.prepare(QStringLiteral("SELECT StartNo FROM RNAllot WHERE AccYear=? AND Core IS ? AND cClass IS ? LIMIT 1"));
    // A student without a course is numbered with the others of the class who have none.
    db::Statement members = db.prepare(
        QStringLiteral("SELECT KeyList.ID FROM KeyList INNER JOIN Students ON KeyList.StudentID=Students.sid "
                       "WHERE KeyList.AcYear=? AND KeyList.cClass IS ? AND Students.Core IS ? ORDER BY ") +
        (girlsFirst ? QStringLiteral("Students.Sex, ") : QString()) +
        QStringLiteral("Students.Name, Students.fName, Students.mName, KeyList.ID"));
    db::Statement number = db.prepare(QStringLiteral("UPDATE KeyList SET RollNo=? WHERE ID=?"));
    while (pairs.step()) {
        const QVariant classCode = pairs.value(0);
        const QVariant core = pairs.value(1);
        start.reset();
        start.bindAll({academicYear, core, classCode});
        // A missing row, an empty start or a start below 1 makes numbering begin at 1. A start of
        // 101 with three members gives 101, 102 and 103.
        qint32 next = start.step() ? LeadingWholeNumber(start.text(0)) : 0;
        if (next < 1) next = 1;
        // Members are ordered by name, with Sex first when girlsFirst is set (0, girls, before 1),
        // and KeyList.ID breaks remaining ties.
        members.reset();
        members.bindAll({academicYear, classCode, core});
        // Ids are collected before any update, so no UPDATE runs while members is still being
        // stepped.
        QVector<qint64> ids;
        while (members.step()) ids.push_back(members.value(0).toLongLong());
        for (qint64 id : ids) {
            number.reset();
            number.bindAll({next++, id});
            number.run();
        }
    }
    transaction.commit();
}

}  // namespace classlists
