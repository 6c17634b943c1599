#pragma once
// One row of the staff register (mastar) as the staff window reads and writes it.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace staff {

// A stored row. Null texts read as empty; a missing or unreadable date is no date.
struct StaffRow {
    qint64 id = 0;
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
    QVariant usr;       // the enciphered rights text as stored
};

// What a save writes, taken from the window's boxes: name, Kannada name, user id and employee
// code already trimmed; the rest as shown. A date that is not set is not written.
struct StaffEntry {
    QString name;
    QString hesaru;
    QString uid;
    QString ecd;
    QString desn;
    QString quali;
    std::optional<QDate> doa;
    std::optional<QDate> dob;
    bool male = true;
    QString padd;
    QString phone;
    QString cadd;
    QString cPhone;
    qint16 rights = 0;
};

}  // namespace staff
