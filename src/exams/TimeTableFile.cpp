/*
 * Splits the downloaded time-table text into records and fields, classifies the server's answer to
 * the request for it, and reads a record's date and time fields, accepting a fixed set of written
 * forms and rejecting the rest.
 */
#include "exams/TimeTableFile.h"

#include "platform/net/Download.h"
#include "platform/runtime/VbRuntime.h"

#include <QRegularExpression>

namespace exams {

std::vector<QStringList> ReadTimeTableFile(const QString& text) {
    QStringList pieces = text.split(u';');
    // Example: "01|English;02|Maths;" splits into "01|English", "02|Maths" and an empty last
    // piece, which is dropped.
    pieces.removeLast();
    std::vector<QStringList> records;
    records.reserve(pieces.size());
    for (const QString& piece : pieces) records.push_back(piece.split(u'|'));
    return records;
}

TimeTableAnswer ClassifyTimeTableAnswer(const net::Result& result, const QByteArray& body) {
    // The order matters: a cancelled request is Failed whatever its status, and a 404 counts as
    // NotFound even when the transfer is not reported ok.
    if (result.cancelled) return TimeTableAnswer::Failed;
    if (result.status == 404) return TimeTableAnswer::NotFound;
    if (!result.ok || result.status != 200) return TimeTableAnswer::Failed;
    if (body.contains("404 Not Found")) return TimeTableAnswer::NotFound;
    return TimeTableAnswer::Found;
}

int FirstFieldOfYear(int year) { return year == 1 ? 2 : 5; }

QDate ReadExamDate(const QString& field) {
    static const QRegularExpression accepted(QStringLiteral(
        "^(\\d{1,2}-\\d{1,2}-\\d{4}|\\d{1,2}/\\d{1,2}/\\d{4}|\\d{4}-\\d{1,2}-\\d{1,2}|\\d{1,2}-[A-Za-z]{3}-\\d{4})$"));
    const QString text = field.trimmed();
    if (!accepted.match(text).hasMatch()) return QDate();
    return vb::ParseDate(text);
}

QTime ReadExamTime(const QString& field) {
    static const QRegularExpression clock(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?:\\s*([AaPp][Mm]))?$"));
    const auto m = clock.match(field.trimmed());
    if (!m.hasMatch()) return QTime();
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const QString half = m.captured(3).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12) return QTime();
        // Example: "2:30 PM" gives 14:30, "12:15 AM" gives 00:15 and "12:00 PM" gives 12:00;
        // "13:00 PM" is rejected.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    return QTime(hour, minute);  // invalid beyond 23:59
}

}  // namespace exams
