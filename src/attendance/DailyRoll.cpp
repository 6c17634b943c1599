/*
 * Builds the roll of one daily lesson from the Students and KeyList join and the attreg and attdet
 * tables, and reads the academic year's term range. LoadLessonRoll runs in a fixed order: the
 * period check, then the students who take the subject, chosen with TakesSubjectCondition and
 * placed with SubjectColumn. Only when that list has students does it look up the saved lesson and
 * merge its ticks into the rows by student id. Dates go to the queries as ISO text through isoDay
 * and come back through StoredDay, which TermRange also uses.
 */
#include "attendance/DailyRoll.h"

#include "common/MarkHelpers.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QHash>

namespace attendance {

namespace {

// yyyy-MM-dd text, the form in which cdate is written and compared.
QString isoDay(const QDate& date) { return date.toString(Qt::ISODate); }

}  // namespace

QDate StoredDay(const QVariant& value) {
    if (value.isNull()) return {};
    const QString text = value.toString().trimmed();
    // left(10) keeps only the date part of ISO text that has more after it; when that does not
    // read as a date, the whole trimmed text goes to vb::ParseDate.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    return iso.isValid() ? iso : vb::ParseDate(text);
}

QString TakesSubjectCondition(bool language, int codeParameter) {
    // The placeholder is numbered, so one bound value serves every place the condition repeats it;
    // with codeParameter 1 each %1 becomes "?1".
    const QString p = QStringLiteral("?%1").arg(codeParameter);
    return language ? QStringLiteral("(substr(Students.Lang,1,2)=%1 OR (length(Students.Lang)>=2 AND "
                                     "substr(Students.Lang,-2,2)=%1))")
                          .arg(p)
                    : QStringLiteral("(substr(Students.Comb,1,2)=%1 OR substr(Students.Comb,3,2)=%1 OR "
                                     "substr(Students.Comb,5,2)=%1 OR substr(Students.Comb,7,2)=%1)")
                          .arg(p);
}

int SubjectColumn(const QString& code, const QString& codes, bool language) {
    // A core subject's index is shifted by 2, so a language and a core code at the same position
    // give different columns.
    return CodeIndex(code, codes) + (language ? 0 : 2);
}

LessonRoll LoadLessonRoll(db::Database& cn, const Lesson& lesson) {
    LessonRoll roll;
    const QString day = isoDay(lesson.date);

    // The period is taken when the class has a lesson of another subject in it.
    roll.periodTaken = !cn.scalar(QStringLiteral("SELECT id FROM attreg WHERE accyear=? AND cclass=? AND core=? "
                                                 "AND cdate=? AND cperiod=? AND (subcode IS NULL OR subcode<>?) "
                                                 "LIMIT 1"),
                                  {lesson.year, lesson.cls, lesson.course, day, lesson.period, lesson.subjectCode})
                            .isNull();

    const QString codes = lesson.language ? QStringLiteral("Students.Lang") : QStringLiteral("Students.Comb");
    // The code takes ?1 and the other filters ?2 to ?4, matching the numbered bind calls below.
    const QString takes = TakesSubjectCondition(lesson.language, 1);
    db::Statement st = cn.prepare(
        QStringLiteral("SELECT KeyList.StudentID, KeyList.RollNo, Students.Name, %1, Students.pPhone, Students.fName "
                       "FROM Students INNER JOIN KeyList ON Students.sid=KeyList.StudentID "
                       "WHERE Students.Core=?2 AND KeyList.AcYear=?3 AND KeyList.cClass=?4 AND %2 "
                       "ORDER BY KeyList.RollNo")
            .arg(codes, takes));
    st.bind(1, lesson.subjectCode).bind(2, lesson.course).bind(3, lesson.year).bind(4, lesson.cls);
    while (st.step()) {
        RollRow row;
        row.sid = st.value(0).toLongLong();
        row.rollNo = st.value(1);
        row.name = st.text(2);
        const QString studentCodes = st.text(3);
        // The column, "-" and the raw code string, as the roll shows it.
        row.subjectColumn = QString::number(SubjectColumn(lesson.subjectCode, studentCodes, lesson.language)) +
                            QStringLiteral("-") + studentCodes;
        row.mobile = st.text(4);
        row.father = st.text(5);
        roll.rows.push_back(row);
    }
    // With no students the lesson is not looked up, so lessonId, rounds and absent stay 0.
    if (roll.rows.empty()) return roll;

    // Only the oldest matching attreg row is used when several match.
    db::Statement saved = cn.prepare(QStringLiteral("SELECT id, sms FROM attreg WHERE accyear=? AND cclass=? AND core=? "
                                                    "AND cdate=? AND cperiod=? AND subcode=? ORDER BY id LIMIT 1"));
    saved.bindAll({lesson.year, lesson.cls, lesson.course, day, lesson.period, lesson.subjectCode});
    if (!saved.step()) return roll;
    roll.lessonId = saved.value(0).toLongLong();
    // The sms column is read as text and turned into a number through vb::Val.
    roll.rounds = static_cast<int>(vb::Val(saved.text(1)));

    // The saved ticks of the lesson, the first row of each student.
    QHash<qint64, std::pair<qint64, bool>> ticks;
    // Rows come in id order and only the first per student is kept, so a student's oldest attdet
    // row decides the tick.
    db::Statement marks = cn.prepare(QStringLiteral("SELECT id, studentid, att FROM attdet WHERE daid=? ORDER BY id"));
    marks.bind(1, roll.lessonId);
    while (marks.step()) {
        const qint64 sid = marks.value(1).toLongLong();
        // Only att equal to 1 counts as present; any other stored value is absent.
        if (!ticks.contains(sid)) ticks.insert(sid, {marks.value(0).toLongLong(), marks.value(2).toLongLong() == 1});
    }
    for (RollRow& row : roll.rows) {
        const auto found = ticks.constFind(row.sid);
        // Students without a saved row keep atid 0 and present false, and are not counted in
        // absent.
        if (found == ticks.cend()) continue;
        row.atid = found->first;
        row.present = found->second;
        if (!row.present) ++roll.absent;
    }
    return roll;
}

std::optional<std::pair<QDate, QDate>> TermRange(db::Database& cn, const QString& year) {
    // Only the oldest Info row of the year is read.
    db::Statement st = cn.prepare(QStringLiteral("SELECT D1, D4 FROM Info WHERE AC=? ORDER BY ID LIMIT 1"));
    st.bind(1, year);
    if (!st.step()) return std::nullopt;
    const QDate first = StoredDay(st.value(0));
    const QDate last = StoredDay(st.value(1));
    if (!first.isValid() || !last.isValid() || first > last) return std::nullopt;
    return std::make_pair(first, last);
}

}  // namespace attendance
