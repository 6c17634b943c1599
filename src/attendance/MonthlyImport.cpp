/*
 * Fills the grid in bulk from other stored data. CountMonthAttendance counts the subject's lessons
 * and each student's present ticks, using the shared kLessonsUpTo condition and one list of bound
 * values. StoreMonthAttendance writes the maximum and then the values in one transaction.
 * CopyAnnualToSupplementary first reads every annual row of the candidates, then in one
 * transaction finds or adds each candidate's supplementary row and overwrites it with the annual
 * class and values.
 */
#include "attendance/MonthlyImport.h"

#include "platform/db/Database.h"

#include <QStringList>

#include <vector>

namespace attendance {

namespace {

// The lessons of the subject up to the day, as the daily attendance stores them. The "+" keeps the
// date out of the index choice, so that the subject's index (not the periods') finds the lessons.
const QString kLessonsUpTo = QStringLiteral("attreg.accyear=? AND attreg.cclass=? AND attreg.core=? "
                                            "AND attreg.subcode=? AND +attreg.cdate<=?");

QStringList subjectColumnNames() {
    // Names follow marks::kSubjectColumns, so they line up with the selected values and the
    // update's SET list.
    QStringList names;
    for (int n : marks::kSubjectColumns) names << *marks::SubjectColumnName(n);
    return names;
}

}  // namespace

MonthAttendance CountMonthAttendance(db::Database& cn, const QString& year, int course, const QString& cls,
                                     const QString& subjectCode, const QDate& lastDay) {
    // The order matches kLessonsUpTo: year, class, course, subject, day. The day is ISO text, so
    // comparing text keeps day order. With no lower bound, every lesson of the year up to the day
    // counts.
    const QVariantList lessons{year, cls, course, subjectCode, lastDay.toString(Qt::ISODate)};
    MonthAttendance counts;
    counts.held = cn.scalar(QStringLiteral("SELECT COUNT(id) FROM attreg WHERE ") + kLessonsUpTo, lessons).toInt();
    // With no lessons the join is skipped and attended stays empty.
    if (counts.held <= 0) return counts;
    // Counted here rather than grouped by the query: a GROUP BY over the join sorts every row
    // attended through a temporary tree first, which costs more than the counting.
    db::Statement st = cn.prepare(QStringLiteral("SELECT attdet.studentid FROM attdet "
                                                 "INNER JOIN attreg ON attreg.id=attdet.daid WHERE ") +
                                  kLessonsUpTo + QStringLiteral(" AND attdet.att=1"));
    st.bindAll(lessons);
    while (st.step()) ++counts.attended[st.value(0).toLongLong()];
    return counts;
}

// Zero-padded to width 2 in base 10.
QString AttendedText(int count) { return QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')); }

void StoreMonthAttendance(db::Database& cn, const marks::MaxKey& key, bool practical, int held,
                          const std::vector<ImportedValue>& values) {
    db::Transaction tx(cn);
    // The maximum is written first, then each value, all in the same transaction.
    marks::StoreMax(cn, key, practical, held);
    for (const ImportedValue& v : values)
        if (v.column && v.iaoId > 0) marks::StoreValue(cn, v.iaoId, *v.column, v.value);
    tx.commit();
}

int CopyAnnualToSupplementary(db::Database& cn, const QString& year, int course) {
    const QStringList columns = subjectColumnNames();
    QStringList annualColumns;
    for (const QString& c : columns) annualColumns << QStringLiteral("iao.") + c;
    db::Statement annual = cn.prepare(
        QStringLiteral("SELECT iao.AccYear, iao.cClass, iao.StudentID, %1 "
                       "FROM (Students INNER JOIN KeyList ON Students.sid = KeyList.StudentID) "
                       "INNER JOIN iao ON KeyList.AcYear = iao.AccYear AND KeyList.StudentID = iao.StudentID "
                       "WHERE KeyList.AcYear=? AND Students.Core=? AND KeyList.Status=? AND iao.Item=? AND iao.ma=? "
                       "ORDER BY iao.id")
            .arg(annualColumns.join(QStringLiteral(", "))));
    // Candidates are marked by status "S" and the year; the annual marks are item kFinalExam under
    // kMarks.
    annual.bindAll({year, course, QStringLiteral("S") + year, marks::kFinalExam, marks::kMarks});

    // Read first: the writes below change the table the reading walks.
    std::vector<QVariantList> rows;
    while (annual.step()) {
        QVariantList row;
        // Three key values, then the subject columns in order.
        for (int i = 0; i < 3 + columns.size(); ++i) row << annual.value(i);
        rows.push_back(row);
    }

    // The SET order matches the values built below, with the id last for the WHERE.
    QStringList sets{QStringLiteral("AccYear=?"), QStringLiteral("cClass=?"), QStringLiteral("StudentID=?"),
                     QStringLiteral("ma=?"), QStringLiteral("Item=?")};
    for (const QString& c : columns) sets << c + QStringLiteral("=?");
    db::Statement update = cn.prepare(QStringLiteral("UPDATE iao SET %1 WHERE id=?").arg(sets.join(QStringLiteral(", "))));
    // The class is left empty for a new row; the update then writes the annual row's class into
    // it.
    const marks::ItemKey supplementary{year, QString(), marks::kMarks, marks::kSupplementaryExam};

    db::Transaction tx(cn);
    int copied = 0;
    for (const QVariantList& row : rows) {
        const qint64 sid = row.at(2).toLongLong();
        // The supplementary row is looked up by year and student only, and the oldest one is used.
        const QVariant id = cn.scalar(QStringLiteral("SELECT id FROM iao WHERE accyear=? AND studentid=? AND ma=? "
                                                     "AND item=? ORDER BY id LIMIT 1"),
                                      {year, sid, marks::kMarks, marks::kSupplementaryExam});
        const qint64 rowId = id.isNull() ? marks::AddValueRow(cn, supplementary, sid) : id.toLongLong();
        QVariantList values{row.at(0), row.at(1), sid, marks::kMarks, marks::kSupplementaryExam};
        // Every annual value is copied, so empty annual values overwrite any that are stored.
        values << row.mid(3) << rowId;
        update.reset();
        update.bindAll(values);
        update.run();
        // Counts every annual row written.
        ++copied;
    }
    tx.commit();
    return copied;
}

}  // namespace attendance
