// The fee codes: the grid as loaded, the description editor, the distribution ticks for boys and
// girls, Apply, and the grid written back by Save & Exit only.
#include "FeeWindowFixture.h"

#include "settings/FeeCodes.h"
#include "settings/SettingsError.h"

#include <QLineEdit>
#include <QListWidget>

using settings_test::FeeWindowTest;
using settings_test::kFeeCodesTab;
using settings_test::SettingsTest;

namespace {

// Fee window fixture with two seeded codes. Code 1 has both distributions, and code 2 has a girls'
// distribution that names head 99, which no head has.
class FeeCodeTest : public FeeWindowTest {
protected:
    void SetUp() override {
        FeeWindowTest::SetUp();
        // bfd and gfd are the boys' and girls' distributions, given as comma-separated head ids;
        // boys and girls are their totals.
        db().exec(QStringLiteral("UPDATE feecode SET descr='Science', boys=1500, girls=1200, bfd='1,3', gfd='2' WHERE code=1"));
        db().exec(QStringLiteral("UPDATE feecode SET descr='Arts', boys=900, girls=800, bfd='2,5', gfd='1,99,3' WHERE code=2"));
    }
    QTableWidget* grid() { return child<QTableWidget>("gdFee"); }
    // Position 0 of lstSex is the boys and 1 the girls. A negative position clears the selection,
    // which the window then treats as the girls.
    void chooseSex(int position) {
        auto* list = child<QListWidget>("lstSex");
        if (position < 0)
            list->clearSelection();
        else
            list->item(position)->setSelected(true);
    }
    // Reads one column of one code as text; the column name is pasted into the SQL and the code is
    // bound as a parameter.
    QString code(int code, const char* column) {
        return scalar(QStringLiteral("SELECT %1 FROM feecode WHERE code=?").arg(QLatin1String(column)), {code}).toString();
    }
};

TEST_F(FeeCodeTest, TheGridShowsEveryCodeInOrder) {
    // A null total must show as an empty cell; row 2 of the grid is code 3.
    db().exec(QStringLiteral("UPDATE feecode SET boys=NULL WHERE code=3"));
    open(kFeeCodesTab);
    auto* g = grid();
    ASSERT_EQ(g->rowCount(), 20);
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), QStringLiteral("Description"));
    // Columns 4 and 5 hold the boys' and girls' distributions and stay hidden, yet the first row
    // still carries code 1's seeded values in them.
    EXPECT_TRUE(g->isColumnHidden(4));
    EXPECT_TRUE(g->isColumnHidden(5));
    EXPECT_EQ(g->columnWidth(1), 3000 / 15);
    const QStringList first = {QStringLiteral("1"), QStringLiteral("Science"), QStringLiteral("1500"),
                               QStringLiteral("1200"), QStringLiteral("1,3"), QStringLiteral("2")};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(cell(g, 0, k), first.at(k)) << k;
    EXPECT_EQ(cell(g, 2, 2), QString());
    // Row 19 holds code 20, so the grid lists all twenty codes by code.
    EXPECT_EQ(cell(g, 19, 0), QStringLiteral("20"));
    EXPECT_EQ(child<QListWidget>("lstSex")->selectedItems().size(), 0);
    EXPECT_EQ(child<QListWidget>("lstSex")->count(), 2);
    EXPECT_EQ(child<QPushButton>("cmdDownload")->toolTip(), QStringLiteral("Download Pre defined Sample settings from Server"));
    // Loading the grid does not set the change mark.
    EXPECT_FALSE(window_->feeCodesChanged());
}

TEST_F(FeeCodeTest, NoCodesGiveOneEmptyRowThatIsNeitherEditedNorSaved) {
    // With no codes the grid keeps one blank row. The editor, Apply and Save all pass it over, so
    // Save closes the window and inserts nothing.
    db().exec(QStringLiteral("DELETE FROM feecode"));
    open(kFeeCodesTab);
    ASSERT_EQ(grid()->rowCount(), 1);
    pressCell(grid(), 0, 1);
    EXPECT_FALSE(child<QLineEdit>("txtFeeEntry")->isVisible());
    setTicks({QStringLiteral("1")});
    click("cmdApply");
    EXPECT_EQ(cell(grid(), 0, 4), QString());
    EXPECT_FALSE(window_->feeCodesChanged());
    click("cmdSave");
    EXPECT_TRUE(closed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM feecode")).toInt(), 0);
}

TEST_F(FeeCodeTest, ASingleCodeIsShownAndSaved) {
    // Only code 2 remains, so the grid has a single row.
    db().exec(QStringLiteral("DELETE FROM feecode WHERE code<>2"));
    open(kFeeCodesTab);
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(grid(), 0, 1), QStringLiteral("Arts"));
    pressCell(grid(), 0, 1);
    auto* editor = child<QLineEdit>("txtFeeEntry");
    ASSERT_TRUE(editor->isVisible());
    editor->setText(QStringLiteral("Arts (HEBP)"));
    QTest::keyClick(editor, Qt::Key_Return);
    click("cmdSave");
    EXPECT_TRUE(closed());
    // Save writes the edited description and writes the girls' distribution back as stored,
    // unknown head 99 included.
    EXPECT_EQ(code(2, "descr"), QStringLiteral("Arts (HEBP)"));
    EXPECT_EQ(code(2, "gfd"), QStringLiteral("1,99,3"));
}

TEST_F(FeeCodeTest, EnterTrimsTheDescriptionAndMovesDownCloseDiscardsIt) {
    open(kFeeCodesTab);
    pressCell(grid(), 0, 2);  // not a description: no editor
    EXPECT_FALSE(child<QLineEdit>("txtFeeEntry")->isVisible());
    // A press on the description column opens txtFeeEntry over the cell, filled with that cell's
    // text.
    pressCell(grid(), 0, 1);
    auto* editor = child<QLineEdit>("txtFeeEntry");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("Science"));
    editor->setText(QStringLiteral("  Science (PCMB)  "));
    // Enter writes the trimmed text into the cell and moves to the next row. It then reloads the
    // editor with that row's description, code 2's "Arts", and sets the change mark.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cell(grid(), 0, 1), QStringLiteral("Science (PCMB)"));
    EXPECT_EQ(grid()->currentRow(), 1);
    EXPECT_EQ(editor->text(), QStringLiteral("Arts"));
    EXPECT_TRUE(window_->feeCodesChanged());
    // Keys on the grid go on into the editor; arrows move it.
    QTest::keyClick(grid(), Qt::Key_X);
    // "Arts" plus the x typed on the grid gives "Artsx".
    EXPECT_EQ(editor->text(), QStringLiteral("Artsx"));
    // Down moves to row 2, code 3, whose description is empty, and the editor shows that empty
    // text.
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(editor->text(), QString());
    // On the last row Enter stays.
    pressCell(grid(), 19, 1);
    editor->setText(QStringLiteral("Last"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid()->currentRow(), 19);

    // Close discards the grid: the table still has code 1 as Science and code 20 without the
    // "Last" description.
    click("cmdClose");
    EXPECT_TRUE(closed());
    EXPECT_EQ(code(1, "descr"), QStringLiteral("Science"));
    EXPECT_EQ(code(20, "descr"), QString());
}

// The ticked heads come from the current code's distribution for the chosen group. They are read
// again whenever the group or the current code changes.
TEST_F(FeeCodeTest, TheTicksFollowTheGroupAndTheCurrentCode) {
    open(kFeeCodesTab);
    pressCell(grid(), 0, 1);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("2")});  // nothing chosen: the girls
    chooseSex(0);
    EXPECT_EQ(ticked(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    chooseSex(1);
    EXPECT_EQ(ticked(), QStringList{QStringLiteral("2")});
    // The girls of code 2 name a head that is not there, out of order: the others are still ticked.
    QTest::keyClick(grid(), Qt::Key_Down);
    // Code 2's girls' distribution "1,99,3" ticks 1 and 3; 99 has no head and is skipped.
    EXPECT_EQ(ticked(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    chooseSex(0);
    EXPECT_EQ(ticked(), (QStringList{QStringLiteral("2"), QStringLiteral("5")}));
    // A press on another column still moves the ticks to that code.
    pressCell(grid(), 2, 3);
    // Row 2 is code 3, whose boys' distribution is empty, so nothing is ticked.
    EXPECT_TRUE(ticked().isEmpty());
}

TEST_F(FeeCodeTest, ApplyStoresTheTickedHeadsAndTheirTotalInTheGridOnly) {
    // Head 2 costs 1000 and heads 5 and 7 cost 250 each, so the three ticks below total 1500.
    db().exec(QStringLiteral("UPDATE heads SET fee=1000 WHERE id=2"));
    db().exec(QStringLiteral("UPDATE heads SET fee=250 WHERE id IN (5, 7)"));
    open(kFeeCodesTab);
    pressCell(grid(), 2, 1);
    chooseSex(0);
    // The ticks are set out of order. Apply stores them in the order of the head list, "2,5,7",
    // and puts the total 1000 + 250 + 250 = 1500 in the boys' column of row 2.
    setTicks({QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("5")});
    click("cmdApply");
    EXPECT_EQ(cell(grid(), 2, 4), QStringLiteral("2,5,7"));
    EXPECT_EQ(cell(grid(), 2, 2), QStringLiteral("1500"));
    EXPECT_TRUE(window_->feeCodesChanged());

    // Nothing chosen: the girls; no ticks: an empty distribution and 0.
    chooseSex(-1);
    pressCell(grid(), 0, 1);
    setTicks({});
    click("cmdApply");
    EXPECT_EQ(cell(grid(), 0, 5), QString());
    EXPECT_EQ(cell(grid(), 0, 3), QStringLiteral("0"));
    EXPECT_EQ(cell(grid(), 0, 4), QStringLiteral("1,3"));  // the boys untouched
    // Apply changes only the grid: code 3's boys' distribution in the table stays empty until
    // Save.
    EXPECT_EQ(code(3, "bfd"), QString());

    // Save writes every row of the grid. Code 3 gets 2,5,7 and 1500, code 1 an empty girls'
    // distribution and 0, and code 2 its untouched 1,99,3.
    click("cmdSave");
    EXPECT_TRUE(closed());
    EXPECT_EQ(code(3, "bfd"), QStringLiteral("2,5,7"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT boys FROM feecode WHERE code=3")).toInt(), 1500);
    EXPECT_EQ(code(1, "gfd"), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT girls FROM feecode WHERE code=1")).toInt(), 0);
    EXPECT_EQ(code(2, "gfd"), QStringLiteral("1,99,3"));  // every row written back as it stood
}

// Apply refuses a distribution over 100 characters with a Fee Codes message and leaves the cell
// and the change mark as they were. The 40 ids are 9 one-digit ids, 31 two-digit ids and 39
// commas: 9 + 62 + 39 = 110.
TEST_F(FeeCodeTest, ApplyRefusesADistributionLongerThanTheColumn) {
    addHeadsUpTo(40);  // 1..40 joined is 110 characters
    open(kFeeCodesTab);
    pressCell(grid(), 0, 1);
    chooseSex(0);
    QStringList all;
    for (int id = 1; id <= 40; ++id) all << QString::number(id);
    setTicks(all);
    click("cmdApply");
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Fee Codes"));
    EXPECT_EQ(cell(grid(), 0, 4), QStringLiteral("1,3"));
    EXPECT_FALSE(window_->feeCodesChanged());
    all.erase(all.end() - 4, all.end());  // 1..36: 98 characters
    setTicks(all);
    // Thirty-six ids make 9 + 27 × 2 digits + 35 commas = 98 characters, within the limit, so
    // Apply stores them.
    click("cmdApply");
    EXPECT_EQ(cell(grid(), 0, 4).size(), 98);
}

TEST_F(FeeCodeTest, AFailedSaveLeavesEveryCodeAsItWas) {
    open(kFeeCodesTab);
    // The edit sets the change mark, so Save writes the whole grid and reaches code 5, whose
    // update the trigger aborts.
    pressCell(grid(), 0, 1);
    child<QLineEdit>("txtFeeEntry")->setText(QStringLiteral("Changed"));
    QTest::keyClick(child<QLineEdit>("txtFeeEntry"), Qt::Key_Return);
    // The write of code 5 fails after codes 1 to 4 have been written.
    db().execScript(QStringLiteral("CREATE TRIGGER broken_code5 BEFORE UPDATE ON feecode WHEN old.code=5 BEGIN "
                                   "SELECT RAISE(ABORT, 'disk full'); END"));
    click("cmdSave");
    // The window stays open and shows the database's error text. Code 1 is back to Science, so the
    // rows already written were undone along with the failed one.
    EXPECT_FALSE(closed());
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(code(1, "descr"), QStringLiteral("Science"));
    db().execScript(QStringLiteral("DROP TRIGGER broken_code5"));
    // The grid still holds the edit, so a second Save after the trigger is dropped writes it.
    click("cmdSave");
    EXPECT_TRUE(closed());
    EXPECT_EQ(code(1, "descr"), QStringLiteral("Changed"));
}

// ---- the rules without the window ----

TEST(FeeCodeRules, DistributionTicks) {
    // DistributionTicks gives one flag per id in the list, ticking each id the distribution names.
    // Order does not matter, and names not in the list (4, 9) are ignored. "11" does not tick "1"
    // because whole ids are compared, and an empty distribution ticks none.
    const QStringList ids = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5")};
    struct Case {
        const char* distribution;
        std::vector<bool> ticks;
    };
    const Case cases[] = {{"", {false, false, false, false}},  {"1,3", {true, false, true, false}},
                          {"3,1", {true, false, true, false}}, {"1,4,5", {true, false, false, true}},
                          {"5,2,9", {false, true, false, true}}, {"11", {false, false, false, false}}};
    for (const Case& c : cases)
        EXPECT_EQ(schoolinfo::DistributionTicks(ids, QString::fromLatin1(c.distribution)), c.ticks) << c.distribution;
}

// TickedHeadIds joins the ticked ids in list order with commas. No ticks give an empty string, and
// a single tick gives no comma.
TEST(FeeCodeRules, TickedHeadIdsAreInListOrder) {
    const QStringList ids = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10")};
    EXPECT_EQ(schoolinfo::TickedHeadIds(ids, {true, false, true}), QStringLiteral("1,10"));
    EXPECT_EQ(schoolinfo::TickedHeadIds(ids, {false, false, false}), QString());
    EXPECT_EQ(schoolinfo::TickedHeadIds(ids, {false, true, false}), QStringLiteral("2"));
}

TEST(FeeCodeRules, IsDistribution) {
    // IsDistribution accepts the empty string or digits separated by single commas, with no blank,
    // no other sign and no comma at either end.
    for (const char* good : {"", "1", "1,2,5,7", "12,3"}) EXPECT_TRUE(schoolinfo::IsDistribution(QString::fromLatin1(good))) << good;
    for (const char* bad : {"1,", ",1", "1, 2", "1;2", "a", "1,,2"})
        EXPECT_FALSE(schoolinfo::IsDistribution(QString::fromLatin1(bad))) << bad;
    // The length limit is 100 characters: 100 ones pass and 101 fail.
    EXPECT_FALSE(schoolinfo::IsDistribution(QString(101, u'1')));
    EXPECT_TRUE(schoolinfo::IsDistribution(QString(100, u'1')));
}

class FeeCodeData : public SettingsTest {};

// SumHeadFees adds the fees of the heads named, in any order. Head 99, which does not exist, and
// head 6, whose fee is null, add 0. The last case shows head 1 adds nothing either.
TEST_F(FeeCodeData, SumHeadFeesCountsMissingHeadsAndMissingFeesAsNothing) {
    db().exec(QStringLiteral("UPDATE heads SET fee=1000 WHERE id=2"));
    db().exec(QStringLiteral("UPDATE heads SET fee=250 WHERE id=5"));
    db().exec(QStringLiteral("UPDATE heads SET fee=NULL WHERE id=6"));
    const std::pair<const char*, double> cases[] = {{"", 0},        {"2", 1000},     {"2,5", 1250},
                                                    {"5,2", 1250},  {"2,99", 1000},  {"2,6", 1000},
                                                    {"1,6,99", 0}};
    for (auto [distribution, total] : cases)
        EXPECT_DOUBLE_EQ(schoolinfo::SumHeadFees(db(), QString::fromLatin1(distribution)), total) << distribution;
    // TotalText prints a whole total without decimals and keeps 12.5 as it is.
    EXPECT_EQ(schoolinfo::TotalText(1250), QStringLiteral("1250"));
    EXPECT_EQ(schoolinfo::TotalText(12.5), QStringLiteral("12.5"));
}

// SaveFeeCodeGrid checks every row before writing any. A code that is no number, a total that is
// no number, a distribution with a blank, or one over 100 characters each throws SettingsError,
// and the good row before it is not written either.
TEST_F(FeeCodeData, SaveRefusesARowItCannotStoreAndWritesNothing) {
    using schoolinfo::FeeCodeRow;
    const FeeCodeRow good{QStringLiteral("1"), QStringLiteral("Science"), QStringLiteral("100"), QStringLiteral("90"),
                          QStringLiteral("1"), QStringLiteral("2")};
    const FeeCodeRow bad[] = {
        {QStringLiteral("x"), QString(), QStringLiteral("0"), QStringLiteral("0"), QString(), QString()},
        {QStringLiteral("2"), QString(), QStringLiteral("ten"), QStringLiteral("0"), QString(), QString()},
        {QStringLiteral("2"), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1, 2"), QString()},
        {QStringLiteral("2"), QString(), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(101, u'1')},
    };
    for (const FeeCodeRow& row : bad) {
        EXPECT_THROW(schoolinfo::SaveFeeCodeGrid(db(), {good, row}), schoolinfo::SettingsError) << row.code.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM feecode WHERE code=1")).toString(), QString());
    }
    // A description with quotes, an empty total and the grid's empty row.
    schoolinfo::SaveFeeCodeGrid(
        db(), {good,
               {QStringLiteral("2"), QStringLiteral("Girls' \"special\""), QString(), QStringLiteral("12.5"), QString(), QString()},
               {}});
    // Quotes in a description are stored as typed, an empty boys' total is stored as NULL, and the
    // default-constructed row is passed over without error.
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM feecode WHERE code=1")).toString(), QStringLiteral("Science"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT descr FROM feecode WHERE code=2")).toString(), QStringLiteral("Girls' \"special\""));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT boys FROM feecode WHERE code=2")).isNull());
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT girls FROM feecode WHERE code=2")).toDouble(), 12.5);
}

}  // namespace
