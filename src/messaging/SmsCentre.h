#pragma once
// The data of the SMS centre: the days of the outbox, the texts as the message box shows and
// counts them, the custom messages queued, and the recipient lists (students of a class or of an
// admission year, staff) with the entries they give.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace smscentre {

// The day of each distinct Dina value of the outbox, in Dina order: rows queued at several times
// of one day give that day several times.
std::vector<QDate> OutboxDinaDays(db::Database& cn);

// The Stat a status entry selects ("All Messages", "Unsent Messages", "Sent Messages",
// "Sending Failed!" at 0..3): none for all messages, else waiting, sent or failed.
std::optional<QString> StatusOfEntry(int entry);
const QStringList& StatusEntries();

// A stored text (lines separated by a single CR) as the message box shows it, and back: every
// line break of the box is stored as a single CR.
QString ShownText(const QString& stored);
QString StoredText(const QString& shown);
// The length of the box's text with each line break counted twice (CR LF), and "length/parts"
// with a part for every 160 characters begun: 159 gives "159/1", 160 "160/2".
int BoxLength(const QString& shown);
QString CountText(const QString& shown);

// Whether a typed number may go into the recipient list: 10 or 11 characters.
bool IsMobileNumberLength(const QString& text);

// Queues the text to every number as a waiting row of the day, in one transaction.
void QueueCustomMessages(db::Database& cn, const QStringList& numbers, const QString& storedText, const QDate& day);

struct Course {
    QString name;
    int number = 0;
};
// The courses that have students in any key list, by course number.
std::vector<Course> RecipientCourses(db::Database& cn);
// The classes of the academic year with students of the course, and the admission years of the
// course's students in any key list, earliest first.
QStringList CourseClasses(db::Database& cn, const QString& academicYear, int course);
QStringList AdmissionYears(db::Database& cn, int course);

// One entry of the recipient picker: the text shown and the row's key (sid or staff ID).
struct Recipient {
    QString text;
    qint64 key = 0;
};
// Students of a class of the academic year, or admitted in a year (once per key-list row), by
// roll number: "roll<TAB>name". Staff by designation: "position<TAB>name".
std::vector<Recipient> ClassRecipients(db::Database& cn, const QString& academicYear, int course, const QString& cls);
std::vector<Recipient> YearRecipients(db::Database& cn, int course, int year);
std::vector<Recipient> StaffRecipients(db::Database& cn);

// The entry a chosen recipient adds to the TO list: "number, Name" and the number it was made
// from; none when the stored phone holds no mobile number.
struct ToEntry {
    QString text;
    QString number;
};
std::optional<ToEntry> StudentToEntry(db::Database& cn, qint64 sid);
std::optional<ToEntry> StaffToEntry(db::Database& cn, qint64 id);

}  // namespace smscentre
