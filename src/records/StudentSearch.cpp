/*
 * Builds the lists and student searches of the student reports window as SQL over Students,
 * KeyList, Schemes and feecode, with values passed through placeholders. Each function prepares
 * one statement, binds its values and lets readFound or firstColumnTexts step it to the end. Every
 * student query selects sid, AdmitNo, Name and fName in that order, so readFound can read any of
 * them by position, and ListRows then turns those rows into the shown list. SearchStudents picks
 * its SQL by mode first, then checks what that mode needs and binds values in the order of that
 * SQL's placeholders.
 */
#include "records/StudentSearch.h"

#include "common/AdmissionYear.h"
#include "common/NameHelpers.h"
#include "platform/db/Database.h"

namespace records {

namespace {

// Reads columns by position, so a query passed here must select sid, AdmitNo, Name, fName in that
// order. hasAdmitNo comes from the Null test, which keeps a Null AdmitNo apart from an empty one.
QVector<FoundStudent> readFound(db::Statement& st) {
    QVector<FoundStudent> rows;
    while (st.step()) {
        FoundStudent f;
        f.sid = static_cast<qint32>(st.value(0).toLongLong());
        f.hasAdmitNo = !st.isNull(1);
        f.admitNo = st.text(1);
        f.name = st.text(2);
        f.father = st.text(3);
        rows.push_back(f);
    }
    return rows;
}

// Empty texts are dropped, so a Null or empty year or class never becomes a list item.
QStringList firstColumnTexts(db::Statement& st) {
    QStringList texts;
    while (st.step()) {
        const QString t = st.text(0);
        if (!t.isEmpty()) texts << t;
    }
    return texts;
}

const QString kStudentColumns = QStringLiteral("SELECT sid, AdmitNo, Name, fName FROM Students");
const QString kClassJoin = QStringLiteral(
    "SELECT Students.sid, Students.AdmitNo, Students.Name, Students.fName"
    " FROM Students INNER JOIN KeyList ON Students.sid=KeyList.StudentID");

}  // namespace

// The field width only pads and never cuts: 1 gives "001", 42 gives "042", 1000 gives "1000".
QString SerialText(int position) { return QStringLiteral("%1").arg(position, 3, 10, QChar(u'0')); }

QVector<ListRow> ListRows(const QVector<FoundStudent>& found) {
    QVector<ListRow> rows;
    rows.reserve(found.size());
    int n = 0;
    for (const FoundStudent& f : found) {
        ListRow r;
        // The serial counts from 1 in the order of found, which follows the query's ORDER BY and
        // not sid.
        r.serial = SerialText(++n);
        r.name = ProperCase(f.name);
        r.father = f.father.isEmpty() ? QStringLiteral("-") : ProperCase(f.father);
        r.admitNo = f.admitNo;
        r.hasAdmitNo = f.hasAdmitNo;
        r.sid = f.sid;
        rows.push_back(r);
    }
    return rows;
}

// DISTINCT applies to the pair, so one course text stored with two scheme numbers gives two
// entries.
QVector<std::pair<QString, qint32>> Courses(db::Database& db) {
    db::Statement st = db.prepare(QStringLiteral("SELECT DISTINCT Course, SCH FROM Schemes ORDER BY SCH"));
    QVector<std::pair<QString, qint32>> courses;
    while (st.step()) courses.push_back({st.text(0), static_cast<qint32>(st.value(1).toLongLong())});
    return courses;
}

QStringList FeeCodeItems(db::Database& db) {
    db::Statement st = db.prepare(QStringLiteral("SELECT code, descr FROM feecode ORDER BY code"));
    QStringList items;
    while (st.step())
        items << QStringLiteral("%1, %2").arg(st.value(0).toLongLong(), 2, 10, QChar(u'0')).arg(st.text(1));
    return items;
}

// Admission years for which Year(AdmitDate) gives no text are skipped by firstColumnTexts.
QStringList AdmissionYears(db::Database& db, int ext) {
    db::Statement st = db.prepare(QStringLiteral(
        "SELECT DISTINCT Year(AdmitDate) FROM Students WHERE ext=? ORDER BY Year(AdmitDate) DESC"));
    st.bind(1, ext);
    return firstColumnTexts(st);
}

QStringList YearClasses(db::Database& db, const QString& academicYear) {
    db::Statement st = db.prepare(QStringLiteral("SELECT DISTINCT cClass FROM KeyList WHERE AcYear=? ORDER BY cClass"));
    st.bind(1, academicYear);
    return firstColumnTexts(st);
}

QStringList CourseClasses(db::Database& db, qint32 course, const QString& academicYear, int ext) {
    db::Statement st = db.prepare(QStringLiteral(
        "SELECT DISTINCT KeyList.cClass FROM KeyList INNER JOIN Students ON KeyList.StudentID = Students.sid"
        " WHERE Students.Core=? AND KeyList.AcYear=? AND Students.ext=? ORDER BY KeyList.cClass"));
    st.bindAll({course, academicYear, ext});
    return firstColumnTexts(st);
}

QVector<FoundStudent> YearStudents(db::Database& db, int year, qint32 course, int ext) {
    // AdmittedIn adds a SQL fragment and its values. The fragment is spliced in right after the
    // year test, so its values must be bound between year and course, as the bindAll below does.
    const db::Narrowing admitted = AdmittedIn(year);
    db::Statement st = db.prepare(kStudentColumns + QStringLiteral(" WHERE Year(AdmitDate)=?") + admitted.sql +
                                  QStringLiteral(" AND Core=? AND ext=? ORDER BY Name, fName"));
    st.bindAll(QVariantList{year} + admitted.values + QVariantList{course, ext});
    return readFound(st);
}

QVector<FoundStudent> ClassStudents(db::Database& db, const QString& academicYear, const QString& cls, qint32 course,
                                    int ext) {
    db::Statement st = db.prepare(kClassJoin + QStringLiteral(
        " WHERE KeyList.AcYear=? AND KeyList.cClass=? AND Students.Core=? AND Students.ext=?"
        " ORDER BY KeyList.RollNo, Students.Name, Students.fName"));
    st.bindAll({academicYear, cls, course, ext});
    return readFound(st);
}

SearchOutcome SearchStudents(db::Database& db, const SearchRequest& r, QVector<FoundStudent>& found) {
    // A text of blanks only is refused before any statement is prepared.
    if (r.field == SearchField::None || r.text.trimmed().isEmpty()) return SearchOutcome::Ignored;
    if (r.field == SearchField::AdmitNo) {
        // The admission-number search ignores mode, course and year and matches the typed text
        // exactly.
        db::Statement st = db.prepare(kStudentColumns + QStringLiteral(" WHERE AdmitNo=? ORDER BY Name, fName"));
        st.bind(1, r.text);
        found = readFound(st);
        return SearchOutcome::Done;
    }
    // A text with a percent sign is a pattern, any other an exact name; both compare without case.
    const QString condition = r.text.contains(u'%') ? QStringLiteral("Name LIKE ?") : QStringLiteral("Name=?");
    const db::Narrowing admitted = AdmittedIn(r.year ? QVariant(*r.year) : QVariant());
    // Search mode breaks out of the switch to the plain name query, so every path of the lambda
    // returns a statement.
    db::Statement st = [&] {
        switch (r.mode) {
        case SearchMode::AdmissionReg:
            return db.prepare(kStudentColumns + QStringLiteral(" WHERE Year(AdmitDate)=?") + admitted.sql +
                              QStringLiteral(" AND ") + condition + QStringLiteral(" AND Core=? ORDER BY Name, fName"));
        case SearchMode::KeyList:
            return db.prepare(kClassJoin + QStringLiteral(" WHERE KeyList.AcYear=? AND KeyList.cClass=? AND Students.") +
                              condition +
                              QStringLiteral(" AND Students.Core=? ORDER BY KeyList.RollNo, Students.Name, Students.fName"));
        case SearchMode::Search:
            break;
        }
        return db.prepare(kStudentColumns + QStringLiteral(" WHERE ") + condition + QStringLiteral(" ORDER BY Name, fName"));
    }();
    // These checks run after the statement is prepared but before anything is stepped. On Ignored
    // or NeedYear, found is left as it was. The course is checked before the year, so Admission
    // Reg mode with neither one gives Ignored.
    switch (r.mode) {
    case SearchMode::AdmissionReg:
        if (!r.course) return SearchOutcome::Ignored;
        if (!r.year) return SearchOutcome::NeedYear;
        st.bindAll(QVariantList{*r.year} + admitted.values + QVariantList{r.text, *r.course});
        break;
    case SearchMode::KeyList:
        if (!r.course) return SearchOutcome::Ignored;
        st.bindAll({r.academicYear, r.cls, r.text, *r.course});
        break;
    case SearchMode::Search:
        st.bind(1, r.text);
        break;
    }
    found = readFound(st);
    return SearchOutcome::Done;
}

QString NewestKeyYear(db::Database& db, qint32 sid) {
    // The greatest AcYear by text order wins: rows "2015-16" and "2016-17" give "2016-17". When
    // there is no row, the value converts to the empty text, which is then replaced by "-".
    const QString year = db.scalar(QStringLiteral("SELECT AcYear FROM KeyList WHERE StudentID=? ORDER BY AcYear DESC LIMIT 1"),
                                   {sid}).toString();
    return year.isEmpty() ? QStringLiteral("-") : year;
}

int AdmissionYearOf(db::Database& db, qint32 sid) {
    // When there is no row, the result is an invalid QVariant, and toInt turns it into 0.
    return db.scalar(QStringLiteral("SELECT Year(AdmitDate) FROM Students WHERE sid=?"), {sid}).toInt();
}

}  // namespace records
