#pragma once
// The class code of a key-list row and the status values of the key list, used by every
// window that records a class or reads a status.
//
// A class code is the year of study as one digit, then, when there is a section, a hyphen and
// the section as written: "1", "2-B", and a typed section "E" in the first year "1-E".

#include <QDate>
#include <QString>

namespace classlists {

// The year item's leading number and the section: "1st Year" with "-" gives "1", "2nd Year"
// with "B" gives "2-B". The section "-" means no section; any other text is kept as it stands.
QString ClassCode(const QString& yearItem, const QString& section);

// The year of study: the leading number of the code ("2-B" -> 2, "" -> 0).
int YearOfStudy(const QString& classCode);

// The section of a code: "-" when the code is shorter than three characters, else the code from
// its third character on ("2-C" -> "C", "1" -> "-").
QString SectionOf(const QString& classCode);

// The status values.
inline const QString kStatusAdmitted = QStringLiteral("Admitted");
inline const QString kStatusDropped = QStringLiteral("DROPED");

// A candidate for the supplementary examination of the academic year: "S2016-17".
QString SupplementaryStatus(const QString& academicYear);

// A student who has left: LeftOnStatus of common/LeftOnStatus.h.

// A whole number in at least the given number of digits, with leading zeros: (7, 3) -> "007",
// (12345, 4) -> "12345", (-5, 3) -> "-005".
QString ZeroPadded(qint64 number, int digits);

}  // namespace classlists
