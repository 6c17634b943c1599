/*
 * Keeps the eight rights boxes as two bool arrays: which are checked and which are enabled. The
 * enabling rule runs each time a box's checked state changes through setChecked. ShowRightsChecks
 * and setAccountLocked change boxes one at a time by index, so the rule runs after each single
 * change. RightsFromChecks turns the checked boxes back into the rights number.
 */
#include "settings/UserRightsChecks.h"

#include "platform/runtime/VbRuntime.h"

namespace staff {

namespace {
constexpr int kLocked = 0;
constexpr int kManager = 1;
// Box 6 stands for bit 32, Marks / Attendance Entry.
constexpr int kMarks = 6;
}  // namespace

const QStringList& RightsCaptions() {
    static const QStringList captions = {
        QStringLiteral("&Account Locked"),      QStringLiteral("&Software Manager"),
        QStringLiteral("&New Admission Entry"), QStringLiteral("&Admission Reg Correction"),
        QStringLiteral("&TC Printing"),         QStringLiteral("&General Printing"),
        QStringLiteral("&Marks / Attendance Entry"), QStringLiteral("Staff &Record Management"),
    };
    return captions;
}

qint16 RightsBit(int box) {
    // Box 3 gives 1 << 2 = 4 and box 7 gives 64; box 0 and any box outside 1 to 7 give 0.
    if (box < 1 || box >= kRightsBoxes) return 0;
    return static_cast<qint16>(1 << (box - 1));
}

QString RightsText(qint16 rights) { return vb::Str(rights); }

RightsChecks::RightsChecks() { enabled_.fill(true); }

void RightsChecks::setChecked(int box, bool on) {
    // Setting a box to the state it already has does not run the rule.
    if (checked_.at(box) == on) return;
    checked_.at(box) = on;
    applyRule(box);
}

void RightsChecks::applyRule(int box) {
    if (box == kLocked || box == kManager) {
        // With box 0 or box 1 checked, every box after the changed one is disabled: a change to
        // box 0 affects boxes 1 to 7, and a change to box 1 affects boxes 2 to 7.
        const bool blocked = checked_[kLocked] || checked_[kManager];
        for (int k = box + 1; k < kRightsBoxes; ++k) enabled_[k] = !blocked;
        if (!checked_[kLocked]) enabled_[kManager] = true;
    }
    // Marks / Attendance Entry, not Account Locked, governs Software Manager last.
    enabled_[kManager] = !checked_[kMarks];
}

void RightsChecks::ShowRightsChecks(qint16 rights) {
    // A rights number of 0 checks Account Locked, and any other number unchecks it.
    setChecked(kLocked, rights == 0);
    for (int k = 1; k < kRightsBoxes; ++k) {
        const qint16 bit = RightsBit(k);
        setChecked(k, (rights & bit) == bit);
    }
    enabled_[kManager] = !checked_[kMarks];
}

qint16 RightsChecks::RightsFromChecks() const {
    // Account Locked outweighs every other box, and Software Manager alone gives 1 whatever else
    // is checked.
    if (checked_[kLocked]) return 0;
    if (checked_[kManager]) return 1;
    qint16 rights = 0;
    // Only boxes 2 to 7 add bits to the rights number.
    for (int k = 2; k < kRightsBoxes; ++k)
        if (checked_[k]) rights = static_cast<qint16>(rights | RightsBit(k));
    return rights;
}

void RightsChecks::setAccountLocked() {
    setChecked(kLocked, true);
    for (int k = 1; k < kRightsBoxes; ++k) setChecked(k, false);
}

}  // namespace staff
