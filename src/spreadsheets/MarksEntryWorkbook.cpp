/*
 * Builds the marks-entry workbook. Each EntryClass gets a sheet whose rows 1 and 2 copy the
 * headings and maxima of the template's course sheet, followed by one row per student. layoutOf
 * reads each course's template sheet once, and the result is cached by course. The columns from 8
 * up to the last heading are the marks columns, left unlocked while the sheet is protected.
 * ClassSheetName keeps sheet names unique without regard to case, and the writer saves only after
 * every class is written.
 */
#include "spreadsheets/MarksEntryWorkbook.h"

#include "platform/db/Database.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "spreadsheets/CourseCodes.h"

#include <QColor>

#include <map>

namespace marks_entry {

namespace {

using workbook::Cell;
using workbook::CellKind;
using workbook::CellStyle;

constexpr int kLayoutColumns = 30;
constexpr int kFirstMarksColumn = 8;
constexpr int kMaxSheetName = 31;

// Rows 1 and 2 of a course's template sheet and where its marks columns end.
struct CourseLayout {
    std::vector<Cell> headings;  // row 1, columns 1..30
    std::vector<Cell> maxima;    // row 2, columns 1..30
    int statusColumn = 0;        // the last heading's column (0 without headings)
};

CourseLayout layoutOf(const workbook::Workbook& book, int course) {
    CourseLayout layout;
    const QString name = QStringLiteral("S%1").arg(course);
    int index = -1;
    const QStringList names = book.sheetNames();
    for (int i = 0; i < names.size() && index < 0; ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) index = i;
    // Both vectors get 31 entries so that a column number indexes them directly; entry 0 is
    // unused. Without a template sheet, every entry stays a default cell.
    layout.headings.resize(kLayoutColumns + 1);
    layout.maxima.resize(kLayoutColumns + 1);
    if (index < 0) return layout;  // no sheet for the course: the class sheet gets no headings
    const workbook::Sheet sheet = book.sheet(index);
    for (int column = 1; column <= kLayoutColumns; ++column) {
        layout.headings[column] = sheet.cell(1, column);
        layout.maxima[column] = sheet.cell(2, column);
        // statusColumn ends as the last column with a non-blank heading, even when blank headings
        // lie before it.
        if (!sheet.text(1, column).trimmed().isEmpty()) layout.statusColumn = column;
    }
    return layout;
}

void writeCell(workbook::WorkbookWriter& writer, int row, int column, const Cell& cell, const CellStyle& style) {
    switch (cell.kind) {
    case CellKind::Empty: return;
    case CellKind::Number: writer.writeNumber(row, column, cell.number, style); return;
    case CellKind::Date: writer.writeDate(row, column, cell.dateTime.date(), style); return;
    default: writer.writeText(row, column, cell.toText(), style); return;
    }
}

void writeValue(workbook::WorkbookWriter& writer, int row, int column, const QVariant& value, const CellStyle& style) {
    // A null value, such as a missing RegNo, leaves the cell unwritten. Integers and doubles
    // become numbers; anything else becomes text.
    if (value.isNull()) return;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: writer.writeNumber(row, column, value.toDouble(), style); return;
    default: writer.writeText(row, column, value.toString(), style); return;
    }
}

QString folded(const QString& name) { return name.toCaseFolded(); }

}  // namespace

std::vector<EntryClass> EntryClasses(db::Database& database, const QString& academicYear) {
    db::Statement st = database.prepare(QStringLiteral(
        "SELECT Students.Core, KeyList.cClass, Students.AdmitNo, Students.RegNo, KeyList.RollNo, Students.Name, "
        "Students.Lang, Students.Comb FROM KeyList INNER JOIN Students ON KeyList.StudentID = Students.sid "
        "WHERE KeyList.AcYear = ? ORDER BY Students.Core, KeyList.cClass, KeyList.RollNo, KeyList.ID"));
    st.bind(1, academicYear);
    std::vector<EntryClass> classes;
    while (st.step()) {
        const QVariant course = st.value(0);
        const QString classCode = st.text(1);
        // A new class starts whenever the course or the class code (ignoring case) differs from
        // the previous row's. The grouping therefore relies on the ORDER BY keeping each class's
        // rows together.
        if (classes.empty() || classes.back().course != course ||
            classes.back().classCode.compare(classCode, Qt::CaseInsensitive) != 0)
            classes.push_back({course, classCode, {}});
        // The six values follow the SELECT order: AdmitNo, RegNo, RollNo, Name, Lang, Comb.
        // WriteMarksEntryWorkbook writes them to columns 2-7.
        classes.back().students.push_back({st.value(2), st.value(3), st.value(4), st.value(5), st.value(6), st.value(7)});
    }
    return classes;
}

bool IsUsableSheetName(const QString& name, const std::set<QString>& usedFolded) {
    if (name.isEmpty() || name.size() > kMaxSheetName) return false;
    for (const QChar c : name)
        if (QStringLiteral(":\\/?*[]").contains(c)) return false;
    if (name.startsWith(u'\'') || name.endsWith(u'\'')) return false;
    if (name.compare(QStringLiteral("History"), Qt::CaseInsensitive) == 0) return false;
    // usedFolded must hold case-folded names, as WriteMarksEntryWorkbook inserts them.
    return usedFolded.count(folded(name)) == 0;
}

QString ClassSheetName(const QString& courseName, const QString& classCode, int sheetNumber,
                       const std::set<QString>& usedFolded) {
    const QString name = courseName + u'-' + classCode;
    if (IsUsableSheetName(name, usedFolded)) return name;
    QString fallback;
    // Tries Sheet<sheetNumber>, then Sheet<sheetNumber+1>, and so on, until the folded name is
    // free. The third class, with "Sheet3" already taken, gets "Sheet4".
    for (int n = sheetNumber; fallback.isEmpty() || usedFolded.count(folded(fallback)) != 0; ++n)
        fallback = QStringLiteral("Sheet%1").arg(n);
    return fallback;
}

void WriteMarksEntryWorkbook(const std::vector<EntryClass>& classes, const QString& templatePath, const QString& target,
                             const QString& password, const std::function<void(int, int, const QString&)>& progress) {
    const workbook::Workbook book(templatePath);
    std::map<int, CourseLayout> layouts;
    workbook::WorkbookWriter writer(target);

    CellStyle heading;
    heading.bold = true;
    CellStyle code;  // language and subject codes keep their leading zeros
    code.text = true;
    CellStyle open;  // maxima and marks stay open for entry
    open.locked = false;
    CellStyle count;
    count.fontColor = QColor(255, 128, 0);  // 33023 as red + green * 256 + blue * 65536
    // Indexed by column; entry 0 only fills the unused slot.
    const double widths[] = {0, 7, 14, 12, 6, 28, 7, 10};

    std::set<QString> used;
    int done = 0;
    for (const EntryClass& entry : classes) {
        const int courseNumber = entry.course.toInt();
        // A course outside 1-3 is laid out from the Arts template but named with CourseName's "-".
        // Class A of such a course gets "--A".
        const int course = courseNumber >= 1 && courseNumber <= 3 ? courseNumber : 1;
        auto found = layouts.find(course);
        if (found == layouts.end()) found = layouts.emplace(course, layoutOf(book, course)).first;
        const CourseLayout& layout = found->second;

        const QString name = ClassSheetName(CourseName(qint16(courseNumber)), entry.classCode, done + 1, used);
        used.insert(folded(name));
        writer.addSheet(name);
        for (int column = 1; column <= 7; ++column)
            writer.setColumn(column, widths[column], column >= 6 ? code : CellStyle{});
        // When statusColumn is below 8 (no template sheet, or too few headings), there are no
        // marks columns and the status column gets no width.
        for (int column = kFirstMarksColumn; column < layout.statusColumn; ++column) writer.setColumn(column, 8, open);
        if (layout.statusColumn >= kFirstMarksColumn) writer.setColumn(layout.statusColumn, 24);

        for (int column = 1; column <= kLayoutColumns; ++column) {
            const bool marks = column >= kFirstMarksColumn && column < layout.statusColumn;
            writeCell(writer, 1, column, layout.headings[column], heading);
            // Column 1 of row 2 is skipped here because it holds the class size, written below in
            // the count style.
            if (column == 1) continue;
            // An empty maximum in a marks column is still written as an open blank, so it can be
            // filled in.
            if (marks && layout.maxima[column].isEmpty()) writer.writeBlank(2, column, open);
            else writeCell(writer, 2, column, layout.maxima[column], marks ? open : column >= 6 && column <= 7 ? code : CellStyle{});
        }
        writer.writeNumber(2, 1, double(entry.students.size()), count);

        int row = 3;
        for (const auto& student : entry.students) {
            writer.writeText(row, 1, entry.classCode);
            // student[4] and student[5] (Lang and Comb, in columns 6-7) use the text format, so
            // codes such as "0102" keep their leading zeros.
            for (int i = 0; i < 6; ++i) writeValue(writer, row, 2 + i, student[i], i >= 4 ? code : CellStyle{});
            // The marks cells themselves carry the open format, so every program sees them open.
            for (int column = kFirstMarksColumn; column < layout.statusColumn; ++column) writer.writeBlank(row, column, open);
            ++row;
        }
        // Protection is applied to each sheet after its cells are written.
        writer.protect(password);
        ++done;
        // progress gets the classes done so far (from 1), the total, and the name of the sheet
        // just written.
        if (progress) progress(done, int(classes.size()), name);
    }
    writer.save();
}

QString WithWorkbookExtension(const QString& fileName) {
    if (fileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) return fileName;
    // ".xls" in any letter case is dropped, so "Marks.XLS" becomes "Marks.xlsx".
    if (fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return fileName.chopped(4) + QStringLiteral(".xlsx");
    return fileName + QStringLiteral(".xlsx");
}

}  // namespace marks_entry
