/*
 * Builds test workbooks by turning fixture sheets into compact JSON and running an openpyxl script
 * that writes them, and reads any workbook back through another openpyxl script as sorted text
 * lines, so a test can compare a file's cells before and after an import.
 */
#include "SheetFixtures.h"

#include "../platform/workbook/OpenPyxl.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sheet_fixtures {

void WriteWorkbook(const QString& path, const std::vector<FixtureSheet>& sheets) {
    QJsonArray list;
    for (const FixtureSheet& sheet : sheets) {
        QJsonArray cells;
        for (const FixtureCell& c : sheet.cells) {
            // A default QJsonValue is null, so a null cell reaches the script as None and no value
            // is written to it.
            QJsonValue value;
            QString kind = QStringLiteral("v");
            // Dates travel as ISO text tagged "d"; every other cell is tagged "v".
            if (c.value.typeId() == QMetaType::QDate) {
                kind = QStringLiteral("d");
                value = c.value.toDate().toString(Qt::ISODate);
            } else if (c.value.typeId() == QMetaType::QString) {
                value = c.value.toString();
            } else if (!c.value.isNull()) {
                // Any other non-null value is sent as a double; the script turns whole numbers
                // back into ints, so 20 is stored as 20 and not as 20.0.
                value = c.value.toDouble();
            }
            cells.append(QJsonArray{c.row, c.column, kind, value});
        }
        list.append(QJsonObject{{QStringLiteral("name"), sheet.name}, {QStringLiteral("cells"), cells}});
    }
    // The workbook's default sheet is removed so only the given sheets exist, in their order, and
    // date cells get the dd-mm-yyyy number format.
    workbook_testing::RunPython(QStringLiteral(R"(
import sys, json, datetime, openpyxl
wb = openpyxl.Workbook()
wb.remove(wb.active)
for s in json.loads(sys.argv[2]):
    ws = wb.create_sheet(s['name'])
    for r, c, kind, v in s['cells']:
        if kind == 'd':
            ws.cell(r, c, datetime.date.fromisoformat(v)).number_format = 'dd-mm-yyyy'
        else:
            if isinstance(v, float) and v.is_integer():
                v = int(v)
            ws.cell(r, c, v)
wb.active = 0
wb.save(sys.argv[1])
)"),
                               {path, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

// Sorting the lines makes the list independent of the order openpyxl visits cells, so two reads of
// equal content compare equal.
QStringList WorkbookCells(const QString& path) {
    const QString out = workbook_testing::RunPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
lines = []
for ws in wb.worksheets:
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                lines.append('%s!%s=%r' % (ws.title, c.coordinate, c.value))
print('\n'.join(sorted(lines)))
)"),
                                                    {path});
    // SkipEmptyParts turns a workbook without values into an empty list rather than one empty
    // line.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

std::vector<FixtureCell> Headings(int count) {
    std::vector<FixtureCell> cells;
    for (int c = 1; c <= count; ++c) cells.push_back({1, c, QStringLiteral("Heading %1").arg(c)});
    return cells;
}

}  // namespace sheet_fixtures
