/*
 * Sets up a college for the fee tests and gives them helpers to add rows. SetUp opens the template
 * database upgraded for 2016-17 and names the college. It then replaces the heads with ids 1 to 5
 * charging id × 100, empties the fee codes, and copies the built report templates into the program
 * folder. The helpers insert fee codes, students, key-list entries and receipts with bound values.
 * scalar and count read back the first value of a query.
 */
#pragma once
// A college for the fee tests: its own folders, the template database brought up to date (which
// makes the receipt tables), five fee heads with fees 100 to 500, and helpers to add fee codes,
// students and receipts.

#include "CollegeTest.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace fees_test {

class FeesTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openUpgradedCollege(QStringLiteral("2016-17"));
        nameCollege(QStringLiteral("1234"), QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
        // Both tables are emptied first, so every test starts from exactly these five heads and
        // whatever fee codes it adds itself.
        db().exec(QStringLiteral("DELETE FROM heads"));
        db().exec(QStringLiteral("DELETE FROM feecode"));
        const char* names[] = {"Admission Fee", "Tuition Fee", "Laboratory Fee", "Library Fee", "Sports Fee"};
        for (int i = 0; i < 5; ++i)
            db().exec(QStringLiteral("INSERT INTO heads (id, Head, fee) VALUES (?, ?, ?)"),
                      {i + 1, QString::fromLatin1(names[i]), (i + 1) * 100});
        // The report templates, where the report window looks for them.
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua");
        const QString reports = folders_.programFolder() + QStringLiteral("/Reports.pua");
        QDir().mkpath(reports);
        // The built templates are copied file by file into the college's program folder, so the
        // print tests can find a report.
        for (const QString& f : QDir(built).entryList(QDir::Files)) QFile::copy(built + u'/' + f, reports + u'/' + f);
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }
    // Reads the first column of the first row as an int, so it also serves to fetch a single
    // status or amount.
    int count(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toInt(); }

    // The boys' and girls' numbers are derived as 1000 + code and 900 + code. A null girls' list
    // falls back to the boys' list, while an empty but non-null one is stored as given.
    void addFeeCode(int code, const QString& descr, const QString& bfd, const QString& gfd = QString()) {
        db().exec(QStringLiteral("INSERT INTO feecode (code, descr, boys, girls, bfd, gfd) VALUES (?, ?, ?, ?, ?, ?)"),
                  {code, descr, 1000 + code, 900 + code, bfd, gfd.isNull() ? bfd : gfd});
    }
    void addStudent(int sid, int sex, const QString& name, const QString& father, int core, int feecode) {
        db().exec(QStringLiteral("INSERT INTO Students (sid, Name, Sex, fName, Core, feecode) VALUES (?, ?, ?, ?, ?, ?)"),
                  {sid, name, sex, father, core, feecode});
    }
    void addKeyList(int sid, const QString& year, const QString& cls) {
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass) VALUES (?, ?, ?)"), {year, sid, cls});
    }
    // A stored receipt; returns its id.
    qint32 addReceipt(int number, const QString& year, int status, const QString& date = QStringLiteral("2016-08-01 10:00:00"),
                      int studentId = 0, double amount = 100) {
        // Each receipt gets fee code 1, empty remarks and the label "Receipt N", which the window
        // tests expect to see in the payer box.
        db().exec(QStringLiteral("INSERT INTO feereciept (studentid, feecode, recieptno, recieptdate, recieptlabel, amount, "
                                 "remarks, accyear, status) VALUES (?, 1, ?, ?, ?, ?, '', ?, ?)"),
                  {studentId, number, date, QStringLiteral("Receipt %1").arg(number), amount, year, status});
        return static_cast<qint32>(db().lastInsertId());
    }
};

}  // namespace fees_test
