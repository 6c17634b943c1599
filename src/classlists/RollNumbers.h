#pragma once
// Roll numbers of a whole academic year: the start number of each class and course (RNAllot),
// and the allotment that numbers each class and course by name from its start number. Functions
// throw db::Error; each change runs in one transaction.

#include <QString>
#include <QVariant>
#include <QVector>

namespace db {
class Database;
}

namespace classlists {

// One class and course of the year's key list.
struct DistributionRow {
    QString course;
    QString classCode;
    QVariant intake;
    qint32 admitted = 0;
    QVariant startNo;  // null when none was given
    int core = 0;
};

// Every class and course of the year (once per distinct intake of the course's combinations), by
// class and course number, with its count and start number. A pair without its RNAllot row gets
// one, without a start number.
QVector<DistributionRow> RollNumberDistribution(db::Database& db, const QString& academicYear);

// Stores the leading number of typed (0 when there is none) as the start number of one class and
// course. Returns the number stored.
qint32 SetStartNumber(db::Database& db, const QString& academicYear, int core, const QString& classCode,
                      const QString& typed);

// Numbers every class and course of the year from its start number (1 when it has none or one
// below 1), by name, father's and mother's name; girls before boys when asked.
void AllotRollNumbers(db::Database& db, const QString& academicYear, bool girlsFirst);

}  // namespace classlists
