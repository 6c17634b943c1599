/*
 * Reads the entries of the attendance windows' course, combination, class and subject lists from
 * Schemes, Students, KeyList and Subjects. The class and subject queries share one narrowing,
 * filterClause, which adds its condition and bound value after the caller's. Subject entries come
 * from the students' Lang and Comb code strings, which are split into two-digit codes, reduced to
 * distinct non-zero numbers and looked up one by one in Subjects.
 */
#include "attendance/ClassSelection.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <algorithm>

namespace attendance {

namespace {

// The students of the year joined to the key list, narrowed by the filter; the statement's
// values are appended to values.
QString filterClause(const StudentFilter& filter, QVariantList& values) {
    // With a combination set, the course is not tested at all; either way exactly one value is
    // appended, matching the one placeholder returned.
    if (filter.combination) {
        values << filter.combination->left(8);
        return QStringLiteral(" AND Students.Comb=?");
    }
    values << filter.course;
    return QStringLiteral(" AND Students.Core=?");
}

// The distinct values of one code column (Lang or Comb) of the students of a class.
QStringList codeStrings(db::Database& cn, const char* column, const QString& year, const QString& cls,
                        const StudentFilter& filter) {
    QVariantList values{year, cls};
    const QString col = QString::fromLatin1(column);
    // The column name is put into the text, not bound, so it must be a column literal (Lang or
    // Comb); year and class fill the first two placeholders, the filter's value the third.
    const QString sql = QStringLiteral("SELECT DISTINCT Students.%1 FROM Students INNER JOIN KeyList ON "
                                       "Students.sid=KeyList.StudentID WHERE KeyList.AcYear=? AND KeyList.cClass=?")
                            .arg(col) +
                        filterClause(filter, values) + QStringLiteral(" ORDER BY Students.%1").arg(col);
    db::Statement st = cn.prepare(sql);
    st.bindAll(values);
    QStringList texts;
    while (st.step()) texts << st.text(0);
    return texts;
}

}  // namespace

std::vector<ListItem> CourseItems(db::Database& cn) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT DISTINCT Course, SCH FROM Schemes ORDER BY SCH"));
    std::vector<ListItem> items;
    while (st.step()) items.push_back({st.text(0), static_cast<int>(st.value(1).toLongLong())});
    return items;
}

QStringList CombinationItems(db::Database& cn, int course) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT Code, Com FROM Schemes WHERE SCH=? ORDER BY Code"));
    st.bind(1, course);
    QStringList items{kEveryCombination};
    while (st.step()) items << st.text(0) + QStringLiteral(", ") + st.text(1);
    return items;
}

StudentFilter FilterFor(int course, const QString& combinationText) {
    StudentFilter filter{course, std::nullopt};
    // Example: "12345678, Physics" narrows by "12345678"; "-" leaves the combination unset, so the
    // course narrows instead.
    if (combinationText != kEveryCombination) filter.combination = combinationText.left(8);
    return filter;
}

QStringList ClassCodes(db::Database& cn, const QString& year, const StudentFilter& filter) {
    QVariantList values{year};
    const QString sql = QStringLiteral("SELECT DISTINCT KeyList.cClass FROM Students INNER JOIN KeyList ON "
                                       "Students.sid=KeyList.StudentID WHERE KeyList.AcYear=?") +
                        filterClause(filter, values) + QStringLiteral(" ORDER BY KeyList.cClass");
    db::Statement st = cn.prepare(sql);
    st.bindAll(values);
    QStringList classes;
    while (st.step()) classes << st.text(0);
    return classes;
}

std::vector<int> CollectSubjectCodes(const QStringList& values, int piecesPerValue) {
    std::vector<int> codes;
    for (const QString& value : values)
        for (int piece = 0; piece < piecesPerValue; ++piece)
            codes.push_back(static_cast<int>(vb::Val(value.mid(piece * 2, 2))));
    // Sorting first lets unique drop every repeat; zeros from empty or padding pieces go last, so
    // the example ends as 1, 2, 3.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    codes.erase(std::remove(codes.begin(), codes.end(), 0), codes.end());
    return codes;
}

std::vector<ListItem> ClassSubjectItems(db::Database& cn, const QString& year, const QString& cls,
                                        const StudentFilter& filter) {
    std::vector<ListItem> items;
    // One statement serves every lookup; reset before each bind lets it step again for the next
    // code.
    db::Statement subject = cn.prepare(QStringLiteral("SELECT Code, Title FROM Subjects WHERE ID=?"));
    auto addBlock = [&](const char* column, int pieces, int data) {
        for (int code : CollectSubjectCodes(codeStrings(cn, column, year, cls, filter), pieces)) {
            subject.reset();
            subject.bind(1, code);
            if (subject.step()) items.push_back({subject.text(0) + QStringLiteral(", ") + subject.text(1), data});
        }
    };
    // Language strings hold two codes and are added first, core strings four; each block is
    // ascending by number.
    addBlock("Lang", 2, kLanguageSubject);
    addBlock("Comb", 4, kCoreSubject);
    return items;
}

}  // namespace attendance
