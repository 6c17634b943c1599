/*
 * Reads the class and student lists that a hall-ticket window offers, for one course, register and
 * academic year, from the key-list joined with Students. It then fills the work table tmprp2 with
 * one row per student and examined subject. WriteHallTicketRows takes the chosen sids and splits
 * each student's language and combination codes into two-character subject codes. It looks each
 * code up in the time table for the class's year of study, and builds the hall-ticket number once
 * per student.
 */
#include "exams/HallTickets.h"

#include "exams/TimeTable.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QStringList>

namespace exams {

namespace {

const QString kTicketDateForm = QStringLiteral("dd-mm-yyyy");
const QString kTicketTimeForm = QStringLiteral("h:n AM/PM");
// Lang followed by Comb is read as at most six two-character codes, so characters past the twelfth
// are ignored.
constexpr int kSubjectPositions = 6;

}  // namespace

QString DefaultExamText(const QString& academicYear) {
    // Without a hyphen, indexOf gives -1 and the first two characters are read, so "2016" gives
    // "20" and "FEB - 2020". With "2016-17" the hyphen is at 4 and mid(5, 2) is "17".
    const QString digits = academicYear.mid(academicYear.indexOf(u'-') + 1, 2);
    return QStringLiteral("FEB - ") + QString::number(2000 + vb::Val(digits));
}

QStringList HallTicketClasses(db::Database& cn, int course, int ext, const QString& academicYear) {
    db::Statement st = cn.prepare(QStringLiteral(
        "SELECT DISTINCT keylist.cClass FROM keylist INNER JOIN Students ON keylist.StudentID = Students.sid "
        "WHERE Students.Core=? AND keylist.AcYear=? AND students.ext=? ORDER BY keylist.cClass"));
    st.bindAll({course, academicYear, ext});
    QStringList classes;
    while (st.step()) classes << st.text(0);
    return classes;
}

std::vector<HallTicketStudent> HallTicketStudents(db::Database& cn, const QString& academicYear,
                                                  const QString& classCode, int course, int ext) {
    db::Statement st = cn.prepare(QStringLiteral(
        "SELECT students.sid, students.admitno,students.name, students.fname "
        "FROM Students INNER JOIN KeyList ON Students.sid=KeyList.StudentID "
        "WHERE KeyList.AcYear=? AND keylist.cClass=? AND Students.Core=? and students.ext=? "
        "ORDER BY KeyList.RollNo, Students.Name, Students.fName"));
    st.bindAll({academicYear, classCode, course, ext});
    std::vector<HallTicketStudent> students;
    while (st.step()) students.push_back({st.value(0).toLongLong(), st.text(1) + u'\t' + st.text(2)});
    return students;
}

int YearOfStudy(const QString& classCode) { return static_cast<int>(vb::Val(classCode)); }

QString HallTicketNumber(const QString& collegeCode, const QString& academicYear, const QVariant& rollNo) {
    QString number = collegeCode + academicYear.left(4);
    // A null roll number and one whose text is empty both add no digits. Otherwise the roll number
    // is zero-padded to four digits and a longer one is kept whole: college "C1", year "2016-17"
    // and roll 7 give "C120160007".
    if (!rollNo.isNull() && !rollNo.toString().isEmpty())
        number += QStringLiteral("%1").arg(rollNo.toLongLong(), 4, 10, QLatin1Char('0'));
    return number;
}

int WriteHallTicketRows(db::Database& cn, const std::vector<qint64>& students, const QString& classCode,
                        const QString& academicYear, const QString& collegeCode) {
    const int year = YearOfStudy(classCode);
    db::Transaction transaction(cn);
    cn.exec(QStringLiteral("delete from tmprp2"));
    db::Statement student = cn.prepare(QStringLiteral(
        "SELECT students.lang,students.comb,keylist.rollno from students inner join keylist "
        "on keylist.studentid=students.sid where students.sid=? AND keylist.AcYear=?"));
    db::Statement subject = cn.prepare(QStringLiteral(
        "SELECT Subjects.title, timetable.edate, timetable.etime1, timetable.etime2 "
        "FROM Subjects INNER JOIN timetable ON Subjects.code = timetable.code "
        "WHERE Subjects.code=? AND timetable.puc=? ORDER BY timetable.id"));
    db::Statement insert = cn.prepare(
        QStringLiteral("insert into tmprp2 (rf,t1,t2,t3,t4,t5,sl1) values (?, ?, ?, ?, ?, ?, ?)"));
    int rows = 0;
    for (const qint64 sid : students) {
        // All three statements are prepared once outside the loop and are reset before each
        // rebinding.
        student.reset();
        student.bindAll({sid, academicYear});
        if (!student.step()) continue;  // no longer in the year's class list
        // The languages come first, then the combination: "0102" and "2122" give the codes 01, 02,
        // 21 and 22 in that order.
        const QString subjects = student.text(0) + student.text(1);
        const QString number = HallTicketNumber(collegeCode, academicYear, student.value(2));
        for (int position = 0; position < kSubjectPositions; ++position) {
            const QString code = subjects.mid(position * 2, 2);
            // The first empty code ends the student's subjects; a trailing odd character is still
            // looked up as a one-character code.
            if (code.isEmpty()) break;
            subject.reset();
            subject.bindAll({code, year});
            // Only the first time-table row by id is used. A subject with no row for this year of
            // study gets no ticket row and is not counted.
            if (!subject.step()) continue;
            insert.reset();
            insert.bindAll({sid, code, subject.text(0),
                            vb::FormatDate(StoredDate(subject.value(1)), kTicketDateForm),
                            vb::FormatTime(StoredTime(subject.value(2)), kTicketTimeForm),
                            vb::FormatTime(StoredTime(subject.value(3)), kTicketTimeForm), number});
            insert.run();
            ++rows;
        }
    }
    // The delete and every insert are committed together here. The returned count is the number of
    // inserts made.
    transaction.commit();
    return rows;
}

}  // namespace exams
