/*
 * Reads the lists behind the marks report window's selectors from Schemes, KeyList, Students and
 * Subjects, with every value bound rather than pasted into the SQL. Most of these lists go through
 * marksFirstColumn, which steps a prepared statement and keeps only column 0 of each row.
 * ClassSubjects splits the students' Lang and Comb texts into two-character codes, keeps each code
 * once per group, and looks each one up in Subjects through one reused statement. CombHasPractical
 * checks the Lab value of each of a combination's codes.
 */
#include "exams/MarksSelection.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <algorithm>
#include <set>

namespace exams {

namespace {

// Only the first column of each row is kept, and it is kept as text. Any further selected columns
// contribute nothing.
QStringList marksFirstColumn(db::Database& db, const QString& sql, const QVariantList& values) {
    db::Statement st = db.prepare(sql);
    st.bindAll(values);
    QStringList out;
    while (st.step()) out << st.text(0);
    return out;
}

// The codes of one group: the numbers of the two-character pairs of every distinct text.
std::set<int> marksCodesOf(const QStringList& texts, int pairs) {
    // A std::set keeps the codes in ascending order and drops duplicates across students.
    std::set<int> codes;
    for (const QString& t : texts)
        for (int p = 0; p < pairs; ++p) codes.insert(vb::CInt(vb::Val(t.mid(p * 2, 2))));
    // Pairs that are empty or not numeric read as 0 through Val, so 0 is removed. For example,
    // Lang "0305" with two pairs gives {3, 5}, while a blank Lang gives {0} and then nothing.
    codes.erase(0);
    return codes;
}

}  // namespace

QVector<QPair<QString, int>> MarksCourses(db::Database& db) {
    db::Statement st = db.prepare(QStringLiteral("SELECT DISTINCT Course, SCH FROM Schemes ORDER BY SCH"));
    QVector<QPair<QString, int>> out;
    while (st.step()) out.append({st.text(0), st.value(1).toInt()});
    return out;
}

QStringList YearClasses(db::Database& db, const QString& academicYear) {
    return marksFirstColumn(db, QStringLiteral("SELECT DISTINCT cClass FROM KeyList WHERE AcYear=? ORDER BY cClass"),
                       {academicYear});
}

QStringList CourseCombinations(db::Database& db, int course) {
    // The query also selects COM, but only the Code column ends up in the list.
    return marksFirstColumn(db, QStringLiteral("SELECT Code, COM FROM Schemes WHERE SCH=? ORDER BY CODE"), {course});
}

QStringList CourseClasses(db::Database& db, int course, const QString& academicYear) {
    return marksFirstColumn(db,
                       QStringLiteral("SELECT DISTINCT KeyList.cClass FROM Students INNER JOIN KeyList ON "
                                      "students.sid = KeyList.StudentID WHERE Students.Core=? AND KeyList.AcYear=? "
                                      "ORDER BY cClass"),
                       {course, academicYear});
}

QVector<SubjectEntry> ClassSubjects(db::Database& db, const QString& academicYear, int course, const QString& classCode) {
    // Only the column name is pasted into the SQL, and it comes from the fixed list below. The
    // year, class and course are bound.
    auto distinct = [&](const QString& column) {
        return marksFirstColumn(db,
                           QStringLiteral("SELECT DISTINCT %1 FROM Students INNER JOIN KeyList ON (students.sid = "
                                          "KeyList.StudentID AND KeyList.AcYear=? AND KeyList.cClass=? AND "
                                          "Students.Core=?) ORDER BY Students.%1")
                               .arg(column),
                           {academicYear, classCode, course});
    };
    db::Statement title = db.prepare(QStringLiteral("SELECT Code, Title FROM Subjects WHERE ID=?"));
    QVector<SubjectEntry> out;
    // Lang holds two codes and Comb holds four. In the result, kind 1 marks language subjects and
    // kind 2 marks core subjects.
    const QPair<QString, int> groups[] = {{QStringLiteral("Lang"), 2}, {QStringLiteral("Comb"), 4}};
    for (int kind = 1; kind <= 2; ++kind) {
        const auto& [column, pairs] = groups[kind - 1];
        for (int code : marksCodesOf(distinct(column), pairs)) {
            // The single prepared look-up is reset before each rebind so that it can be stepped
            // again.
            title.reset();
            title.bind(1, code);
            // A code with no Subjects row is skipped without notice. Only the first matching row
            // is used.
            if (title.step()) out.append({title.text(0) + QStringLiteral(", ") + title.text(1), kind});
        }
    }
    return out;
}

bool CombHasPractical(db::Database& db, const QString& comb) {
    try {
        db::Statement lab = db.prepare(QStringLiteral("SELECT Lab FROM Subjects WHERE Code=?"));
        // The four codes sit at offsets 0, 2, 4 and 6. A shorter comb gives empty codes, which
        // find no row.
        for (int k = 0; k < 8; k += 2) {
            lab.reset();
            lab.bind(1, comb.mid(k, 2));
            // The first code whose Lab value converts to a nonzero integer ends the search with
            // true.
            if (lab.step() && lab.value(0).toInt() != 0) return true;
        }
    } catch (const db::Error&) {
        // A failed look-up counts as no practical part.
    }
    return false;
}

}  // namespace exams
