/*
 * Supplies the report window with its class list, its subject-filter entries and the text of its
 * record-selection formulas. Class and subject lists come from bound SQL queries. The subject
 * entries come from the two-character codes packed into Students.Lang (two pieces) and
 * Students.Comb (four pieces), each looked up in Subjects. The formulas use the {Table.Field} form
 * and embed values as QuotedLiteral literals rather than bound parameters. subjectPart, coursePart
 * and classAndYear are the shared pieces that KeyListFormula and AddressLabelFormula combine in
 * their own orders.
 */
#include "classlists/KeyListReports.h"

#include "classlists/BoundQuery.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <set>

namespace classlists {

namespace {

// The subject part, with " AND " after it when it is not empty.
QString subjectPart(const KeyListSelection& s) {
    // The subject item text was built as "<Code>, <Title>", so its first two characters are the
    // code.
    const QString code = s.subjectText.left(2);
    switch (s.subjectKind) {
    case SubjectKind::Language:
        // Lang holds two codes, so a language matches when it is the first or the last piece. For
        // code "05" the patterns are '05*' and '*05'.
        return QStringLiteral("({Students.Lang} Like %1 OR {Students.Lang} Like %2) AND ")
            .arg(QuotedLiteral(code + u'*'), QuotedLiteral(u'*' + code));
    case SubjectKind::Core:
        return QStringLiteral("({Students.Comb} Like %1 OR {Students.Comb} Like %2 OR {Students.Comb} Like %3 OR "
                              "{Students.Comb} Like %4) AND ")
            .arg(QuotedLiteral(code + u'*'), QuotedLiteral(QStringLiteral("??") + code + QStringLiteral("????")),
                 QuotedLiteral(QStringLiteral("????") + code + QStringLiteral("??")), QuotedLiteral(u'*' + code));
    case SubjectKind::All:
        break;
    }
    // All adds no subject condition, so the formula begins with the course.
    return QString();
}

QString classAndYear(const KeyListSelection& s) {
    return QStringLiteral(" AND {KeyList.cclass}=") + QuotedLiteral(s.classCode) + QStringLiteral(" AND {KeyList.AcYear}=") +
           QuotedLiteral(s.academicYear);
}

// The course is a number, so it goes in unquoted.
QString coursePart(const KeyListSelection& s) { return QStringLiteral("{Students.Core}=") + QString::number(s.course); }

// The distinct leading numbers of the two-character pieces of each text, in ascending order.
std::set<int> pieceCodes(db::Database& db, const QString& column, int pieces, int course, const QString& classCode,
                         const QString& academicYear) {
    // Only the column name is spliced in, and callers pass only "Lang" or "Comb"; year, class and
    // course are bound.
    db::Statement q = db.prepare(QStringLiteral("SELECT DISTINCT Students.%1 FROM Students INNER JOIN KeyList ON "
                                                "(Students.sid=KeyList.StudentID AND KeyList.AcYear=? AND "
                                                "KeyList.cClass=? AND Students.Core=?) ORDER BY Students.%1")
                                     .arg(column));
    q.bindAll({academicYear, classCode, course});
    std::set<int> codes;
    while (q.step()) {
        const QString text = q.text(0);
        for (int p = 0; p < pieces; ++p) {
            // Comb "01020304" read as four pieces gives 1, 2, 3 and 4. A piece that reads as 0,
            // including one past the end of a short text, is skipped.
            const int code = static_cast<int>(vb::Val(text.mid(p * 2, 2)));
            if (code != 0) codes.insert(code);
        }
    }
    return codes;
}

}  // namespace

QStringList ReportClasses(db::Database& db, int course, int ext, const QString& academicYear) {
    db::Statement q = db.prepare(QStringLiteral(
        "SELECT DISTINCT KeyList.cClass FROM Students INNER JOIN KeyList ON Students.sid=KeyList.StudentID "
        "WHERE Students.Core=? AND Students.ext=? AND KeyList.AcYear=? ORDER BY KeyList.cClass"));
    // Binding order follows the placeholders: course, register, year.
    q.bindAll({course, ext, academicYear});
    QStringList classes;
    while (q.step()) classes << q.text(0);
    return classes;
}

QVector<SubjectItem> SubjectFilterItems(db::Database& db, int course, const QString& classCode,
                                        const QString& academicYear) {
    QVector<SubjectItem> items;
    // One lookup statement is reused for every code, so it is reset before each new binding.
    db::Statement subject = db.prepare(QStringLiteral("SELECT Code, Title FROM Subjects WHERE ID=?"));
    const auto add = [&](const std::set<int>& codes, SubjectKind kind) {
        for (const int code : codes) {
            subject.reset();
            subject.bindAll({code});
            // A code with no Subjects row adds no entry.
            if (subject.step()) items.push_back({subject.text(0) + QStringLiteral(", ") + subject.text(1), kind});
        }
    };
    // Languages are added before core subjects, and each set is already in ascending order.
    add(pieceCodes(db, QStringLiteral("Lang"), 2, course, classCode, academicYear), SubjectKind::Language);
    add(pieceCodes(db, QStringLiteral("Comb"), 4, course, classCode, academicYear), SubjectKind::Core);
    return items;
}

QString ClassParameter(const QString& classCode, const QString& courseName) {
    // Only a class code whose leading number is 1 gives "First PUC"; any other code, including one
    // with no number, gives "Second PUC".
    return (vb::Val(classCode) == 1 ? QStringLiteral("First PUC - ") : QStringLiteral("Second PUC - ")) + courseName;
}

QString KeyListFormula(const KeyListSelection& s) {
    QString f = subjectPart(s) + coursePart(s) + classAndYear(s);
    // Supplementary selection matches a status of "S" plus the year, such as "S2016-17"; otherwise
    // every status except 'DROPED' is kept.
    if (s.supply) f += QStringLiteral(" AND {KeyList.Status}=") + QuotedLiteral(QStringLiteral("S") + s.academicYear);
    else f += QStringLiteral(" AND {KeyList.Status}<>'DROPED'");
    // Each optional filter is added only when a value was chosen.
    if (!s.extra.isEmpty()) f += QStringLiteral(" AND {Students.Extra}=") + QuotedLiteral(s.extra);
    if (!s.caste.isEmpty()) f += QStringLiteral(" AND {Students.Caste}=") + QuotedLiteral(s.caste);
    if (!s.category.isEmpty()) f += QStringLiteral(" AND {Students.Category}=") + QuotedLiteral(s.category);
    return f;
}

QString AddressLabelFormula(const KeyListSelection& s, const QString& listText) {
    QString f = subjectPart(s) + coursePart(s);
    // With no activity chosen (the list is disabled when no student has one) there is no activity
    // condition: comparing with an empty text would leave out every student.
    if (!listText.isEmpty() && listText != u"-" && listText != u"None") f += QStringLiteral(" AND {Students.Extra}=") + QuotedLiteral(listText);
    // Class and year come after the activity here, whereas KeyListFormula puts them straight after
    // the course; every part is joined by AND, so the order does not change the selection.
    return f + classAndYear(s);
}

}  // namespace classlists
