#pragma once
// The sample college with the admissions of 2016 for the admission statistics: both registers,
// the admission classes 1 and 2, the key list of 2016-17 with the classes 1, 1-C, 2, 2-A and 2-D,
// categories of every group in mixed letter case, "None", empty, an unknown text and Null, a sex
// that is neither 1 nor 0, Null religion and caste, a key-list row without a student, and an
// admission of another year.

#include "CollegeFixture.h"

#include <QRegularExpression>

namespace college_test {

class StatisticsCollegeTest : public CollegeTest {
protected:
    void SetUp() override {
        CollegeTest::SetUp();
        app_.gAcademicYear = QStringLiteral("2016-17");
        struct Admission {
            int sid;
            int ext;
            const char* date;
            const char* admitClass;
            int sex;
            const char* category;  // nullptr: Null
            const char* religion;
            const char* caste;
            const char* keyClass;  // key list of 2016-17; nullptr: none
        };
        const Admission rows[] = {
            {101, 0, "2016-06-01", "1", 1, "SC", "Hindu", "Adi Dravida", "1"},
            {102, 0, "2016-06-01", "1", 0, "st", "Hindu", "Naika", "1-C"},
            {103, 0, "2016-06-02", "1", 1, "I", "Muslim", "Beary", "1-C"},
            {104, 0, "2016-06-02", "2", 0, "IIA", "Christian", "Korag", "2"},
            {105, 0, "2016-06-03", "2", 1, "iib", "Hindu", "Korag", "2-A"},
            {106, 0, "2016-06-03", "1", 1, "SC", "hindu", "korag", "1"},
            {107, 0, "2016-06-04", "1", 0, "IIIA", "Hindu", "Vokkaliga", "1-C"},
            {108, 0, "2016-06-04", "2", 1, "IIIB", nullptr, nullptr, "2-D"},
            {109, 0, "2016-06-05", "1", 0, "General", "Hindu", "Brahmin", "1"},
            {110, 0, "2016-06-05", "1", 1, "None", "Hindu", "Lingayat", "1"},
            {111, 0, "2016-06-06", "2", 0, "", "Jain", "Marwadi", "2-A"},
            {112, 0, "2016-06-06", "1", 2, "General", "Hindu", "Brahmin", "1"},
            {113, 0, "2016-06-07", "1", 1, "OBC", "Hindu", "Kuruba", "1-C"},
            {114, 1, "2016-06-08", "1", 1, "SC", "Hindu", "Adi Dravida", "1"},
            {115, 1, "2016-06-08", "1", 0, "General", nullptr, nullptr, nullptr},
            {116, 0, "2015-06-01", "1", 1, "SC", "Hindu", "Adi Dravida", nullptr},
            {117, 0, "2016-06-09", "1", 1, nullptr, "Muslim", nullptr, "1"},
            {118, 0, "2016-06-09", "2", 0, "i", "Hindu", "Vokkaliga", "2-D"},
        };
        auto text = [](const char* s) { return s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
        db::Database& db = *app_.gCn;
        for (const Admission& a : rows) {
            db.exec(QStringLiteral("INSERT INTO Students (ID, sid, ext, AdmitDate, AdmitClass, Sex, Category, Religion, "
                                   "Caste, Name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {a.sid, a.sid, a.ext, QString::fromLatin1(a.date), QString::fromLatin1(a.admitClass), a.sex,
                     text(a.category), text(a.religion), text(a.caste), QStringLiteral("Student %1").arg(a.sid)});
            if (a.keyClass)
                db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES "
                                       "('2016-17', ?, ?, ?, 'S2016-17')"),
                        {a.sid, QString::fromLatin1(a.keyClass), a.sid - 100});
        }
        // The year before, and a key-list row whose student is gone.
        db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES "
                               "('2015-16', 116, '1', 1), ('2016-17', 999, '1', 40)"));
    }

    // tmprp2 in ID order, a line a row: RF|T3|T4|T5|SL1/M1 SL2/M2 ... SL8/M8, then whether any
    // other column holds a value.
    QStringList statisticsRows() {
        QStringList out;
        db::Statement st = app_.gCn->prepare(QStringLiteral("SELECT * FROM tmprp2 ORDER BY ID"));
        const QStringList kept = {"ID", "RF", "T1", "T2", "T3", "T4", "T5"};
        while (st.step()) {
            QString line = st.text(st.columnIndex(QStringLiteral("RF")));
            for (const char* c : {"T3", "T4", "T5"}) line += u'|' + st.text(st.columnIndex(QString::fromLatin1(c)));
            line += u'|';
            for (int g = 1; g <= 8; ++g)
                line += (g > 1 ? QStringLiteral(" ") : QString()) + st.text(st.columnIndex(QStringLiteral("SL%1").arg(g))) +
                        u'/' + st.text(st.columnIndex(QStringLiteral("M%1").arg(g)));
            EXPECT_EQ(st.text(st.columnIndex(QStringLiteral("T1"))), app_.gCollegeName);
            EXPECT_EQ(st.text(st.columnIndex(QStringLiteral("T2"))), app_.gCollegePlace);
            for (int c = 0; c < st.columnCount(); ++c) {
                const QString name = st.columnName(c);
                static const QRegularExpression counts(QStringLiteral("^(SL|M)[1-8]$"));
                if (!kept.contains(name) && !counts.match(name).hasMatch()) {
                    EXPECT_TRUE(st.isNull(c)) << name.toStdString() << " is set";
                }
            }
            out << line;
        }
        return out;
    }
};

}  // namespace college_test
