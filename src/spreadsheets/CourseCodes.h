#pragma once
// The codes that workbooks carry for courses and languages of instruction, and their names.

#include <QString>

namespace db {
class Database;
}

// 1 "Arts", 2 "Commerce", 3 "Science", any other "-".
QString CourseName(qint16 course);

// The text's leading number when it is from 1 to 255 (0 when it lies outside 0-255); otherwise
// the first of "art", "com", "sci" found in it, ignoring case, gives 1, 2 or 3; else 0.
quint8 CourseNumber(const QString& text);

// The language of a code: its leading number, or for none its first two letters ("KA" 1,
// "EN" 2, "UR" 3, "MA" 4, "TA" 5, "TE" 6): 1 "Kannada", 2 "English", 3 "Urdu", 4 "Marathi",
// 5 "Tamil", 6 "Telugu"; any other the empty text.
QString LanguageName(const QString& code);

// The course of a subject combination ("0102PCMB"): its two-character subject codes in order,
// each looked up in Subjects; the course bits of the last core subject decide (bit 1 Arts,
// bit 2 Commerce, bit 4 Science), language subjects change nothing. 0 for four characters or
// fewer, without a lookup. Database errors pass to the caller.
quint8 CombinationCourse(db::Database& database, const QString& subjects);
