/*
 * Writes two workbooks for the import benchmarks through WorkbookWriter. One is an admission
 * register with a heading row and data from row 4; the other is a transfer-certificate list with
 * headings and data from row 3. Every cell value is derived from the row index or the arguments,
 * so the same arguments always give the same sheet.
 */
#include "ImportSheets.h"

#include "platform/workbook/WorkbookWriter.h"

#include <QDate>

namespace benchdb {

void WriteAdmissionSheet(const QString& path, int year, int rows) {
    workbook::WorkbookWriter writer(path);
    writer.addSheet(QStringLiteral("Admission Register"));
    // Headings sit in row 1, only in the even columns 2 to 22.
    for (int c = 1; c <= 11; ++c) writer.writeText(1, c * 2, QStringLiteral("Heading %1").arg(c));
    for (int i = 0; i < rows; ++i) {
        // Rows 2 and 3 stay empty; i = 0 writes row 4 with serial 1.
        const int row = 4 + i;
        const int serial = i + 1;
        writer.writeNumber(row, 1, serial);
        writer.writeNumber(row, 2, year);
        writer.writeText(row, 3, QStringLiteral("STUDENT NUMBER %1").arg(serial));
        writer.writeText(row, 4, QString::fromLatin1("\xAB\xE6\xC1"));
        writer.writeText(row, 5, QStringLiteral("mother name"));
        writer.writeText(row, 6, QStringLiteral("father name"));
        // The first number cycles 1 to 12 and the second 1 to 28, and the last part is year minus
        // sixteen. For example, i = 13 gives 2/14/(year - 16).
        writer.writeText(row, 7, QStringLiteral("%1/%2/%3").arg(1 + i % 12).arg(1 + i % 28).arg(year - 16));
        writer.writeText(row, 8, i % 2 ? QStringLiteral("B") : QStringLiteral("G"));
        writer.writeText(row, 9, QStringLiteral("N"));
        // year * 10000 + serial, padded to ten digits: year 2016 with serial 5 gives "0020160005".
        writer.writeText(row, 10, QStringLiteral("%1").arg(year * 10000 + serial, 10, 10, QChar(u'0')));
        writer.writeNumber(row, 11, year);
        writer.writeNumber(row, 12, 1);
        writer.writeNumber(row, 13, 1);
        writer.writeNumber(row, 14, 1);
        writer.writeText(row, 15, QStringLiteral("Caste"));
        writer.writeText(row, 16, QStringLiteral("2A"));
        writer.writeText(row, 17, QStringLiteral("Main Road"));
        writer.writeText(row, 18, QStringLiteral("Ward %1").arg(i % 30));
        writer.writeText(row, 19, QStringLiteral("Tarikere"));
        writer.writeText(row, 20, QStringLiteral("Chikmagalur"));
        writer.writeText(row, 21, QStringLiteral("9480012345"));
        // Every third row, starting with the first, is Science; the rest are Arts.
        writer.writeText(row, 22, i % 3 == 0 ? QStringLiteral("Science") : QStringLiteral("Arts"));
        writer.writeText(row, 23, QStringLiteral("01022829"));
        writer.writeText(row, 24, QStringLiteral("0102"));
        writer.writeText(row, 25, QStringLiteral("K"));
        // The day cycles from 1 to 28, so every date is valid in June.
        writer.writeDate(row, 26, QDate(year, 6, 1 + i % 28));
        writer.writeText(row, 27, QString::number(serial));
        writer.writeText(row, 28, QStringLiteral("Tarikere"));
    }
    writer.save();
}

void WriteTCSheet(const QString& path, int rows, const QString& year, const std::function<QString(int)>& admissionNumber) {
    workbook::WorkbookWriter writer(path);
    writer.addSheet(QStringLiteral("Sheet1"));
    for (int c = 1; c <= 19; ++c) writer.writeText(1, c, QStringLiteral("Heading %1").arg(c));
    // Column 3 is left empty in every row.
    for (int i = 0; i < rows; ++i) {
        const int row = 3 + i;
        writer.writeNumber(row, 1, i + 1);
        writer.writeText(row, 2, admissionNumber(i));
        writer.writeText(row, 4, QStringLiteral("CR%1").arg(i));
        writer.writeText(row, 5, QStringLiteral("Second PUC"));
        writer.writeDate(row, 6, QDate(2015, 6, 1));
        writer.writeText(row, 7, QStringLiteral("Yes"));
        writer.writeDate(row, 8, QDate(2017, 3, 31));
        writer.writeDate(row, 9, QDate(2017, 4, 2));
        // The row number is padded to three digits and followed by the year: i = 0 with year Y
        // gives "001/Y". Past 999 the number simply grows wider.
        writer.writeText(row, 10, QStringLiteral("%1/%2").arg(i + 1, 3, 10, QChar(u'0')).arg(year));
        writer.writeNumber(row, 11, 230);
        writer.writeNumber(row, 12, 221);
        writer.writeText(row, 13, QStringLiteral("Good"));
        writer.writeText(row, 14, QStringLiteral("Paid"));
        writer.writeText(row, 15, QStringLiteral("- No -"));
        writer.writeText(row, 16, QStringLiteral("Nil"));
        writer.writeText(row, 17, QStringLiteral("- No -"));
    }
    writer.save();
}

}  // namespace benchdb
