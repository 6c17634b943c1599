/*
 * Lists the twelve menu items that rights govern and maps a rights mask to the set of those items
 * that it unlocks.
 */
#include "common/UserRights.h"

namespace rights {

const QStringList& RightsItems() {
    static const QStringList items = {
        QStringLiteral("mnuSysBackup"), QStringLiteral("mnuRestore"),    QStringLiteral("mnuSchoolInfo"),
        QStringLiteral("mnuStaff"),     QStringLiteral("mnuStaffReg"),   QStringLiteral("mnuAdmitNew"),
        QStringLiteral("mnuPromotions"), QStringLiteral("mnuSupExam"),   QStringLiteral("mnuTest"),
        QStringLiteral("mnuAttEntry"),  QStringLiteral("mnuAdmRepVer"),  QStringLiteral("mnuReports"),
    };
    return items;
}

QSet<QString> ItemsGrantedBy(qint16 mask) {
    // The Software Manager bit grants every item and ends there. Otherwise each bit adds its items
    // to a set, so an item named by two bits appears once: mask 2|32 gives mnuAdmitNew, mnuTest
    // and mnuAttEntry. Bit 4 adds nothing here, and mask 0 gives an empty set.
    if (mask & kSoftwareManager) return QSet<QString>(RightsItems().begin(), RightsItems().end());
    QSet<QString> granted;
    if (mask & kNewAdmission) granted << QStringLiteral("mnuAdmitNew");
    if (mask & kTcPrinting) granted << QStringLiteral("mnuReports") << QStringLiteral("mnuAdmRepVer");
    if (mask & kGeneralPrinting) granted << QStringLiteral("mnuAdmRepVer") << QStringLiteral("mnuReports");
    if (mask & kMarksAttendance) granted << QStringLiteral("mnuTest") << QStringLiteral("mnuAttEntry");
    if (mask & kStaffRecords) granted << QStringLiteral("mnuStaffReg") << QStringLiteral("mnuStaff");
    return granted;
}

}  // namespace rights
