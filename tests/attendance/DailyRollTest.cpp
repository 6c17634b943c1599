// The roll of a lesson: who is on it, the saved lesson with its ticks and rounds, the period
// check, and the academic year's term dates.
#include "AttendanceFixture.h"

#include "attendance/DailyRoll.h"
#include "platform/db/Database.h"

namespace {

using attendance_test::AttendanceTest;

// Fixture for roll tests. It writes lessons into attreg and ticks into attdet directly, so
// LoadLessonRoll reads them back the way a saved lesson would be read.
class DailyRollTest : public AttendanceTest {
protected:
    // Builds the lesson that LoadLessonRoll looks up: course 3, 5 July 2016, class 1-A and period
    // 1 unless given. The year comes from app_.gAcademicYear, and the saved lesson is found only
    // because that matches the '2016-17' that addLesson writes.
    attendance::Lesson lesson(const char* code, bool language, const char* cls = "1-A", int period = 1) {
        return {app_.gAcademicYear, 3, QString::fromLatin1(cls), QDate(2016, 7, 5), period, QString::fromLatin1(code),
                language};
    }
    // Inserts a lesson row and returns its id. The sms column is what LoadLessonRoll reports as
    // rounds: a value of 2 here reads back as rounds 2. The default null QVariant leaves it NULL.
    qint64 addLesson(const char* code, int period, const QVariant& sms = QVariant(), const char* cls = "1-A",
                     const char* day = "2016-07-05") {
        db().exec(QStringLiteral("INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode, sms) "
                                 "VALUES ('2016-17', 3, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(cls), QString::fromLatin1(day), period, QString::fromLatin1(code), sms});
        // The new attreg id becomes the daid that ties each attdet tick to this lesson.
        return db().lastInsertId();
    }
    // Ticks are marked 1 for present and 0 for absent: att 1 comes back as present, and att 0 is
    // counted as absent.
    void addTick(qint64 lessonId, int sid, int att) {
        db().exec(QStringLiteral("INSERT INTO attdet (daid, studentid, att) VALUES (?, ?, ?)"), {lessonId, sid, att});
    }
    // Flattens each roll row into "sid|roll|name|column|atid|mobile|father|present", so a whole
    // roll can be compared in one expectation. In "1-0102", the part before the dash is the
    // student's column for the subject and the part after it is the combination.
    static QStringList rows(const attendance::LessonRoll& roll) {
        QStringList texts;
        for (const auto& r : roll.rows)
            texts << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(r.sid)
                         .arg(r.rollNo.toString(), r.name, r.subjectColumn)
                         .arg(r.atid)
                         .arg(r.mobile, r.father)
                         .arg(r.present ? 1 : 0);
        return texts;
    }
};

// English (01) sits first in 0102 and 0103 and second in 0201, which gives columns 1, 2 and 1.
// Biology (32) is the fourth pair of 28293032, which gives core column 6. Gowri (a course-2
// student in 1-A) and Hari (year 2015-16) never appear, and nobody takes 05.
TEST_F(DailyRollTest, StudentsTakingTheSubjectInRollOrder) {
    // Left students stay; a student of another course in the class and one of another year do not come.
    db().exec(QStringLiteral("UPDATE KeyList SET Status='Left on 01-Jul-16' WHERE StudentID=13"));
    addStudent({16, "GOWRI", 2, "0102", "28293032", "1-A", 0, ""});
    addStudent({17, "HARI", 3, "0102", "28293032", "1-A", 9, ""}, QStringLiteral("2015-16"));
    struct Case {
        const char* code;
        bool language;
        QStringList expected;
    } cases[] = {
        // English begins Anand's and Chandan's languages and ends Bhavya's.
        {"01", true,
         {"11|1|ANAND|1-0102|0|9845000011|FATHER OF ANAND|0", "12|2|BHAVYA|2-0201|0|9845000012|FATHER OF BHAVYA|0",
          "13|3|CHANDAN|1-0103|0|9845000013|FATHER OF CHANDAN|0"}},
        {"03", true, {"13|3|CHANDAN|2-0103|0|9845000013|FATHER OF CHANDAN|0"}},
        {"32", false,
         {"11|1|ANAND|6-28293032|0|9845000011|FATHER OF ANAND|0",
          "13|3|CHANDAN|6-28293032|0|9845000013|FATHER OF CHANDAN|0"}},
        {"29", false,
         {"11|1|ANAND|4-28293032|0|9845000011|FATHER OF ANAND|0", "12|2|BHAVYA|4-28293033|0|9845000012|FATHER OF BHAVYA|0",
          "13|3|CHANDAN|4-28293032|0|9845000013|FATHER OF CHANDAN|0"}},
        {"05", false, {}},
    };
    // SCOPED_TRACE tags any failure with the subject code of the case being checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const attendance::LessonRoll roll = attendance::LoadLessonRoll(db(), lesson(c.code, c.language));
        EXPECT_EQ(rows(roll), c.expected);
        // With no attreg row for the lesson, the roll is a fresh one: lesson id 0, no rounds, no
        // absentees, no clash, and every atid 0.
        EXPECT_EQ(roll.lessonId, 0);
        EXPECT_EQ(roll.rounds, 0);
        EXPECT_EQ(roll.absent, 0);
        EXPECT_FALSE(roll.periodTaken);
    }
}

TEST_F(DailyRollTest, SavedLessonWithItsTicksAndRounds) {
    // A period-2 lesson of subject 29 carries its own tick for student 11. Its absent mark must
    // not leak into the English roll or into its absent count.
    const qint64 other = addLesson("29", 2);  // another lesson's ticks do not mix in
    addTick(other, 11, 0);
    // Passing 2 as the sms value makes the lesson read back with 2 rounds.
    const qint64 id = addLesson("01", 1, 2);
    // Anand is present; Bhavya and Chandan are absent, which is where the expected absent count of
    // 2 comes from.
    addTick(id, 11, 1);
    addTick(id, 12, 0);
    addTick(id, 13, 0);
    // A student who joined after the save: shown clear, not counted.
    addStudent({16, "INDU", 3, "0102", "28293032", "1-A", 4, ""});

    attendance::LessonRoll roll = attendance::LoadLessonRoll(db(), lesson("01", true));
    EXPECT_EQ(roll.lessonId, id);
    EXPECT_EQ(roll.rounds, 2);
    EXPECT_EQ(roll.absent, 2);
    EXPECT_FALSE(roll.periodTaken);  // the lesson itself is no clash
    // Four rows: the three ticked students, then Indu, the fourth, who has no attdet row. She
    // reads as not present with atid 0, and the absent count stays at 2.
    ASSERT_EQ(roll.rows.size(), 4u);
    EXPECT_TRUE(roll.rows[0].present);
    EXPECT_FALSE(roll.rows[1].present);
    EXPECT_FALSE(roll.rows[3].present);
    EXPECT_EQ(roll.rows[3].atid, 0);
    // A ticked row carries its attdet id, which a later save needs in order to update that row
    // instead of inserting a new one.
    EXPECT_GT(roll.rows[1].atid, 0);

    // Rounds never written count 0.
    db().exec(QStringLiteral("UPDATE attreg SET sms=NULL WHERE id=?"), {id});
    // A NULL sms column reads as 0 rounds, not as an error.
    EXPECT_EQ(attendance::LoadLessonRoll(db(), lesson("01", true)).rounds, 0);
}

// A subject-29 lesson fills period 3 of 1-A on 5 July. Only a different subject in that same
// class, date and period counts as taken.
TEST_F(DailyRollTest, PeriodTakenOnlyByAnotherSubjectOfTheClass) {
    addLesson("29", 3);
    struct Case {
        const char* name;
        attendance::Lesson lesson;
        bool taken;
    } cases[] = {
        {"another subject in the period", lesson("01", true, "1-A", 3), true},
        {"the lesson itself", lesson("29", false, "1-A", 3), false},
        {"a free period", lesson("01", true, "1-A", 4), false},
        {"another class", lesson("01", true, "1-B", 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(attendance::LoadLessonRoll(db(), c.lesson).periodTaken, c.taken);
    }
    // The same class and period one day later is free, so the date is part of the match.
    attendance::Lesson otherDay = lesson("01", true, "1-A", 3);
    otherDay.date = otherDay.date.addDays(1);
    EXPECT_FALSE(attendance::LoadLessonRoll(db(), otherDay).periodTaken);
}

// The fixture's 2016-17 Info row gives 1 June 2016 to 31 March 2017. A year yields no range when
// D1 or D4 is missing, or when D1 falls after D4.
TEST_F(DailyRollTest, TermRangeNeedsBothDatesInOrder) {
    const auto range = attendance::TermRange(db(), QStringLiteral("2016-17"));
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->first, QDate(2016, 6, 1));
    EXPECT_EQ(range->second, QDate(2017, 3, 31));
    struct Case {
        const char* name;
        QVariant d1;
        QVariant d4;
    } cases[] = {
        {"no last day", QStringLiteral("2017-06-01"), QVariant()},
        {"no first day", QVariant(), QStringLiteral("2018-03-31")},
        {"first after last", QStringLiteral("2018-04-01"), QStringLiteral("2018-03-31")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting first leaves exactly one 2017-18 row per case, so one case's dates cannot
        // satisfy the next.
        db().exec(QStringLiteral("DELETE FROM Info WHERE AC='2017-18'"));
        db().exec(QStringLiteral("INSERT INTO Info (D1, D4, AC) VALUES (?, ?, '2017-18')"), {c.d1, c.d4});
        EXPECT_FALSE(attendance::TermRange(db(), QStringLiteral("2017-18")).has_value());
    }
    // A year with no Info row at all also gives no range.
    EXPECT_FALSE(attendance::TermRange(db(), QStringLiteral("2019-20")).has_value());
}

}  // namespace
