#pragma once
// One row of the staff register (mastar) as the staff window reads and writes it.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace staff {

// The details a row keeps and a save writes. Null texts read as empty; a missing or
// unreadable date is no date.
struct StaffDetails {
    QString name;
    QString hesaru;
    QString uid;
    QString ecd;
    QString desn;
    QString quali;
    std::optional<QDate> doa;
    std::optional<QDate> dob;
    bool male = false;  // Sex 1; anything else is female
    QString padd;       // address under "Correspondence"
    QString phone;      // phone under "Correspondence"
    QString cadd;       // address under "Permanent"
    QString cPhone;     // phone under "Permanent"
};

// A stored row.
struct StaffRow : StaffDetails {
    qint64 id = 0;
    QVariant usr;  // the enciphered rights text as stored
};

// What a save writes, taken from the window's boxes: name, Kannada name, user id and employee
// code already trimmed; the rest as shown. A date that is not set is not written.
struct StaffEntry : StaffDetails {
    StaffEntry() { male = true; }
    qint16 rights = 0;
};

}  // namespace staff
