/*
 * Formats admission numbers, proposes the next one for a year and register, and derives register
 * numbers from the serials. NextAdmissionSerial asks the database for the highest numeric value of
 * AdmitNo among the year's admissions, narrowed by AdmittedIn. ProposeAdmissionNumber formats the
 * next serial and rejects it when the long or short form already exists in the register in any
 * year. SetRegisterNumbersFromAdmission reads the serials back from the admission numbers and
 * writes the register numbers in one transaction.
 */
#include "admission/AdmissionNumber.h"

#include "common/AdmissionYear.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <cmath>
#include <limits>

namespace admission {

namespace {

// (year + 1) % 100 in two digits: 2012 gives "13", 1999 gives "00".
QString admSuffix(int year) { return QStringLiteral("%1").arg((year + 1) % 100, 2, 10, QChar(u'0')); }

// Pads only up to four digits; 12345 stays "12345".
QString admFourDigits(qint64 serial) { return QStringLiteral("%1").arg(serial, 4, 10, QChar(u'0')); }

}  // namespace

QString AdmissionNumberText(qint32 serial, int year) {
    return admFourDigits(serial) + u'/' + QString::number(year) + u'-' + admSuffix(year);
}

QString AdmissionNumberShort(qint32 serial, int year) {
    // 1998 gives "98"; 2012 stays "2012".
    const int yearPart = year >= 2000 ? year : year - 1900;
    return QString::number(serial) + u'/' + QString::number(yearPart) + u'-' + admSuffix(year);
}

std::optional<qint32> NextAdmissionSerial(db::Database& db, int year, int ext) {
    const db::Narrowing admitted = AdmittedIn(year);
    const QVariant highest =
        db.scalar(QStringLiteral("SELECT MAX(Val(AdmitNo)) FROM Students WHERE Year(AdmitDate)=?") + admitted.sql +
                      QStringLiteral(" AND ext=?"),
                  QVariantList{year} + admitted.values + QVariantList{ext});
    // A null MAX means the year has no students in this register.
    if (highest.isNull()) return 1;
    // Rounds first and checks the range before casting: a highest serial of 41 gives 42; anything
    // below 1 is raised to 1.
    const double next = vb::Round(highest.toDouble() + 1);
    if (next > std::numeric_limits<qint32>::max()) return std::nullopt;
    return next < 1 ? 1 : static_cast<qint32>(next);
}

QString ProposeAdmissionNumber(db::Database& db, int year, int ext) {
    const std::optional<qint32> serial = NextAdmissionSerial(db, year, ext);
    if (!serial) return QString();
    const QString number = AdmissionNumberText(*serial, year);
    const QVariant taken =
        db.scalar(QStringLiteral("SELECT 1 FROM Students WHERE (AdmitNo=? OR AdmitNo=?) AND ext=? LIMIT 1"),
                  {number, AdmissionNumberShort(*serial, year), ext});
    // When either form is taken, the empty text means there is no proposal.
    return taken.isNull() ? number : QString();
}

int SetRegisterNumbersFromAdmission(db::Database& db, int year, const QString& collegeCode) {
    db::Transaction tx(db);
    const db::Narrowing admitted = AdmittedIn(year);
    // No ext condition here, so students of both registers are numbered together in one sequence.
    auto rows = db.prepare(QStringLiteral("SELECT ID, AdmitNo FROM Students WHERE Year(AdmitDate)=?") + admitted.sql +
                           QStringLiteral(" ORDER BY Core, Name, fName"));
    rows.bindAll(QVariantList{year} + admitted.values);
    auto update = db.prepare(QStringLiteral("UPDATE Students SET RegNo=? WHERE ID=?"));
    int count = 0;
    while (rows.step()) {
        // The serial is the leading number of AdmitNo: "0005/2012-13" gives 5, and with college
        // code "AB" in 2012 the register number is "AB20120005".
        const qint64 serial = static_cast<qint64>(vb::Round(vb::Val(rows.text(1))));
        // The update statement is reused for every row, so it is reset before each new binding.
        update.reset();
        update.bindAll({collegeCode + QString::number(year) + admFourDigits(serial), rows.value(0)});
        update.run();
        ++count;
    }
    tx.commit();
    return count;
}

}  // namespace admission
