#pragma once
// The bits of a user's rights mask and the main-window items each bit grants.

#include <QSet>
#include <QString>
#include <QStringList>

namespace rights {

// The bits of the rights mask (0 is a locked account, which cannot sign in).
inline constexpr qint16 kSoftwareManager = 1;
inline constexpr qint16 kNewAdmission = 2;
inline constexpr qint16 kAdmissionCorrection = 4;
inline constexpr qint16 kTcPrinting = 8;
inline constexpr qint16 kGeneralPrinting = 16;
inline constexpr qint16 kMarksAttendance = 32;
inline constexpr qint16 kStaffRecords = 64;

// The twelve items that the rights decide.
const QStringList& RightsItems();

// The rights items that mask grants: all twelve with the Software Manager bit, else the items of
// each further bit.
QSet<QString> ItemsGrantedBy(qint16 mask);

}  // namespace rights
