#pragma once
// A test's own college for the transfer-certificate register: data and program folders, the
// database made from the built template, the years 2015-16 and 2016-17 and a few students with
// their subjects and class-list rows.

#include "CollegeTest.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace records_test {

// The students of the fixture, by sid.
constexpr qint32 kRavi = 1;       // regular, two class-list rows (1-C 2015-16, 2-C 2016-17)
constexpr qint32 kSeema = 2;      // external, no class-list row, no date of birth
constexpr qint32 kNoComb = 3;     // no subject combination

class RecordsTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openCollege(QStringLiteral("2016-17"));
        nameCollege(QStringLiteral("1234"), QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
        app_.gUserRights = 1;
        exec("INSERT INTO Info (AC, F3) VALUES ('2015-16', 5)");
        exec("INSERT INTO Info (AC, F3) VALUES ('2016-17', NULL)");
        addStudent(kRavi, "RAVI KUMAR", "0102", "05061112", "2000-08-07", "2015-06-01", 0);
        addStudent(kSeema, "SEEMA RAO", "0103", "05101112", QVariant(), QVariant(), 1);
        addStudent(kNoComb, "NO COMBINATION", "0102", QVariant(), "2000-01-01", "2015-06-01", 0);
        addClassRow("2015-16", kRavi, "1-C");
        addClassRow("2016-17", kRavi, "2-C");
    }

    void exec(const char* sql, const QVariantList& values = {}) { db().exec(QString::fromLatin1(sql), values); }
    QVariant scalar(const char* sql, const QVariantList& values = {}) {
        return db().scalar(QString::fromLatin1(sql), values);
    }
    void addStudent(qint32 sid, const char* name, const char* lang, const QVariant& comb, const QVariant& dob,
                    const QVariant& admitted, int ext) {
        exec("INSERT INTO Students (ID, sid, Name, fName, AdmitNo, Lang, Comb, DOB, AdmitDate, ext) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {sid, sid, QString::fromLatin1(name), QStringLiteral("FATHER %1").arg(sid), QStringLiteral("A%1").arg(sid),
              QString::fromLatin1(lang), comb, dob, admitted, ext});
    }
    void addClassRow(const char* year, qint32 sid, const char* cls) {
        exec("INSERT INTO KeyList (AcYear, StudentID, cClass, Status) VALUES (?, ?, ?, 'Admitted')",
             {QString::fromLatin1(year), sid, QString::fromLatin1(cls)});
    }
    // A certificate row as the issue window's Save or the import leaves it.
    void addCertificate(qint32 sid, const char* number, const QVariant& issued, int ext = 0) {
        exec("INSERT INTO regTC (TCNo, StudentID, fld14, fld17, ext) VALUES (?, ?, ?, 'Good', ?)",
             {QString::fromLatin1(number), sid, issued, ext});
    }
    QVariant info(const char* year) { return scalar("SELECT F3 FROM Info WHERE AC=?", {QString::fromLatin1(year)}); }
    QVariant certificate(const char* column, qint32 sid) {
        return db().scalar(QStringLiteral("SELECT %1 FROM regTC WHERE StudentID=?").arg(QString::fromLatin1(column)),
                           {sid});
    }
};

}  // namespace records_test
