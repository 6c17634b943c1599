#pragma once
// The information panel of the student reports window, in plain C++: the student's details
// with their defaults, the photo and signature files, the key-list years and the marks of one
// year by subject and examination.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace db { class Database; }

namespace records {

struct StudentDetails {
    QString name, father, mother;
    QDate dob;  // today when the stored date is empty
    QString religion, caste, category;  // "?" when empty
    QString address;                    // three lines joined by CR LF
    QString phone, email;
    int feeCodeIndex = 0;               // the fee-code entry to choose
    QString photoPath, signPath;        // empty when there is no such file
};

// The student's details; nullopt when there is no Students row with that sid.
std::optional<StudentDetails> LoadStudentDetails(db::Database& db, qint32 sid, const QString& photoFolder,
                                                 const QString& dataFolder, const QDate& today);

// The key-list years of the student, newest first: "2 - PUC, ( 2013-14 )".
QStringList KeyYearItems(db::Database& db, qint32 sid);

// The rows of the marks list for one entry of the key-list years: "Sl No", "Subject" and the
// seven examination columns. nullopt when the student has no row (the list keeps what it
// showed); an empty list when the year has no marks rows.
std::optional<QVector<QStringList>> YearMarks(db::Database& db, qint32 sid, const QString& keyYearItem);

}  // namespace records
