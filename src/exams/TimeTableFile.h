#pragma once
// The examination time table that the maker publishes on its server as "puctt.csv": records end
// with ";", fields are separated by "|", and blanks and line breaks belong to the field in which
// they stand. Fields: 0 subject code, 1 title, 2-4 First PUC date, start and end, 5-7 the same
// for Second PUC.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <vector>

namespace net {
struct Result;
}

namespace exams {

// The file's name after the server's base address.
inline const QString kTimeTableFile = QStringLiteral("puctt.csv");

// The records of the file, each split into its fields as they stand. The piece after the last
// ";" is not a record, so a text without ";" has none.
std::vector<QStringList> ReadTimeTableFile(const QString& text);

// What a request for the file brought.
enum class TimeTableAnswer {
    Found,     // status 200 and the whole body
    NotFound,  // status 404, or a whole body holding "404 Not Found"
    Failed,    // anything else: no answer, another status, a transfer cut short or cancelled
};
TimeTableAnswer ClassifyTimeTableAnswer(const net::Result& result, const QByteArray& body);

// The first field of the year's three: 2 for First PUC, 5 for Second PUC.
int FirstFieldOfYear(int year);

// A field's date ("dd-mm-yyyy", "dd/mm/yyyy", "yyyy-mm-dd", "dd-MMM-yyyy") or time ("hh:mm" on
// the 24-hour clock, "h:mm AM/PM"), surrounding blanks and line breaks ignored; invalid when the
// field reads as neither.
QDate ReadExamDate(const QString& field);
QTime ReadExamTime(const QString& field);

}  // namespace exams
