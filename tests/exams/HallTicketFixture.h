#pragma once
// A class list for the hall tickets: students of two courses and both registers in the key list
// of 2016-17 (one of them also in 2015-16), and a stored time table for both years.

#include "ExamsFixture.h"

namespace exams_test {

class HallTicketTest : public ExamsTest {
protected:
    void SetUp() override {
        ExamsTest::SetUp();
        struct Student {
            int sid;
            const char* admitNo;
            const char* name;
            int core;
            int ext;
            const char* lang;
            const char* comb;
            const char* year;
            const char* cls;
            QVariant roll;
        };
        const Student students[] = {
            {11, "A11", "ANAND", 3, 0, "0102", "28293032", "2016-17", "1-A", 7},
            {12, "A12", "BHAVYA", 3, 0, "0103", "2829", "2016-17", "1-A", 12345},  // short subject string
            {13, "A13", "CHANDAN", 3, 0, "0102", "28293032", "2016-17", "1-A", QVariant()},
            {14, "A14", "DEEPA", 3, 0, "0102", "28293032", "2016-17", "1-A", 2},
            {15, "A15", "ESHWAR", 3, 0, "0102", "28293032", "2016-17", "2", 1},
            {16, "A16", "FARIDA", 3, 1, "0102", "28293032", "2016-17", "1-B", 3},  // external register
            {17, "A17", "GIRISH", 1, 0, "0102", "05121110", "2016-17", "1-C", 4},  // arts
            {18, "A18", "HEMA", 3, 0, "0102", "28293032", "2015-16", "1-A", 9},    // another year
        };
        for (const Student& s : students) {
            db().exec(QStringLiteral("INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, Name, fName, Core, ext, Lang, "
                                     "Comb, RegNo) VALUES (?, ?, ?, '2016-06-01', ?, 'Father', ?, ?, ?, ?, ?)"),
                      {s.sid, s.sid, QString::fromLatin1(s.admitNo), QString::fromLatin1(s.name), s.core, s.ext,
                       QString::fromLatin1(s.lang), QString::fromLatin1(s.comb), QStringLiteral("R%1").arg(s.sid)});
            addKeyListRow(s.sid, QString::fromLatin1(s.year), QString::fromLatin1(s.cls), s.roll);
        }
        // Anand also in last year's list with another roll number.
        addKeyListRow(11, QStringLiteral("2015-16"), QStringLiteral("1-A"), 99);

        // First year: English, Kannada (empty, as the window makes rows), Mathematics at noon,
        // Physics around midnight; no Chemistry; Biology only for the second year.
        addTimeTableRow(QStringLiteral("01"), 1, QStringLiteral("2017-03-01"), QStringLiteral("09:05:00"),
                        QStringLiteral("12:20:00"));
        addTimeTableRow(QStringLiteral("02"), 1, QVariant(), QVariant(), QVariant());
        addTimeTableRow(QStringLiteral("28"), 1, QStringLiteral("2017-03-04"), QStringLiteral("11:59:00"),
                        QStringLiteral("12:00:00"));
        addTimeTableRow(QStringLiteral("29"), 1, QStringLiteral("2017-03-06"), QStringLiteral("00:00:00"),
                        QStringLiteral("00:30:00"));
        addTimeTableRow(QStringLiteral("32"), 2, QStringLiteral("2017-03-08"), QStringLiteral("14:00:00"),
                        QStringLiteral("17:15:00"));
        addTimeTableRow(QStringLiteral("01"), 2, QStringLiteral("2017-03-02"), QStringLiteral("13:00:00"),
                        QStringLiteral("23:59:00"));
    }

    void addKeyListRow(int sid, const QString& year, const QString& cls, const QVariant& roll) {
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?, ?, ?, ?, "
                                 "'Admitted')"),
                  {year, sid, cls, roll});
    }

    // The rows of tmprp2 as "rf t1 t2 t3 t4 t5 sl1", in the order written.
    QStringList ticketRows() {
        db::Statement st = db().prepare(QStringLiteral("SELECT RF, T1, T2, T3, T4, T5, SL1 FROM tmprp2 ORDER BY ID"));
        QStringList rows;
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < 7; ++c) cells << st.text(c);
            rows << cells.join(u'|');
        }
        return rows;
    }
};

}  // namespace exams_test
