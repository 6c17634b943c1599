/*
 * Supplies the SMS centre window with its data and text rules. It covers the outbox days for the
 * date list, the mapping of the status list to Stat values, and the conversion between the box's
 * line breaks and stored single-CR text, including how the box's text is counted. It also queues
 * custom messages and builds the recipient lists. Recipient lists come from KeyList, Students and
 * mastar queries read by centreRecipients, and a picked key becomes a TO entry through
 * centreToEntry.
 */
#include "messaging/SmsCentre.h"

#include "common/NameHelpers.h"
#include "messaging/ContactInfo.h"
#include "messaging/Outbox.h"
#include "platform/db/Database.h"

namespace smscentre {

namespace {

std::vector<Recipient> centreRecipients(db::Statement& st) {
    // Column 0 is the key; columns 1 and 2 (roll number and name) form the shown text, joined by a
    // tab.
    std::vector<Recipient> list;
    while (st.step()) list.push_back({st.text(1) + u'\t' + st.text(2), st.value(0).toLongLong()});
    return list;
}

std::optional<ToEntry> centreToEntry(db::Statement& st) {
    // Only the first result row is used; a null phone, or one from which PickMobileNumber gives
    // nothing, yields no entry.
    if (!st.step() || st.isNull(0)) return std::nullopt;
    const QString number = PickMobileNumber(st.text(0));
    if (number.isEmpty()) return std::nullopt;
    // The entry shows the picked number and the name in ProperCase, and keeps the bare number for
    // sending.
    return ToEntry{number + QStringLiteral(", ") + ProperCase(st.text(1)), number};
}

// The selected columns are in the order centreRecipients reads (key, roll, name); the trailing
// space lets WHERE be appended.
const QString kStudentsOfKeyList =
    QStringLiteral("SELECT Students.sid, KeyList.RollNo, Students.Name FROM KeyList "
                   "INNER JOIN Students ON KeyList.StudentID = Students.sid ");

}  // namespace

std::vector<QDate> OutboxDinaDays(db::Database& cn) {
    // DISTINCT applies to the whole Dina, so two rows queued at different times of one day give
    // that day twice, unlike outbox::MessageDays.
    db::Statement st =
        cn.prepare(QStringLiteral("SELECT DISTINCT Dina FROM SMSCenter WHERE Dina IS NOT NULL ORDER BY Dina"));
    std::vector<QDate> days;
    while (st.step()) {
        const QDate day = QDate::fromString(st.text(0).left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) days.push_back(day);
    }
    return days;
}

const QStringList& StatusEntries() {
    // The order is the index order StatusOfEntry and the window's resend rule rely on.
    static const QStringList entries = {QStringLiteral("All Messages"), QStringLiteral("Unsent Messages"),
                                        QStringLiteral("Sent Messages"), QStringLiteral("Sending Failed!")};
    return entries;
}

std::optional<QString> StatusOfEntry(int entry) {
    switch (entry) {
    case 1: return outbox::kWaiting;
    case 2: return outbox::kSent;
    case 3: return outbox::kFailed;
    // Entry 0 ("All Messages") and any unknown index select no status filter.
    default: return std::nullopt;
    }
}

QString ShownText(const QString& stored) {
    QString shown = stored;
    // CRLF is replaced first so that it becomes one LF, not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

QString StoredText(const QString& shown) {
    QString stored = shown;
    // Replacing CRLF first keeps "a\r\nb" as "a\rb" instead of "a\r\rb".
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    stored.replace(u'\n', u'\r');
    // A paragraph separator is how a rich box may hand over a line break.
    stored.replace(QChar::ParagraphSeparator, u'\r');
    return stored;
}

int BoxLength(const QString& shown) {
    const QString stored = StoredText(shown);
    // Each CR counts twice: "ab\ncd" is stored as "ab\rcd", size 5 plus 1 CR, so the length is 6.
    return static_cast<int>(stored.size() + stored.count(u'\r'));
}

QString CountText(const QString& shown) {
    const int length = BoxLength(shown);
    // Integer division starts a new part at every multiple of 160: an empty box gives "0/1", 320
    // gives "320/3".
    return QString::number(length) + u'/' + QString::number(length / 160 + 1);
}

// Only the length is checked; the characters are not.
bool IsMobileNumberLength(const QString& text) { return text.size() == 10 || text.size() == 11; }

void QueueCustomMessages(db::Database& cn, const QStringList& numbers, const QString& storedText, const QDate& day) {
    // All the rows are committed together after the loop.
    db::Transaction tx(cn);
    for (const QString& number : numbers) outbox::QueueMessage(cn, number, storedText, day);
    tx.commit();
}

std::vector<Course> RecipientCourses(db::Database& cn) {
    // Only courses with a student in KeyList appear, once per name and number pair, ordered by the
    // course number.
    db::Statement st = cn.prepare(QStringLiteral(
        "SELECT DISTINCT Schemes.Course, Schemes.SCH FROM KeyList INNER JOIN (Students INNER JOIN Schemes "
        "ON Students.Core = Schemes.SCH) ON KeyList.StudentID = Students.sid ORDER BY Schemes.SCH"));
    std::vector<Course> courses;
    while (st.step()) courses.push_back({st.text(0), st.value(1).toInt()});
    return courses;
}

QStringList CourseClasses(db::Database& cn, const QString& academicYear, int course) {
    db::Statement st = cn.prepare(QStringLiteral(
        "SELECT DISTINCT KeyList.cClass FROM KeyList INNER JOIN Students ON KeyList.StudentID = Students.sid "
        "WHERE KeyList.AcYear=? AND Students.Core=? ORDER BY KeyList.cClass"));
    // Parameters bind in order: the academic year, then the course number.
    st.bindAll({academicYear, course});
    QStringList classes;
    while (st.step()) classes << st.text(0);
    return classes;
}

QStringList AdmissionYears(db::Database& cn, int course) {
    // The year is the first four characters of AdmitDate cast to an integer; students without an
    // AdmitDate are left out.
    db::Statement st = cn.prepare(QStringLiteral(
        "SELECT DISTINCT CAST(substr(Students.AdmitDate, 1, 4) AS INTEGER) AS Er FROM KeyList "
        "INNER JOIN Students ON KeyList.StudentID = Students.sid "
        "WHERE Students.Core=? AND Students.AdmitDate IS NOT NULL ORDER BY Er"));
    st.bind(1, course);
    QStringList years;
    while (st.step()) years << st.text(0);
    return years;
}

std::vector<Recipient> ClassRecipients(db::Database& cn, const QString& academicYear, int course, const QString& cls) {
    // Ties in roll number are broken by sid so the order is stable.
    db::Statement st = cn.prepare(kStudentsOfKeyList +
                                  QStringLiteral("WHERE KeyList.AcYear=? AND Students.Core=? AND KeyList.cClass=? "
                                                 "ORDER BY KeyList.RollNo, Students.sid"));
    st.bindAll({academicYear, course, cls});
    return centreRecipients(st);
}

std::vector<Recipient> YearRecipients(db::Database& cn, int course, int year) {
    // There is one recipient per KeyList row, so a student listed in several academic years
    // appears once for each, ordered by AcYear last.
    db::Statement st = cn.prepare(kStudentsOfKeyList +
                                  QStringLiteral("WHERE Students.Core=? AND CAST(substr(Students.AdmitDate, 1, 4) AS "
                                                 "INTEGER)=? ORDER BY KeyList.RollNo, Students.sid, KeyList.AcYear"));
    st.bindAll({course, year});
    return centreRecipients(st);
}

std::vector<Recipient> StaffRecipients(db::Database& cn) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT ID, Name FROM mastar ORDER BY DESN, ID"));
    std::vector<Recipient> list;
    while (st.step())
        list.push_back({QString::number(list.size() + 1) + u'\t' + st.text(1), st.value(0).toLongLong()});
    return list;
}

std::optional<ToEntry> StudentToEntry(db::Database& cn, qint64 sid) {
    // Only the first matching row is read; its pPhone and Name become the entry.
    db::Statement st = cn.prepare(QStringLiteral("SELECT pPhone, Name FROM Students WHERE ID=? LIMIT 1"));
    st.bind(1, sid);
    return centreToEntry(st);
}

std::optional<ToEntry> StaffToEntry(db::Database& cn, qint64 id) {
    // Staff entries are made from the mastar Mobile column in the same way.
    db::Statement st = cn.prepare(QStringLiteral("SELECT Mobile, Name FROM mastar WHERE ID=? LIMIT 1"));
    st.bind(1, id);
    return centreToEntry(st);
}

}  // namespace smscentre
