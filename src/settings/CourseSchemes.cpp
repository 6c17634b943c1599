/*
 * Maps course texts to numbers and bits, and converts Schemes rows to and from the combination
 * list. LoadSchemes splits each stored code into four two-character parts and looks each one up in
 * Subjects. SchemeList then holds those rows while the editor adds, replaces and deletes them.
 * WriteSchemes empties Schemes and reinserts every row with its sorted code. The editor is opened
 * by beginNew or beginEdit before accept; remove is refused while it is open.
 */
#include "settings/CourseSchemes.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <utility>

namespace schoolinfo {

QStringList CourseNames() { return {QStringLiteral("Arts"), QStringLiteral("Commerce"), QStringLiteral("Science")}; }

// Any number other than 1 or 2 gives Science, including the 0 that LoadSchemes uses for a NULL
// SCH.
QString CourseFromNumber(int sch) {
    if (sch == 1) return QStringLiteral("Arts");
    if (sch == 2) return QStringLiteral("Commerce");
    return QStringLiteral("Science");
}

// Any text other than Arts or Commerce gives 3.
int CourseNumber(const QString& course) {
    if (course == QStringLiteral("Arts")) return 1;
    if (course == QStringLiteral("Commerce")) return 2;
    return 3;
}

QString CourseKannadaName(const QString& course) {
    if (course == QStringLiteral("Arts")) return QString::fromLatin1("\x50\xC0\xAF\xC1");
    if (course == QStringLiteral("Commerce")) return QString::fromLatin1("\xAA\xC1\x74\xC2\x64\xE5");
    return QString::fromLatin1("\xAB\x65\xC1\xD5\xA3\xC0");
}

// The values are single bits, so one Lang value in Subjects can name several courses at once.
int CourseBit(int index) {
    if (index == 0) return 1;
    if (index == 1) return 2;
    return 4;
}

QStringList SubjectsForCourse(db::Database& cn, int courseIndex) {
    QStringList subjects;
    // A subject is listed when its Lang has the course's bit set. Example: Lang 5 (1+4) is offered
    // to Arts (bit 1) and Science (bit 4) but not to Commerce (bit 2); Lang 0 or below is never
    // listed.
    db::Statement st = cn.prepare(
        QStringLiteral("SELECT Code, Title FROM Subjects WHERE Lang >= 1 AND (Lang & ?) = ? ORDER BY Code"));
    const int bit = CourseBit(courseIndex);
    st.bind(1, bit).bind(2, bit);
    while (st.step()) subjects << st.value(0).toString() + QStringLiteral(", ") + st.value(1).toString();
    return subjects;
}

QString CombinationCode(std::array<QString, 4>& a) {
    // For each position i, any later text with a smaller leading number is swapped in, leaving the
    // four in ascending order. Each number is then padded to two digits. Example: "12, Physics",
    // "05, History", "31, Botany", "07, Geography" gives "05071231".
    for (int i = 0; i < 4; ++i)
        for (int j = i; j < 4; ++j)
            if (vb::Val(a[j]) < vb::Val(a[i])) std::swap(a[i], a[j]);
    QString code;
    for (const QString& s : a) code += QStringLiteral("%1").arg(static_cast<qint64>(vb::Val(s)), 2, 10, QLatin1Char('0'));
    return code;
}

QString CombinationTitles(const std::array<QString, 4>& subjects) {
    QStringList titles;
    // mid(4) drops the first four characters, so "05, History" gives "History".
    for (const QString& s : subjects) titles << s.mid(4);
    return titles.join(u',');
}

std::vector<SchemeRow> LoadSchemes(db::Database& cn) {
    std::vector<SchemeRow> rows;
    db::Statement st = cn.prepare(QStringLiteral("SELECT SCH, Code, Intake FROM Schemes ORDER BY SCH, Code"));
    db::Statement title = cn.prepare(QStringLiteral("SELECT Code, Title FROM Subjects WHERE Code=?"));
    while (st.step()) {
        SchemeRow row;
        // A NULL course number becomes 0 and so shows as Science.
        row.course = CourseFromNumber(st.isNull(0) ? 0 : st.value(0).toInt());
        const QString code = st.text(1);
        for (int k = 0; k < 4; ++k) {
            // A stored code is read back as four two-character parts: "05071231" gives "05", "07",
            // "12" and "31". The title statement is reused, so it is reset before each bind.
            const QString part = code.mid(2 * k, 2);
            title.reset();
            title.bind(1, part);
            row.subjects[k] = title.step() ? title.value(0).toString() + QStringLiteral(", ") + title.value(1).toString()
                                           : part + QStringLiteral(", ");
        }
        row.intake = st.isNull(2) ? 0 : st.value(2).toInt();
        rows.push_back(row);
    }
    return rows;
}

void WriteSchemes(db::Database& cn, const std::vector<SchemeRow>& rows) {
    cn.exec(QStringLiteral("DELETE FROM Schemes"));
    db::Statement insert =
        cn.prepare(QStringLiteral("INSERT INTO Schemes (Course, CRS, SCH, Code, Com, Intake) VALUES (?,?,?,?,?,?)"));
    for (const SchemeRow& row : rows) {
        // The code comes from a sorted copy because CombinationCode sorts in place. The titles
        // come from the unsorted subjects, so Com keeps the editor's order while Code is
        // ascending.
        std::array<QString, 4> sorted = row.subjects;
        const QString titles = CombinationTitles(row.subjects);
        const QString code = CombinationCode(sorted);
        insert.reset();
        insert.bindAll({row.course, CourseKannadaName(row.course), CourseNumber(row.course), code, titles, row.intake});
        insert.run();
    }
}

SubjectCheck CheckSubjects(const std::array<int, 4>& positions) {
    // Any -1 gives Incomplete before duplicates are looked for. Duplicates are found by position:
    // {2, 0, 2, 5} gives SameSubject.
    for (int p : positions)
        if (p < 0) return SubjectCheck::Incomplete;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (positions[i] == positions[j]) return SubjectCheck::SameSubject;
    return SubjectCheck::Accepted;
}

void SchemeList::beginNew() {
    open_ = true;
    editing_.reset();
}

bool SchemeList::beginEdit(int index) {
    // An out-of-range index leaves the editor closed and the edited row unchanged.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return false;
    open_ = true;
    editing_ = index;
    return true;
}

void SchemeList::cancel() { open_ = false; }

SubjectCheck SchemeList::accept(const QString& course, const std::array<QString, 4>& subjects,
                                const std::array<int, 4>& positions, int intake) {
    // This is set before the check, so a refused OK still marks the list changed.
    changed_ = true;
    const SubjectCheck check = CheckSubjects(positions);
    if (check != SubjectCheck::Accepted) return check;
    const SchemeRow row{course, subjects, intake};
    // An edited index within the list replaces that row; otherwise the row is appended.
    if (editing_ && *editing_ < static_cast<int>(rows_.size()))
        rows_[*editing_] = row;
    else
        rows_.push_back(row);
    // The editor closes only on an accepted OK; after a refusal it stays open so the choices can
    // be corrected.
    open_ = false;
    return check;
}

bool SchemeList::remove(int index) {
    // Refusing while the editor is open keeps the edited index pointing at the same row.
    if (open_ || index < 0 || index >= static_cast<int>(rows_.size())) return false;
    rows_.erase(rows_.begin() + index);
    changed_ = true;
    return true;
}

}  // namespace schoolinfo
