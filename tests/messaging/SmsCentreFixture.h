#pragma once
// A small college for the SMS centre: courses with key-list students of two years, students with
// and without a mobile number (two with names of nine and ten characters), and three staff
// members of whom only one has a mobile number.

#include "MessagingFixture.h"

#include "messaging/Outbox.h"
#include "platform/db/Database.h"

namespace messaging_test {

class SmsCentreTest : public MessagingTest {
protected:
    void SetUp() override {
        MessagingTest::SetUp();
        app_.gAcademicYear = QStringLiteral("2016-17");
        db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code) VALUES ('Arts', 1, '05101112'), "
                                 "('Science', 3, '28293024'), ('Science', 3, '28293032')"));
        // sid, name, course, admitted, phone
        addStudent(1, "ANAND KUMAR", 3, "2015-06-01", "08261-22233,9448012345");
        addStudent(3, "SHANKARAN", 3, "2016-06-02", "9448000003");
        addStudent(4, "RAVISHANKR", 3, "2016-06-03", "9448000004");
        addStudent(5, "NO PHONE", 3, "2016-06-04", QVariant());
        addStudent(6, "FARIDA", 1, "2016-06-05", "9448000006");
        addKeyListRow(1, "2015-16", "1-A", 3);
        addKeyListRow(1, "2016-17", "2", 1);
        addKeyListRow(3, "2016-17", "1-A", 2);
        addKeyListRow(4, "2016-17", "1-A", 1);
        addKeyListRow(5, "2016-17", "1-A", 3);
        addKeyListRow(6, "2016-17", "1-C", 1);
        // The staff of this college alone, without the template's own account.
        db().exec(QStringLiteral("DELETE FROM mastar"));
        db().exec(QStringLiteral("INSERT INTO mastar (ID, Name, DESN, Mobile) VALUES (1, 'PRINCIPAL', 'A Principal', "
                                 "'9900000001'), (2, 'CLERK', 'C Clerk', ''), (3, 'LECTURER', 'B Lecturer', NULL)"));
    }

    void addStudent(int sid, const char* name, int course, const char* admitted, const QVariant& phone) {
        db().exec(QStringLiteral("INSERT INTO Students (ID, sid, Name, Core, AdmitDate, pPhone) VALUES (?, ?, ?, ?, ?, ?)"),
                  {sid, sid, QString::fromLatin1(name), course, QString::fromLatin1(admitted), phone});
    }
    void addKeyListRow(int sid, const char* year, const char* cls, int roll) {
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?, ?, ?, ?, "
                                 "'Admitted')"),
                  {QString::fromLatin1(year), sid, QString::fromLatin1(cls), roll});
    }
    qint64 queueAt(const QDateTime& when, const QString& text, const QString& stat = outbox::kWaiting) {
        const qint64 id = outbox::QueueMessage(db(), QStringLiteral("9448099999"), text, when);
        if (stat != outbox::kWaiting) outbox::SetMessageStatus(db(), id, stat);
        return id;
    }
    qint64 queueOn(const QDate& day, const QString& text, const QString& stat = outbox::kWaiting) {
        const qint64 id = outbox::QueueMessage(db(), QStringLiteral("9448099999"), text, day);
        if (stat != outbox::kWaiting) outbox::SetMessageStatus(db(), id, stat);
        return id;
    }
    // The outbox rows as "Ge|Suddi|Stat|Dina", in ID order.
    QStringList outboxRows() {
        QStringList rows;
        db::Statement st = db().prepare(QStringLiteral("SELECT Ge, Suddi, Stat, Dina FROM SMSCenter ORDER BY ID"));
        while (st.step()) rows << QStringList{st.text(0), st.text(1), st.text(2), st.text(3)}.join(u'|');
        return rows;
    }
};

}  // namespace messaging_test
