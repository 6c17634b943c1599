#pragma once
// The lists of the certificates window, in plain C++: the admission years of both registers,
// the academic years of the key lists and the rows of its student list. The students of an
// admission year or of a class come from StudentSearch (YearStudents, ClassStudents).

#include "records/StudentSearch.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Database; }

namespace records {

// The admission years of every student of either register, newest first; a student without
// an admission date adds no entry.
QStringList AllAdmissionYears(db::Database& db);
// The academic years of the key lists, oldest first.
QStringList KeyListYears(db::Database& db);

// A row of the certificates window's student list as shown.
struct CertificateListRow {
    QString serial;   // "001"; four digits from 1000 on
    QString admitNo;  // "*" when empty
    QString name;     // proper case; "*" when empty
    QString father;   // proper case; empty when empty
    qint32 sid = 0;
};
QVector<CertificateListRow> CertificateListRows(const QVector<FoundStudent>& found);

}  // namespace records
