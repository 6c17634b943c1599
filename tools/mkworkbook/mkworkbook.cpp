// Build tool: makes a workbook template from its plain description.
//   mkworkbook <description.txt> <output>
// The description's lines are "sheet|name", "heading|column|text" (row 1),
// "column|column|width|text or general|title (row 2)|hint (row 3)" and
// "field|column|width|text, date or general|heading (row 1)|heading (row 2, may be empty)";
// "#" starts a comment. Date columns show "dd-mm-yyyy".

#include "platform/workbook/WorkbookWriter.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

// Each recognised line is passed straight to the writer. Any other line, or a recognised kind with
// the wrong number of fields, stops the run with exit code 1 and the line's number.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkworkbook <description> <output>\n");
        return 2;
    }
    QFile description(QString::fromLocal8Bit(argv[1]));
    if (!description.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "mkworkbook: cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        // Writer failures arrive as WorkbookError. The workbook is written out only by save at the
        // end.
        workbook::WorkbookWriter writer(QString::fromLocal8Bit(argv[2]));
        workbook::CellStyle heading;
        heading.bold = true;
        workbook::CellStyle hint;
        hint.fontColor = QColor(0x80, 0x80, 0x80);
        QTextStream in(&description);
        in.setEncoding(QStringConverter::Utf8);
        int lineNumber = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNumber;
            // A line counts as a comment only when '#' is its first character, with no blanks
            // before it.
            if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
            const QStringList f = line.split(u'|');
            // A line without '|' splits into one field, so it matches no kind and is reported.
            if (f[0] == u"sheet" && f.size() == 2) {
                writer.addSheet(f[1]);
            } else if (f[0] == u"heading" && f.size() == 3) {
                // toInt gives 0 for a column that is not a number.
                writer.writeText(1, f[1].toInt(), f[2], heading);
            } else if (f[0] == u"column" && f.size() == 6) {
                const int column = f[1].toInt();
                workbook::CellStyle style;
                // Any kind other than "text", such as "general", leaves the column untyped.
                style.text = f[3] == u"text";
                writer.setColumn(column, f[2].toDouble(), style);
                // The title keeps the bold heading style but takes the column's text flag, so its
                // heading cells match the column.
                workbook::CellStyle title = heading;
                title.text = style.text;
                writer.writeText(2, column, f[4], title);
                workbook::CellStyle columnHint = hint;
                columnHint.text = style.text;
                writer.writeText(3, column, f[5], columnHint);
            } else if (f[0] == u"field" && f.size() == 6) {
                const int column = f[1].toInt();
                workbook::CellStyle style;
                style.text = f[3] == u"text";
                // Only field lines can be dates; a "date" column line is treated as general.
                if (f[3] == u"date") style.numberFormat = QStringLiteral("dd-mm-yyyy");
                writer.setColumn(column, f[2].toDouble(), style);
                workbook::CellStyle title = heading;
                title.text = style.text;
                writer.writeText(1, column, f[4], title);
                // An empty second heading leaves row 2 of that column unwritten.
                if (!f[5].isEmpty()) writer.writeText(2, column, f[5], title);
            } else {
                // This return comes before save, so nothing from this run is saved.
                std::fprintf(stderr, "mkworkbook: %s:%d: cannot read the line\n", argv[1], lineNumber);
                return 1;
            }
        }
        writer.save();
    } catch (const workbook::WorkbookError& e) {
        std::fprintf(stderr, "mkworkbook: %s\n", e.what());
        return 1;
    }
    return 0;
}
