/*
 * Exports students to a workbook. ExportQuery builds the SQL from an ExportChoice by appending the
 * fixed column fragment of each ticked group after Students.Name, then the source, the conditions
 * and an order. ExportQuery does not check the choice itself; MissingExportChoice names the first
 * missing piece. ExportToExcel writes any prepared statement. It reads up to two records ahead to
 * decide which columns get the Nudi font, writes the title and header rows, then writes those
 * buffered records and streams the rest one at a time. ExportFileName and ExportTitlesOf supply
 * the file name and the two title lines.
 */
#include "classlists/QueryExport.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/workbook/Windows1252.h"
#include "platform/workbook/WorkbookWriter.h"

#include <QDate>
#include <QVector>

namespace classlists {

namespace {

// The columns of each field group, in the order of the panel's boxes.
const char* const kFieldFragments[kExportFieldGroups] = {
    ", Students.AdmitNo",
    ", Students.AdmitDate",
    ", Students.AdmitClass",
    ", Students.RegNo as [Registration No]",
    ", Students.Hesaru",
    ", CASE WHEN Students.Sex=1 THEN 'Boy' ELSE 'Girl' END as Sex",
    ", Students.DOB",
    ", Students.fName as Father, Students.mName as Mother",
    ", Students.Tande, Students.Taayi",
    ", Students.Income",
    ", Students.Religion",
    ", Students.Caste, Students.Category",
    ", Students.pAdd as Permanent_Address, Students.pDist as District, Students.pTaluk as Taluk, "
    "Students.pState as State, Students.pPin as Pin_Code, Students.pPhone as Phone_No, Students.pEmail as Email",
    ", Students.cAdd as Correspondance_Address, Students.cDist as District, Students.cTaluk as Taluk, "
    "Students.cState as State, Students.cPin as Pin_Code, Students.cPhone as Phone_No, Students.cEmail as Email",
    ", Students.LastSchool as Previous_School",
    ", Students.TCNumber, Students.TCDate",
    ", Students.LMOI as Medium",
    ", Students.CMOI as Current_Instr_Medium",
};

// Indexed by ExportChoice::order; any index outside 0 to 2, including -1, uses the last entry.
const char* const kOrders[3] = {
    " ORDER BY Students.Name,Students.fName,Students.mName",
    " ORDER BY Students.DOB, Students.Name,Students.fName,Students.mName",
    " ORDER BY Students.RegNo,students.admitno",
};

// Compared after trimming and upper-casing, so "date", "DATE" and "DATETIME" all count as date
// columns.
bool isDateType(const QString& declared) { return declared.trimmed().toUpper().startsWith(QLatin1String("DATE")); }

// The value's text as the Nudi test reads it; NULL and blobs aside.
QString exportValueText(const QVariant& v) {
    if (v.isNull()) return QString();
    // Each blob byte becomes one character of the same code, so the mark test sees the raw bytes.
    if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray());
    return v.toString();
}

}  // namespace

// A single occurrence of any mark is enough; an empty text is never Nudi.
bool IsNudiText(const QString& text) {
    static const char16_t kMarks[] = {0x00C0, 0x00E4, 0x00AB, 0x00C9, 0x00C1, 0x00EF, 0x00A4};
    for (const QChar c : text)
        for (const char16_t m : kMarks)
            if (c.unicode() == m) return true;
    return false;
}

void ExportToExcel(db::Statement& query, const QString& path, const QString& firstTitle, const QString& secondTitle) {
    // Date columns are decided once from the declared types, before any record is read.
    const int fields = query.columnCount();
    QVector<bool> dates(fields);
    for (int f = 0; f < fields; ++f) dates[f] = isDateType(query.declaredType(f));

    // The first two records decide the Kannada columns; they are read before anything is written.
    QVector<QVariantList> firstRows;
    bool more = true;
    // more records whether the last step returned a row. After two records it stays true, so
    // stepping continues later. With fewer than two records it ends false, which stops the later
    // loop from stepping past the end again.
    while (firstRows.size() < 2 && (more = query.step())) {
        QVariantList row;
        for (int f = 0; f < fields; ++f) row << query.value(f);
        firstRows << row;
    }
    QVector<bool> nudi(fields);
    // A column gets the Nudi font if either buffered value has a mark; date columns and NULLs
    // never count.
    for (const QVariantList& row : firstRows)
        for (int f = 0; f < fields; ++f)
            if (!dates[f] && !row[f].isNull() && IsNudiText(exportValueText(row[f]))) nudi[f] = true;

    workbook::CellStyle heading;
    heading.fontName = QStringLiteral("Arial");
    heading.bold = true;
    workbook::CellStyle kannadaStyle;
    kannadaStyle.fontName = kNudiFontName;
    // Data cells outside the Kannada columns have no style of their own.
    workbook::CellStyle plain;
    // plain inherits the row and column style, so data cells in a Kannada column take the column's
    // Nudi font only where a cell uses kannadaStyle.
    plain.inherit = true;

    // Row by row: a sheet of thousands of students keeps little in memory.
    workbook::WorkbookWriter writer(path, true);
    writer.addSheet(QString());
    // Data column f is written to column f + 2, because column 1 holds the running number.
    for (int f = 0; f < fields; ++f)
        if (nudi[f]) writer.setColumn(f + 2, workbook::WorkbookWriter::kDefaultColumnWidth, kannadaStyle);

    // The title and header rows are bold Arial as whole rows.
    int row = 1;
    // Empty titles are skipped, so the header row is 1, 2 or 3. In the register view, where the
    // second title is empty, the header lands on row 2.
    for (const QString& title : {firstTitle, secondTitle}) {
        if (title.isEmpty()) continue;
        writer.setRow(row, heading);
        writer.writeText(row++, 1, title, heading);
    }
    const int headerRow = row;
    writer.setRow(headerRow, heading);
    writer.writeText(headerRow, 1, QStringLiteral("Sl No"), heading);
    for (int f = 0; f < fields; ++f) writer.writeText(headerRow, f + 2, query.columnName(f), heading);

    qint64 position = 0;
    auto writeRecord = [&](const QVariantList& values) {
        ++position;
        // Record n goes to row headerRow + n. With a header on row 3, the first record is on row 4
        // with Sl No 1.
        const int at = headerRow + static_cast<int>(position);
        writer.writeNumber(at, 1, static_cast<double>(position), plain);
        for (int f = 0; f < fields; ++f) {
            const QVariant& v = values[f];
            const workbook::CellStyle& style = nudi[f] ? kannadaStyle : plain;
            // A NULL value leaves its cell unwritten, though the running number is still written.
            if (v.isNull()) continue;
            if (dates[f]) {
                const QString stored = exportValueText(v);
                const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
                // A date that does not parse from its first ten characters is written as the
                // stored text.
                writer.writeText(at, f + 2, d.isValid() ? vb::FormatDate(d, u"dd-MMM-yyyy") : stored, style);
                continue;
            }
            // Integers and doubles are written as numbers; every other type is written as text.
            switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::Double:
                writer.writeNumber(at, f + 2, v.toDouble(), style);
                break;
            default: {
                const QString text = exportValueText(v);
                // Text goes through Windows1252FromBytes; an empty text leaves the cell unwritten.
                if (!text.isEmpty()) writer.writeText(at, f + 2, workbook::Windows1252FromBytes(text), style);
            }
            }
        }
    };
    // Buffered records are written first, so the running numbers follow the query order.
    for (const QVariantList& values : firstRows) writeRecord(values);
    // When more is false the statement has already returned no row, so it is not stepped again.
    if (more) {
        QVariantList values;
        values.reserve(fields);
        while (query.step()) {
            values.clear();
            for (int f = 0; f < fields; ++f) values << query.value(f);
            writeRecord(values);
        }
    }
    // Nothing reaches the path until save; an exception before this point leaves any earlier file
    // untouched.
    writer.save();
}

// The view's own year (and class) is checked before the course; the combination is never required.
QString MissingExportChoice(const ExportChoice& c) {
    if (c.keyListView) {
        if (c.academicYear.isEmpty()) return QStringLiteral("the academic year");
        if (c.classCode.isEmpty()) return QStringLiteral("the class");
    } else if (c.admissionYear.isEmpty()) {
        return QStringLiteral("the admission year");
    }
    if (!c.course) return QStringLiteral("the course");
    return QString();
}

BoundQuery ExportQuery(const ExportChoice& c) {
    BoundQuery q(QStringLiteral("SELECT Students.Name"));
    for (int i = 0; i < kExportFieldGroups; ++i)
        if (c.fields[static_cast<size_t>(i)]) q.add(QString::fromLatin1(kFieldFragments[i]));
    if (c.keyListView) {
        q.add(QStringLiteral(" FROM KeyList INNER JOIN Students ON KeyList.StudentID = students.sid"));
        q.add(QStringLiteral(" WHERE KeyList.AcYear=")).value(c.academicYear);
        q.add(QStringLiteral(" AND KeyList.cclass=")).value(c.classCode);
    } else {
        // No ext condition is added, so students of every register are exported.
        AddAdmissionYear(q.add(QStringLiteral(" FROM Students WHERE ")), static_cast<qint64>(vb::Val(c.admissionYear)));
    }
    // A missing course is bound as 0; MissingExportChoice reports that case.
    q.add(QStringLiteral(" and students.core=")).value(c.course.value_or(0));
    // An empty combination means the whole course, so no combination condition is added.
    if (!c.comb.isEmpty()) q.add(QStringLiteral(" and students.comb=")).value(c.comb);
    q.add(QString::fromLatin1(c.order >= 0 && c.order < 3 ? kOrders[c.order] : kOrders[2]));
    return q;
}

ExportTitles ExportTitlesOf(const ExportChoice& c) {
    if (c.keyListView)
        return {QStringLiteral("Academic Year :") + c.academicYear, QStringLiteral("cClass :") + c.classCode};
    return {QStringLiteral("Admission Register :") + c.admissionYear, QString()};
}

// "list" becomes "list.xlsx", "a.XLS" becomes "a.XLSx", and "b.XLSX" is returned unchanged.
QString ExportFileName(const QString& chosen) {
    if (chosen.isEmpty()) return chosen;
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return chosen;
    if (chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return chosen + u'x';
    return chosen + QStringLiteral(".xlsx");
}

}  // namespace classlists
