#include "settings/UserRightsChecks.h"
#include "StaffFixture.h"

#include <QTest>

#include <set>

namespace {

using staff::RightsChecks;
using staff_testing::StaffFixture;

std::set<int> checkedBoxes(const RightsChecks& r) {
    std::set<int> s;
    for (int k = 0; k < staff::kRightsBoxes; ++k)
        if (r.checked(k)) s.insert(k);
    return s;
}

std::set<int> enabledBoxes(const RightsChecks& r) {
    std::set<int> s;
    for (int k = 0; k < staff::kRightsBoxes; ++k)
        if (r.enabled(k)) s.insert(k);
    return s;
}

const std::set<int> kAll = {0, 1, 2, 3, 4, 5, 6, 7};

TEST(RightsChecksTest, EachBoxStandsForItsBit) {
    const qint16 bits[] = {0, 1, 2, 4, 8, 16, 32, 64};
    for (int k = 0; k < staff::kRightsBoxes; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(staff::RightsBit(k), bits[k]);
        RightsChecks r;
        r.setChecked(k, true);
        EXPECT_EQ(r.RightsFromChecks(), bits[k]);
        // Shown alone, the number checks that box only.
        RightsChecks shown;
        shown.ShowRightsChecks(bits[k]);
        EXPECT_EQ(checkedBoxes(shown), std::set<int>{k});
    }
}

TEST(RightsChecksTest, RightsFromCombinations) {
    struct Case {
        std::set<int> boxes;
        qint16 rights;
    } cases[] = {
        {{}, 0},                    // no box is a locked account as well
        {{0, 2, 3}, 0},             // Account Locked overrides the others
        {{0, 1}, 0},                // also Software Manager
        {{1, 2, 7}, 1},             // Software Manager overrides the rest
        {{2, 7}, 66},
        {{3, 4, 5}, 28},
        {{2, 3, 4, 5, 6, 7}, 126},
    };
    for (const Case& c : cases) {
        RightsChecks r;
        for (int k : c.boxes) r.setChecked(k, true);
        EXPECT_EQ(r.RightsFromChecks(), c.rights) << "boxes " << c.boxes.size();
    }
}

TEST(RightsChecksTest, ShowRightsChecksSetsBoxesAndRunsTheRule) {
    struct Case {
        qint16 before;  // the number shown first
        qint16 rights;
        std::set<int> checked;
        std::set<int> enabled;
        qint16 back;  // what the boxes give again
    } cases[] = {
        {64, 0, {0}, {0, 1}, 0},                     // locked: only it and Software Manager free
        {64, 1, {1}, {0, 1}, 1},
        {0, 67, {1, 2, 7}, {0, 1}, 1},               // manager with other bits: all shown checked
        {0, 34, {2, 6}, {0, 2, 3, 4, 5, 6, 7}, 34},  // Marks Entry disables Software Manager
        {0, 64, {7}, kAll, 64},                      // leaving locked frees every box
        {1, 2, {2}, kAll, 2},                        // leaving Software Manager too
        {33, 32, {6}, {0, 2, 3, 4, 5, 6, 7}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        RightsChecks r;
        r.ShowRightsChecks(c.before);
        r.ShowRightsChecks(c.rights);
        EXPECT_EQ(checkedBoxes(r), c.checked);
        EXPECT_EQ(enabledBoxes(r), c.enabled);
        EXPECT_EQ(r.RightsFromChecks(), c.back);
    }
}

TEST(RightsChecksTest, RuleOnlyEnablesAndDisables) {
    RightsChecks r;
    r.ShowRightsChecks(34);  // New Admission Entry and Marks Entry
    r.setAccountLocked();
    EXPECT_EQ(checkedBoxes(r), std::set<int>{0});
    EXPECT_EQ(enabledBoxes(r), (std::set<int>{0, 1}));

    r.setChecked(0, false);
    EXPECT_EQ(enabledBoxes(r), kAll);
    r.setChecked(2, true);
    r.setChecked(6, true);
    EXPECT_FALSE(r.enabled(1));
    EXPECT_FALSE(r.checked(1));
    r.setChecked(6, false);
    EXPECT_TRUE(r.enabled(1));

    // Software Manager blocks the boxes after it; they keep their state while disabled.
    r.setChecked(1, true);
    EXPECT_EQ(enabledBoxes(r), (std::set<int>{0, 1}));
    EXPECT_TRUE(r.checked(2));
    EXPECT_EQ(r.RightsFromChecks(), 1);
    // Marks Entry checked while blocked still governs Software Manager, which stays checked.
    RightsChecks m;
    m.setChecked(6, true);
    m.setChecked(1, true);  // the window cannot do this (disabled); the rule still only disables
    EXPECT_FALSE(m.enabled(1));
    EXPECT_TRUE(m.checked(1));
}

TEST(RightsChecksTest, RightsTextIsABlankAndTheDigits) {
    EXPECT_EQ(staff::RightsText(64), QStringLiteral(" 64"));
    EXPECT_EQ(staff::RightsText(0), QStringLiteral(" 0"));
    EXPECT_EQ(staff::RightsText(126), QStringLiteral(" 126"));
}

class StaffRightsWindowTest : public StaffFixture {
protected:
    // The window's boxes against the rule's state, box by box.
    void expectBoxesFollowTheRule(frmStaff& w) {
        for (int k = 0; k < staff::kRightsBoxes; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(rightsBox(k)->isChecked(), w.rightsChecks().checked(k));
            EXPECT_EQ(ownEnabled(rightsBox(k)), w.rightsChecks().enabled(k));
        }
    }
};

TEST_F(StaffRightsWindowTest, BoxesFollowTheRuleForUserAndWindowChanges) {
    addRow(QStringLiteral("Asha"), QStringLiteral("asha"), 34);
    frmStaff& w = open();
    const QString captions[] = {"&Account Locked", "&Software Manager", "&New Admission Entry",
                                "&Admission Reg Correction", "&TC Printing", "&General Printing",
                                "&Marks / Attendance Entry", "Staff &Record Management"};
    for (int k = 0; k < staff::kRightsBoxes; ++k) EXPECT_EQ(rightsBox(k)->text(), captions[k]);

    // Shown by the window: the stored 34, Software Manager disabled; the frame locked in Browse.
    EXPECT_TRUE(rightsBox(2)->isChecked());
    EXPECT_TRUE(rightsBox(6)->isChecked());
    EXPECT_FALSE(ownEnabled(rightsBox(1)));
    EXPECT_FALSE(child<QWidget>(QStringLiteral("fraRights"))->isEnabled());
    expectBoxesFollowTheRule(w);

    click(QStringLiteral("cmdNew"));
    EXPECT_TRUE(child<QWidget>(QStringLiteral("fraRights"))->isEnabled());
    EXPECT_TRUE(rightsBox(0)->isChecked());
    EXPECT_TRUE(rightsBox(0)->isEnabled());
    EXPECT_TRUE(rightsBox(1)->isEnabled());
    for (int k = 2; k < staff::kRightsBoxes; ++k) EXPECT_FALSE(rightsBox(k)->isEnabled()) << k;
    expectBoxesFollowTheRule(w);

    // By the user, one box after the other.
    QTest::mouseClick(rightsBox(0), Qt::LeftButton);
    for (int k = 0; k < staff::kRightsBoxes; ++k) EXPECT_TRUE(rightsBox(k)->isEnabled()) << k;
    QTest::mouseClick(rightsBox(6), Qt::LeftButton);
    EXPECT_FALSE(rightsBox(1)->isEnabled());
    expectBoxesFollowTheRule(w);
    QTest::mouseClick(rightsBox(6), Qt::LeftButton);
    QTest::mouseClick(rightsBox(1), Qt::LeftButton);
    for (int k = 2; k < staff::kRightsBoxes; ++k) EXPECT_FALSE(rightsBox(k)->isEnabled()) << k;
    expectBoxesFollowTheRule(w);
    EXPECT_EQ(w.RightsFromChecks(), 1);

    // By the window's own code through the box.
    rightsBox(1)->setChecked(false);
    EXPECT_TRUE(rightsBox(4)->isEnabled());
    expectBoxesFollowTheRule(w);
}

TEST_F(StaffRightsWindowTest, EmptyOrDamagedRightsShowAsLocked) {
    struct Case {
        const char* name;
        QVariant usr;
    } cases[] = {
        {"A null", QVariant()},
        {"B empty", QVariant(QByteArray())},
        {"C garbage", QVariant(QByteArray("\x01\x02\x03", 3))},
        {"D other key", QVariant(*EncipherToBytes(QStringLiteral(" 64"), QStringLiteral("another key")))},
        {"E no number", QVariant(*EncipherToBytes(QStringLiteral("abc"), staff_testing::kCipherKey))},
    };
    for (const Case& c : cases)
        db().exec(QStringLiteral("INSERT INTO mastar (Name, UID, USR) VALUES (?,?,?)"),
                  {QString::fromLatin1(c.name), QString::fromLatin1(c.name).left(1), c.usr});
    frmStaff& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownName(), QString::fromLatin1(c.name));
        EXPECT_TRUE(rightsBox(0)->isChecked());
        EXPECT_EQ(w.RightsFromChecks(), 0);
        click(QStringLiteral("cmdMove_2"));
    }
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(StaffRightsWindowTest, SavedRightsAreTheEncipheredRightsText) {
    const qint64 id = addRow(QStringLiteral("Ravi"), QStringLiteral("ravi"), 0);
    open();
    click(QStringLiteral("cmdEdit"));
    rightsBox(0)->click();
    rightsBox(7)->click();
    rightsBox(2)->click();
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(storedRightsText(id), QStringLiteral(" 66"));
    // Read back through the same cipher the sign-in uses, shown again when the window reopens.
    open();
    EXPECT_TRUE(rightsBox(7)->isChecked());
    EXPECT_TRUE(rightsBox(2)->isChecked());
    EXPECT_FALSE(rightsBox(0)->isChecked());
}

}  // namespace
