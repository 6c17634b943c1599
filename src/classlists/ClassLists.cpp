/*
 * Runs the choice-list and source queries of the class-list window and its changes to KeyList and
 * ML. Each query is built as text, with every value appended to a list in the same order as its
 * "?", and all values are bound at once with bindAll. AddToClass and RemoveFromClass wrap their
 * writes in a transaction that is committed only after every statement has run.
 */
#include "classlists/ClassLists.h"

#include "classlists/ClassCodes.h"
#include "common/AdmissionYear.h"
#include "common/NameHelpers.h"
#include "platform/db/Database.h"

#include <QHash>

#include <limits>

namespace classlists {

QVector<Course> Courses(db::Database& db) {
    QVector<Course> courses;
    db::Statement s = db.prepare(QStringLiteral("SELECT DISTINCT Course, SCH FROM Schemes ORDER BY SCH"));
    while (s.step()) courses.push_back({s.text(0), s.value(1).toInt()});
    return courses;
}

QStringList CombinationItems(db::Database& db, int course) {
    // The "-" item always comes first, so a course with no schemes still offers the whole course.
    QStringList items{QStringLiteral("-")};
    db::Statement s = db.prepare(QStringLiteral("SELECT DISTINCT Code, COM FROM Schemes WHERE SCH=? ORDER BY Code"));
    s.bind(1, course);
    while (s.step()) items << s.text(0) + QStringLiteral(", ") + s.text(1);
    return items;
}

QString CombinationCode(const QString& item) {
    if (item == QLatin1String("-")) return QString();
    // Relies on each item starting with the code, as CombinationItems builds it.
    return item.left(8);
}

QStringList KeyListYears(db::Database& db) {
    QStringList years;
    db::Statement s = db.prepare(
        QStringLiteral("SELECT DISTINCT AcYear FROM KeyList WHERE AcYear IS NOT NULL AND AcYear<>'' ORDER BY AcYear DESC"));
    while (s.step()) years << s.text(0);
    return years;
}

QStringList KeyListClasses(db::Database& db, const QString& academicYear) {
    QStringList classes;
    db::Statement s = db.prepare(QStringLiteral("SELECT DISTINCT cClass FROM KeyList WHERE AcYear=? ORDER BY cClass"));
    s.bind(1, academicYear);
    while (s.step()) classes << s.text(0);
    return classes;
}

QVector<SourceRow> SourceRows(db::Database& db, const SourceQuery& q) {
    QString sql;
    QVariantList values;
    const bool byComb = !q.comb.isEmpty();
    // Both branches push values in the order their placeholders appear; a condition added without
    // its value at the same point would shift every later binding.
    if (q.kind == SourceKind::AdmissionRegister) {
        // The constant 0 in the seventh column stands where a key-list source has its roll number,
        // so every register row is numbered by position.
        sql = QStringLiteral("SELECT sid, AdmitNo, Name, fName, Lang, Comb, 0 FROM Students WHERE ");
        sql += byComb ? QStringLiteral("Comb=?") : QStringLiteral("Core=?");
        values << (byComb ? QVariant(q.comb) : QVariant(q.course));
        const db::Narrowing admitted = AdmittedIn(q.admissionYear);
        // The narrowing's SQL directly follows the year condition, and its values are pushed right
        // after the year for the same reason.
        sql += QStringLiteral(" AND Year(AdmitDate)=?") + admitted.sql + QStringLiteral(" AND ext=? ORDER BY ");
        values << q.admissionYear << admitted.values << q.ext;
        if (q.girlsFirst) sql += QStringLiteral("Sex, ");
        sql += QStringLiteral("Name, fName");
    } else {
        sql = QStringLiteral(
            "SELECT Students.sid, Students.AdmitNo, Students.Name, Students.fName, Students.Lang, Students.Comb, "
            "KeyList.RollNo FROM Students INNER JOIN KeyList ON Students.sid=KeyList.StudentID "
            "WHERE KeyList.cClass=? AND KeyList.AcYear=? AND ");
        values << q.keyListClass << q.keyListYear;
        sql += byComb ? QStringLiteral("Students.Comb=?") : QStringLiteral("Students.Core=?");
        values << (byComb ? QVariant(q.comb) : QVariant(q.course));
        sql += QStringLiteral(" AND Students.ext=?");
        values << q.ext;
        // In the supplementary mode, students already marked as candidates of the current year are
        // left out.
        if (q.supplementary) {
            sql += QStringLiteral(" AND KeyList.Status<>?");
            values << SupplementaryStatus(q.currentYear);
        }
        sql += QStringLiteral(" ORDER BY ");
        if (q.girlsFirst) sql += QStringLiteral("Students.Sex, ");
        sql += QStringLiteral("KeyList.RollNo");
    }
    db::Statement s = db.prepare(sql);
    s.bindAll(values);
    QVector<SourceRow> rows;
    while (s.step()) {
        // A roll of 0, which a register row always has, falls back to the 1-based position: the
        // third row read with roll 0 gets "003".
        const qint64 roll = s.value(6).toLongLong();
        const qint64 position = rows.size() + 1;
        // Column 5, the combination, is stored before column 4, the language, following the
        // struct's field order.
        rows.push_back({static_cast<qint32>(s.value(0).toLongLong()), ZeroPadded(roll != 0 ? roll : position, 3),
                        s.text(1), ProperCase(s.text(2)), ProperCase(s.text(3)), s.text(5), s.text(4)});
    }
    return rows;
}

QString TargetLine::text() const { return ZeroPadded(rollNo, 3) + QStringLiteral(",  ") + ProperCase(name); }

QVector<TargetLine> TargetLines(db::Database& db, const TargetQuery& q) {
    QString sql = QStringLiteral(
        "SELECT KeyList.StudentID, KeyList.RollNo, Students.Name FROM Students "
        "INNER JOIN KeyList ON Students.sid=KeyList.StudentID WHERE ");
    QVariantList values;
    // The status condition comes first, so its value leads the list.
    if (q.supplementary) {
        sql += QStringLiteral("KeyList.Status=? AND ");
        values << SupplementaryStatus(q.currentYear);
    }
    sql += QStringLiteral("KeyList.AcYear=? AND KeyList.cClass=? AND ");
    values << q.currentYear << q.classCode;
    // An empty combination narrows by the course number instead.
    if (q.comb.isEmpty()) {
        sql += QStringLiteral("Students.Core=?");
        values << q.course;
    } else {
        sql += QStringLiteral("Students.Comb=?");
        values << q.comb;
    }
    sql += QStringLiteral(" ORDER BY KeyList.RollNo, Students.Name, Students.fName");
    db::Statement s = db.prepare(sql);
    s.bindAll(values);
    QVector<TargetLine> lines;
    while (s.step())
        lines.push_back({static_cast<qint32>(s.value(0).toLongLong()), static_cast<qint32>(s.value(1).toLongLong()),
                         s.text(2)});
    return lines;
}

// 12 gives 13; a class numbered 0 stays 0.
qint32 NextRollAfter(qint32 lastRoll) { return lastRoll == 0 ? 0 : lastRoll + 1; }

std::optional<qint32> ParseStartRoll(const QString& answer) {
    bool ok = false;
    const qint64 n = answer.trimmed().toLongLong(&ok);
    // Anything toLongLong rejects, such as an empty or non-numeric text, and any number outside
    // qint32 gives nullopt: " 42 " gives 42, "3000000000" gives nullopt.
    if (!ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()) return std::nullopt;
    return static_cast<qint32>(n);
}

AddResult AddToClass(db::Database& db, const AddRequest& r) {
    AddResult result;
    db::Transaction transaction(db);
    // The year's rows, read once: each student's first row by its ID. One pass over the year is
    // cheaper than a look-up per student, and does not depend on an index of the students.
    QHash<qint64, qint64> rowOf;
    // Rows with a null StudentID are passed over; ORDER BY ID keeps a student's lowest ID when the
    // year holds several rows.
    db::Statement year = db.prepare(QStringLiteral("SELECT StudentID, ID FROM KeyList WHERE AcYear=? ORDER BY ID"));
    year.bindAll({r.currentYear});
    while (year.step()) {
        const qint64 sid = year.value(0).toLongLong();
        if (!year.isNull(0) && !rowOf.contains(sid)) rowOf.insert(sid, year.value(1).toLongLong());
    }
    db::Statement insert = db.prepare(
        QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, RollNo, Status, cClass) VALUES (?, ?, ?, ?, ?)"));
    // Every inserted row gets the same status: the year's supplementary tag or Admitted.
    const QString status = r.supplementary ? SupplementaryStatus(r.currentYear) : kStatusAdmitted;
    // The roll number advances only for inserted rows, so skipped students leave no gaps.
    qint32 roll = r.firstRoll;
    for (qint32 sid : r.sids) {
        const auto found = rowOf.constFind(sid);
        if (found != rowOf.constEnd()) {
            // A transferred student is still counted as skipped, and only the first row found for
            // it is changed.
            ++result.skipped;
            const qint64 row = *found;
            if (r.transfer) {
                if (r.supplementary) {
                    // A supplementary transfer only retags the row; the class and ML rows stay as
                    // they are and transferred stays unset.
                    db.exec(QStringLiteral("UPDATE KeyList SET Status=? WHERE ID=?"), {status, row});
                } else {
                    db.exec(QStringLiteral("UPDATE KeyList SET cClass=? WHERE ID=?"), {r.classCode, row});
                    db.exec(QStringLiteral("UPDATE ML SET Class=? WHERE StudentID=? AND AccYear=?"),
                            {r.classCode, sid, r.currentYear});
                    result.transferred = sid;
                }
            }
        } else {
            insert.reset();
            insert.bindAll({r.currentYear, sid, roll, status, r.classCode});
            insert.run();
            // Recording the new row means a sid listed twice is skipped the second time.
            rowOf.insert(sid, db.lastInsertId());
            ++result.added;
            ++roll;
        }
        // With transfer set, the loop stops after the first sid, whether it was inserted or moved.
        if (r.transfer) break;
    }
    transaction.commit();
    return result;
}

QString AddMessage(const AddResult& result) {
    // Otherwise the added line is always present, even as "Total 0 ..." when every student was
    // skipped.
    if (result.added == 0 && result.skipped == 0) return QString();
    QString text = QStringLiteral("Total %1 students are added to keylist").arg(result.added);
    if (result.skipped > 0) text += QStringLiteral("\r\nTotal %1 students are skipped").arg(result.skipped);
    return text;
}

void RemoveFromClass(db::Database& db, const QString& currentYear, const QString& classCode, qint32 sid,
                     bool supplementary) {
    db::Transaction transaction(db);
    // Supplementary removal sets the status back to Admitted; ordinary removal deletes the
    // key-list row.
    if (supplementary)
        db.exec(QStringLiteral("UPDATE KeyList SET Status=? WHERE AcYear=? AND cClass=? AND StudentID=?"),
                {kStatusAdmitted, currentYear, classCode, sid});
    else
        db.exec(QStringLiteral("DELETE FROM KeyList WHERE AcYear=? AND cClass=? AND StudentID=?"),
                {currentYear, classCode, sid});
    transaction.commit();
}

}  // namespace classlists
