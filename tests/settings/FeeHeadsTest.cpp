// The fee heads: the grid and the distribution list, the fee editor writing on Enter, the rule of
// Edit and Delete, new heads, renaming and deleting.
#include "FeeWindowFixture.h"

#include "settings/FeeHeads.h"
#include "common/NameHelpers.h"
#include "settings/SettingsError.h"

#include <QFrame>
#include <QLineEdit>

using settings_test::FeeWindowTest;

namespace {

// Heads 40 and 31 are inserted after the 24 seeded standard heads, with 31 inserted second, so the
// grid must sort by id rather than by insertion order.
TEST_F(FeeWindowTest, HeadsLoadInIdOrderWithTheListBesideTheGrid) {
    db().exec(QStringLiteral("INSERT INTO heads (id, Head, Note) VALUES (40, 'Bus Fee', 'no fee yet')"));
    db().exec(QStringLiteral("INSERT INTO heads (id, Head, Note, fee) VALUES (31, 'Hostel Fee', '', 700)"));
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    auto* list = child<QTreeWidget>("lstFeeDistro");
    // The 24 seeded heads plus the two inserted here give 26 rows in both the grid and the list.
    ASSERT_EQ(grid->rowCount(), 26);
    ASSERT_EQ(list->topLevelItemCount(), 26);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Account Head"));
    EXPECT_GE(grid->columnWidth(1), 2500 / 15);  // the design width, widened where an entry needs more
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("Admission Fee"));
    // Id 31 comes before id 40 in row 24, although it was inserted after 40.
    EXPECT_EQ(cell(grid, 24, 0), QStringLiteral("31"));
    EXPECT_EQ(cell(grid, 24, 2), QStringLiteral("700"));
    EXPECT_EQ(cell(grid, 25, 1), QStringLiteral("Bus Fee"));
    EXPECT_EQ(cell(grid, 25, 2), QString());  // a head without a fee shows an empty cell
    // Every row and all three columns of the distribution list must match the grid's text, so both
    // are filled from the same rows in the same order.
    for (int n = 0; n < 26; ++n)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(list->topLevelItem(n)->text(k), cell(grid, n, k)) << n << "," << k;
    EXPECT_TRUE(ticked().isEmpty());
    // The new-head button shows only while the heads tab is current; switching to tab 0 hides it.
    EXPECT_TRUE(child<QPushButton>("cmdNewFee")->isVisible());
    EXPECT_EQ(child<QPushButton>("cmdNewFee")->toolTip(), QStringLiteral("Account Heads"));
    // The fee editor stays hidden until a grid cell is pressed.
    EXPECT_FALSE(child<QLineEdit>("txtFee")->isVisible());
    child<QTabWidget>("SSTab1")->setCurrentIndex(0);
    EXPECT_FALSE(child<QPushButton>("cmdNewFee")->isVisible());
    // Loading a head whose fee is NULL raises no prompt.
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(FeeWindowTest, AnEmptyTableLeavesOneEmptyRowAndTakesANewHead) {
    db().exec(QStringLiteral("DELETE FROM heads"));
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    // With the table emptied, the grid keeps one blank row instead of none, while the list is left
    // with no items.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 0), QString());
    EXPECT_EQ(child<QTreeWidget>("lstFeeDistro")->topLevelItemCount(), 0);
    // Enter on the empty row writes nothing and refuses nothing.
    pressCell(grid, 0, 2);
    // The blank row has no id, so Enter here neither writes a fee nor shows the refusal prompt.
    child<QLineEdit>("txtFee")->setText(QStringLiteral("50"));
    QTest::keyClick(child<QLineEdit>("txtFee"), Qt::Key_Return);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM heads")).toInt(), 0);

    // A head added to the empty table takes over the blank row, so the row count stays 1 and the
    // id cell shows the id the database assigned.
    click("cmdNewFee");
    child<QLineEdit>("txtHead")->setText(QStringLiteral("Admission Fee"));
    click("cmdFeeOK");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("Admission Fee"));
    EXPECT_EQ(cell(grid, 0, 0), scalar(QStringLiteral("SELECT id FROM heads")).toString());
}

TEST_F(FeeWindowTest, TheFeeEditorTakesDigitsAndWritesOnEnter) {
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    auto* editor = child<QLineEdit>("txtFee");
    // The fee is changed in the database only after the window has loaded, so the editor must show
    // the grid's loaded value rather than 300.
    db().exec(QStringLiteral("UPDATE heads SET fee=300 WHERE id=3"));
    pressCell(grid, 2, 1);  // a press on the name places the editor over the fee
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(grid->currentColumn(), 2);
    EXPECT_EQ(editor->text(), QStringLiteral("0"));  // the grid shows the fee it loaded

    editor->clear();
    // The letter is dropped as it is typed, leaving "125"; Backspace then removes the 5 and typing
    // 5 puts it back.
    QTest::keyClicks(editor, QStringLiteral("12a5"));
    EXPECT_EQ(editor->text(), QStringLiteral("125"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QStringLiteral("5"));
    // Enter writes 125 to id 3, which is row 2, updates the cell and moves the current row down to
    // 3, where the editor takes that row's fee of 0.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(fee(3).toInt(), 125);
    EXPECT_EQ(cell(grid, 2, 2), QStringLiteral("125"));
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(editor->text(), QStringLiteral("0"));

    // Any other key pressed on the grid goes on into the editor.
    grid->setFocus();
    // The 7 goes on into the editor and is appended to its "0", giving "07"; after Enter the cell
    // shows "7", without the leading zero.
    QTest::keyClick(grid, Qt::Key_7);
    EXPECT_EQ(editor->text(), QStringLiteral("07"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(fee(4).toInt(), 7);
    EXPECT_EQ(cell(grid, 3, 2), QStringLiteral("7"));

    // The arrows move the grid and the editor with it.
    QTest::keyClick(grid, Qt::Key_Up);
    // The Enter above moved the current row on to 4, so one Up lands on row 3 and the editor takes
    // its fee of 7.
    EXPECT_EQ(grid->currentRow(), 3);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(editor->text(), QStringLiteral("125"));
}

TEST_F(FeeWindowTest, EnterWithAnUnchangedEmptyOrTooLargeFee) {
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    auto* editor = child<QLineEdit>("txtFee");
    // Every UPDATE on heads now fails, so the cases pass only if no write is tried: "0" and "000"
    // equal the loaded 0, and the other two are refused before any write.
    breakTable(QStringLiteral("heads"), QStringLiteral("UPDATE"));  // any write would be reported
    struct Case {
        QString typed;
        bool refused;
    };
    const Case cases[] = {{QStringLiteral("0"), false},
                          {QStringLiteral("000"), false},
                          {QString(), true},
                          {QStringLiteral("10000000"), true}};
    for (const Case& c : cases) {
        pressCell(grid, 5, 2);
        prompts_.clear();
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        if (c.refused) {
            ASSERT_EQ(prompts_.shown().size(), 1) << c.typed.toStdString();
            EXPECT_EQ(prompts_.last().text, QStringLiteral("Enter the fee as a whole number from 0 to 9999999"));
            EXPECT_EQ(prompts_.last().title, QStringLiteral("Account Heads"));
            // A refused fee keeps the current row at 5; an accepted unchanged fee moves it on to
            // 6.
            EXPECT_EQ(grid->currentRow(), 5);
        } else {
            EXPECT_TRUE(prompts_.shown().isEmpty()) << c.typed.toStdString();
            EXPECT_EQ(grid->currentRow(), 6);
        }
        EXPECT_EQ(cell(grid, 5, 2), QStringLiteral("0"));
    }
    // Dropping the trigger lets writes succeed again, and 9999999, the largest accepted fee, is
    // written to id 6 in row 5.
    db().execScript(QStringLiteral("DROP TRIGGER broken_heads_UPDATE"));
    pressCell(grid, 5, 2);
    editor->setText(QStringLiteral("9999999"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(fee(6).toInt(), 9999999);
}

TEST_F(FeeWindowTest, EnterOnTheLastRowWritesAndStays) {
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    auto* editor = child<QLineEdit>("txtFee");
    // Row 23 is the last of the 24 rows, so the Enter below writes id 24 but leaves the current
    // row where it is, and the editor keeps 40.
    pressCell(grid, 23, 2);
    editor->setText(QStringLiteral("40"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(fee(24).toInt(), 40);
    EXPECT_EQ(grid->currentRow(), 23);
    EXPECT_EQ(editor->text(), QStringLiteral("40"));
    // Down on the last row also leaves the current row at 23.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 23);
}

// Rows 0 to 23 hold the standard heads 1 to 24 and disable Edit and Delete; rows 24 to 29 hold ids
// 25 to 30 and enable both.
TEST_F(FeeWindowTest, EditAndDeleteActOnlyBelowTheStandardHeads) {
    addHeadsUpTo(30);
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    ASSERT_EQ(grid->rowCount(), 30);
    // Before any cell is pressed, Edit starts out enabled.
    EXPECT_TRUE(child<QPushButton>("cmdFeeEdit")->isEnabled());
    // Row 10 comes last, so the buttons must be disabled again after an enabled row.
    for (auto [row, enabled] : {std::pair{0, false}, std::pair{23, false}, std::pair{24, true}, std::pair{29, true},
                                std::pair{10, false}}) {
        pressCell(grid, row, 2);
        EXPECT_EQ(child<QPushButton>("cmdFeeEdit")->isEnabled(), enabled) << row;
        EXPECT_EQ(child<QPushButton>("cmdFeeDelete")->isEnabled(), enabled) << row;
    }
    // Down from the last standard head enables them.
    pressCell(grid, 23, 2);
    // Moving from row 23 to row 24 with the keyboard enables Edit, so the rule follows the current
    // row however it changes.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_TRUE(child<QPushButton>("cmdFeeEdit")->isEnabled());
}

TEST_F(FeeWindowTest, NewHeads) {
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    auto* panel = child<QFrame>("fraFee");
    EXPECT_FALSE(panel->isVisible());
    click("cmdNewFee");
    EXPECT_TRUE(panel->isVisible());
    // The grid is disabled while the new-head panel is open.
    EXPECT_FALSE(grid->isEnabled());

    // A blank name does nothing at all.
    child<QLineEdit>("txtHead")->setText(QStringLiteral("   "));
    click("cmdFeeOK");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // The same name in other letters is refused.
    child<QLineEdit>("txtHead")->setText(QStringLiteral(" tuition FEE "));
    click("cmdFeeOK");
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Sorry the entry already exists\r\nyou cannot repeat the same"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Account Heads"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_TRUE(panel->isVisible());
    // After the refusal the panel stays open but the grid is enabled again, and the table still
    // holds 24 heads.
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM heads")).toInt(), 24);

    // The name and note are trimmed before they are stored; the new head takes id 25, the next
    // after 24, with a NULL fee that shows as an empty cell.
    child<QLineEdit>("txtHead")->setText(QStringLiteral(" Principal's Fund "));
    child<QLineEdit>("txtNote")->setText(QStringLiteral(" kept by the principal "));
    click("cmdFeeOK");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(grid->isEnabled());
    ASSERT_EQ(grid->rowCount(), 25);
    EXPECT_EQ(cell(grid, 24, 0), QStringLiteral("25"));
    EXPECT_EQ(cell(grid, 24, 1), QStringLiteral("Principal's Fund"));
    EXPECT_EQ(cell(grid, 24, 2), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Head FROM heads WHERE id=25")).toString(), QStringLiteral("Principal's Fund"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Note FROM heads WHERE id=25")).toString(), QStringLiteral("kept by the principal"));
    EXPECT_TRUE(fee(25).isNull());
    EXPECT_EQ(child<QTreeWidget>("lstFeeDistro")->topLevelItemCount(), 24);  // until the window opens again
    // The name box keeps the untrimmed text after saving, so the next New opens with that text
    // already in it.
    EXPECT_EQ(child<QLineEdit>("txtHead")->text(), QStringLiteral(" Principal's Fund "));

    // The same quoted name again is a duplicate; Cancel closes the panel.
    click("cmdNewFee");
    // The text kept in the box now duplicates the stored head, so this OK gives a second prompt.
    click("cmdFeeOK");
    EXPECT_EQ(prompts_.shown().size(), 2);
    click("cmdFeeCancel");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(grid->isEnabled());

    // Close keeps the head.
    click("cmdClose");
    EXPECT_TRUE(closed());
    // The added head is still in the table after the window closes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM heads")).toInt(), 25);
}

TEST_F(FeeWindowTest, RenameAsksAndStoresTheNameAsTyped) {
    addHeadsUpTo(26);
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    pressCell(grid, 25, 2);
    struct Case {
        std::optional<QString> answer;
        bool asked;
    };
    // Cancel, blank and the same name change nothing and ask nothing.
    for (const Case& c : {Case{std::nullopt, false}, Case{QStringLiteral("  "), false},
                          Case{QStringLiteral("Extra 26"), false}, Case{QStringLiteral("Other"), true}}) {
        // Each case answers the input box with its value; only a name that differs, "Other",
        // reaches the confirmation, which is answered No, so no case changes the grid or the
        // database.
        prompts_.clear();
        prompts_.setNextInput(c.answer);
        if (c.asked) prompts_.setNextAnswer(ui::Answer::No);
        click("cmdFeeEdit");
        // The first prompt is always the input box; a second prompt appears only when the
        // confirmation is shown.
        ASSERT_GE(prompts_.shown().size(), 1);
        EXPECT_EQ(prompts_.shown().at(0).text, QStringLiteral("Enter Fee Head"));
        EXPECT_EQ(prompts_.shown().at(0).title, QStringLiteral("Modify Fee Head"));
        EXPECT_EQ(prompts_.shown().size(), c.asked ? 2 : 1);
        EXPECT_EQ(cell(grid, 25, 1), QStringLiteral("Extra 26"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Head FROM heads WHERE id=26")).toString(), QStringLiteral("Extra 26"));
    }
    // The last prompt left by the loop is the confirmation from the "Other" case.
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Are you sure to change ?"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);

    // On Yes the database keeps the name exactly as typed, while the grid shows it passed through
    // ProperCase.
    prompts_.setNextInput(QStringLiteral("o'brien memorial FUND"));
    prompts_.setNextAnswer(ui::Answer::Yes);
    click("cmdFeeEdit");
    EXPECT_EQ(cell(grid, 25, 1), QStringLiteral("O'brien Memorial Fund"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Head FROM heads WHERE id=26")).toString(), QStringLiteral("o'brien memorial FUND"));
}

TEST_F(FeeWindowTest, DeleteRemovesTheRowButTheListKeepsItUntilReopening) {
    addHeadsUpTo(27);
    open();
    auto* grid = child<QTableWidget>("gdHeads");
    // Row 25 holds id 26, "Extra 26", whose name appears in the confirmation; answering No leaves
    // all 27 rows in place.
    pressCell(grid, 25, 2);
    prompts_.setNextAnswer(ui::Answer::No);
    click("cmdFeeDelete");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Are you sure to delete fee head Extra 26"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Delete Fee Head"));
    EXPECT_EQ(grid->rowCount(), 27);

    prompts_.setNextAnswer(ui::Answer::Yes);
    // Yes removes both the grid row and the database row, so row 25 now holds "Extra 27"; the list
    // keeps 27 items until the window is opened again, when it shows 26.
    click("cmdFeeDelete");
    ASSERT_EQ(grid->rowCount(), 26);
    EXPECT_EQ(cell(grid, 25, 1), QStringLiteral("Extra 27"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Head FROM heads WHERE id=26")).isNull());
    EXPECT_EQ(child<QTreeWidget>("lstFeeDistro")->topLevelItemCount(), 27);

    click("cmdClose");
    ASSERT_TRUE(closed());
    open();
    EXPECT_EQ(child<QTreeWidget>("lstFeeDistro")->topLevelItemCount(), 26);
}

TEST(FeeHeadRules, ProperCase) {
    // Each word's first letter is raised and the rest lowered; spaces are kept as they are, and
    // letters after a dot or an apostrophe stay lower case, as in "N.s.s." and "Principal's".
    const std::pair<const char*, const char*> cases[] = {{"principal's fund", "Principal's Fund"},
                                                         {"LIBRARY  fee", "Library  Fee"},
                                                         {"n.s.s. fee", "N.s.s. Fee"},
                                                         {"", ""},
                                                         {" bus", " Bus"}};
    for (auto [in, out] : cases) EXPECT_EQ(ProperCase(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

}  // namespace
