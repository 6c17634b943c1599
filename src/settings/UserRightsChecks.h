#pragma once
// The eight rights boxes of the staff window as plain state: which are checked and which are
// enabled, the rule that enables and disables them whenever a box changes, and the rights
// number they make.
//
// Box 0 is "&Account Locked" (rights 0); box k from 1 to 7 stands for the bit 2 to the power
// k-1 (1 Software Manager ... 64 Staff Record Management).

#include <QString>
#include <QStringList>

#include <array>

namespace staff {

inline constexpr int kRightsBoxes = 8;

// The captions of the boxes by index.
const QStringList& RightsCaptions();

// The bit box k stands for (1..7); 0 for box 0.
qint16 RightsBit(int box);

// The rights number as the stored rights text: a blank and its digits (" 64").
QString RightsText(qint16 rights);

class RightsChecks {
public:
    // All boxes unchecked and enabled.
    RightsChecks();

    bool checked(int box) const { return checked_.at(box); }
    bool enabled(int box) const { return enabled_.at(box); }

    // Sets a box's checked state; when the state changes, the rule runs for that box.
    void setChecked(int box, bool on);

    // The rule for a box whose state changed: it only enables and disables, never checks.
    void applyRule(int box);

    // Shows a rights number: box 0 for 0, every box whose bit is set, then box 1 enabled unless
    // box 6 is checked. Each change on the way runs the rule.
    void ShowRightsChecks(qint16 rights);

    // 0 when box 0 is checked, else 1 when box 1 is, else the bits of the checked boxes 2 to 7.
    qint16 RightsFromChecks() const;

    // What "&New" sets: box 0 checked, then boxes 1 to 7 unchecked, in index order.
    void setAccountLocked();

private:
    std::array<bool, kRightsBoxes> checked_{};
    std::array<bool, kRightsBoxes> enabled_{};
};

}  // namespace staff
