/*
 * Tests the staff register window: how it starts empty, adds, edits, cancels and deletes rows,
 * moves between them, stores each box in its column, reads it back, and reports database failures.
 * StaffRegisterTest builds on StaffFixture. The fixture supplies the window through open(), rows
 * through addRow(), direct database access, and the message boxes recorded in prompts_. A test
 * usually seeds rows, opens the window, and clicks buttons by object name to move between the
 * Browse, New and Edit modes. It then checks both the boxes on screen and the stored columns.
 * Opening the window again rereads everything from the database, which is how the tests see what
 * was really saved.
 */
#include "StaffFixture.h"
#include "WholeTexts.h"

#include <QTest>

namespace {

using staff_testing::StaffFixture;

class StaffRegisterTest : public StaffFixture {
protected:
    // Fills the boxes of a new row the way a user would.
    void typeNewRow(const QString& name, const QString& uid) {
        // New is disabled while in New mode, so callers already typing a row must save or cancel
        // before calling this again.
        click(QStringLiteral("cmdNew"));
        edit(QStringLiteral("txtName"))->setText(name);
        edit(QStringLiteral("txtUID"))->setText(uid);
    }
    QPlainTextEdit* address(const QString& name) { return child<QPlainTextEdit>(name); }
    QDateEdit* picker(const QString& name) { return child<QDateEdit>(name); }
};

// With no rows, only New is usable and the boxes are locked. In New, OK and Cancel read Save and
// Cancel, and navigation and New are off. After the save they read OK and Close, one row exists
// and the user id box is locked.
TEST_F(StaffRegisterTest, EmptyRegisterThenFirstRow) {
    frmStaff& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Staff details"));
    EXPECT_FALSE(button(QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("cmdNew"))->isEnabled());
    EXPECT_TRUE(edit(QStringLiteral("txtName"))->isReadOnly());
    EXPECT_FALSE(child<QWidget>(QStringLiteral("fraPersonal"))->isEnabled());
    EXPECT_TRUE(child<QWidget>(QStringLiteral("imgStatus_0"))->isHidden());
    EXPECT_TRUE(child<QWidget>(QStringLiteral("imgStatus_1"))->isHidden());

    typeNewRow(QStringLiteral("Asha"), QStringLiteral("asha"));
    EXPECT_EQ(w.mode(), frmStaff::Mode::New);
    EXPECT_EQ(button(QStringLiteral("cmdOK"))->text(), QStringLiteral("Save"));
    EXPECT_EQ(button(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(button(QStringLiteral("cmdMove_0"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("cmdNew"))->isEnabled());
    click(QStringLiteral("cmdOK"));

    EXPECT_EQ(w.mode(), frmStaff::Mode::Browse);
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(button(QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_EQ(button(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(button(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Close"));
    EXPECT_TRUE(edit(QStringLiteral("txtUID"))->isReadOnly());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(StaffRegisterTest, NewRowWritesEveryColumnAsThePairingAndTrimmingSay) {
    db().exec(QStringLiteral("DELETE FROM desgn"));
    db().exec(QStringLiteral("INSERT INTO desgn (ID, Designation) VALUES (2, 'Lecturer'), (1, 'Principal')"));
    frmStaff& w = open();
    // Designations are listed by ID, so Principal (ID 1) comes first although it was inserted
    // second. Index 1 later picks Lecturer.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstDesgn"))->itemText(0), QStringLiteral("Principal"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstDesgn"))->count(), 2);

    // Name, Hesaru, user id and employee code are stored trimmed. Qualification, both addresses
    // and both phones are stored exactly as typed, and Mobile stays null.
    typeNewRow(QStringLiteral("  Ravi Kumar "), QStringLiteral(" Ravi "));
    EXPECT_EQ(child<QTabWidget>(QStringLiteral("ctrTab"))->currentIndex(), 0);
    // A string outside plain ASCII checks that Hesaru is stored and read back unchanged.
    const QString kannada = QString::fromLatin1("\xAA\xE6\xB0\x65");
    edit(QStringLiteral("txtHesaru"))->setText(QStringLiteral(" ") + kannada + QStringLiteral(" "));
    edit(QStringLiteral("txtEmpCode"))->setText(QStringLiteral(" E12 "));
    // Checking optSex_1 stores Sex as 0.
    child<QRadioButton>(QStringLiteral("optSex_1"))->setChecked(true);
    picker(QStringLiteral("dtpDOB"))->setDate(QDate(1980, 6, 5));
    picker(QStringLiteral("dtpDOA"))->setDate(QDate::currentDate());  // no fixed last date
    child<QComboBox>(QStringLiteral("lstDesgn"))->setCurrentIndex(1);
    child<QComboBox>(QStringLiteral("lstQualification"))->setEditText(QStringLiteral(" M.Sc. "));
    address(QStringLiteral("txtCorr"))->setPlainText(QStringLiteral(" Home street\nMysuru "));  // Permanent
    edit(QStringLiteral("txtPhone1"))->setText(QStringLiteral(" 0821 "));                      // Permanent
    address(QStringLiteral("txtPerm"))->setPlainText(QStringLiteral(" Hostel "));              // Correspondence
    edit(QStringLiteral("txtPhone"))->setText(QStringLiteral("98450 "));                       // Correspondence
    edit(QStringLiteral("txtEmail"))->setText(QStringLiteral("ravi@example.org"));
    click(QStringLiteral("cmdOK"));

    ASSERT_EQ(rowCount(), 1);
    const qint64 id = w.staffList().current().id;
    // Each column of the new row is compared in turn, with the column name printed on failure. The
    // birth date is stored as ISO text, so 5 June 1980 becomes "1980-06-05".
    const struct {
        const char* column;
        QVariant value;
    } expected[] = {
        {"Name", QStringLiteral("Ravi Kumar")},
        {"Hesaru", kannada},
        {"UID", QStringLiteral("Ravi")},
        {"ECD", QStringLiteral("E12")},
        {"DESN", QStringLiteral("Lecturer")},
        {"QUALI", QStringLiteral(" M.Sc. ")},
        {"dob", QStringLiteral("1980-06-05")},
        {"DOA", QDate::currentDate().toString(Qt::ISODate)},
        {"Sex", qint64(0)},
        {"cadd", QStringLiteral(" Home street\nMysuru ")},
        {"cPhone", QStringLiteral(" 0821 ")},
        {"padd", QStringLiteral(" Hostel ")},
        {"Phone", QStringLiteral("98450 ")},
        {"Mobile", QVariant()},
    };
    for (const auto& e : expected) EXPECT_EQ(column(id, QString::fromLatin1(e.column)), e.value) << e.column;
    // The initial password is the trimmed user id, letter case kept; the account starts locked.
    const QString pwd = column(id, QStringLiteral("PWD")).toString();
    EXPECT_TRUE(password::verify(QStringLiteral("Ravi"), pwd));
    EXPECT_FALSE(password::verify(QStringLiteral("RAVI"), pwd));
    // The rights column is read back as the text " 0".
    EXPECT_EQ(storedRightsText(id), QStringLiteral(" 0"));
    // The user id box was trimmed in place; the name box shows what was typed.
    EXPECT_EQ(edit(QStringLiteral("txtUID"))->text(), QStringLiteral("Ravi"));
    EXPECT_EQ(shownName(), QStringLiteral("  Ravi Kumar "));

    // Shown again from the database: the boxes under each caption get their own columns back.
    open();
    EXPECT_EQ(address(QStringLiteral("txtCorr"))->toPlainText(), QStringLiteral(" Home street\nMysuru "));
    EXPECT_EQ(edit(QStringLiteral("txtPhone1"))->text(), QStringLiteral(" 0821 "));
    EXPECT_EQ(address(QStringLiteral("txtPerm"))->toPlainText(), QStringLiteral(" Hostel "));
    EXPECT_EQ(edit(QStringLiteral("txtPhone"))->text(), QStringLiteral("98450 "));
    EXPECT_EQ(edit(QStringLiteral("txtHesaru"))->text(), kannada);
    // Pickers show day, short month name and year, so the stored "1980-06-05" appears as
    // "05-Jun-1980".
    EXPECT_EQ(picker(QStringLiteral("dtpDOB"))->text(), QStringLiteral("05-Jun-1980"));
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("optSex_1"))->isChecked());
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstDesgn"))->currentText(), QStringLiteral("Lecturer"));
    EXPECT_EQ(edit(QStringLiteral("txtEmail"))->text(), QString());  // never stored
}

// The row is added with rights 2 and password "secret". An edit that changes the name and the sex
// must keep both. Cancel in Edit then reloads the stored row, dropping the typed name and code.
TEST_F(StaffRegisterTest, EditSavesAndKeepsThePasswordCancelDiscards) {
    const qint64 id = addRow(QStringLiteral("Asha"), QStringLiteral("asha"), 2, QStringLiteral("secret"));
    frmStaff& w = open();
    click(QStringLiteral("cmdEdit"));
    EXPECT_EQ(w.mode(), frmStaff::Mode::Edit);
    EXPECT_FALSE(edit(QStringLiteral("txtName"))->isReadOnly());
    EXPECT_TRUE(edit(QStringLiteral("txtUID"))->isReadOnly());  // a stored id stays
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Asha Rao"));
    child<QRadioButton>(QStringLiteral("optSex_1"))->setChecked(true);
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(column(id, QStringLiteral("Name")).toString(), QStringLiteral("Asha Rao"));
    EXPECT_EQ(column(id, QStringLiteral("Sex")).toLongLong(), 0);
    EXPECT_TRUE(password::verify(QStringLiteral("secret"), column(id, QStringLiteral("PWD")).toString()));
    EXPECT_EQ(storedRightsText(id), QStringLiteral(" 2"));

    click(QStringLiteral("cmdEdit"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Typed over"));
    edit(QStringLiteral("txtEmpCode"))->setText(QStringLiteral("X9"));
    click(QStringLiteral("cmdCancel"));
    EXPECT_EQ(w.mode(), frmStaff::Mode::Browse);
    EXPECT_EQ(shownName(), QStringLiteral("Asha Rao"));
    EXPECT_EQ(edit(QStringLiteral("txtEmpCode"))->text(), QString());
    EXPECT_EQ(column(id, QStringLiteral("Name")).toString(), QStringLiteral("Asha Rao"));
    EXPECT_EQ(column(id, QStringLiteral("ECD")).toString(), QString());

    // Cancel in New discards the new row's input too; nothing is added.
    click(QStringLiteral("cmdNew"));
    edit(QStringLiteral("txtName"))->setText(QStringLiteral("Nobody"));
    click(QStringLiteral("cmdCancel"));
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(shownName(), QStringLiteral("Asha Rao"));
}

// An empty user id and one made of spaces are both refused. The message appears, the mode stays
// New and no row is written. Cancel after each try leaves New, so the next pass can press New
// again.
TEST_F(StaffRegisterTest, NewWithoutUserIdIsRefused) {
    frmStaff& w = open();
    for (const QString& uid : {QString(), QStringLiteral("   ")}) {
        typeNewRow(QStringLiteral("Asha"), uid);
        click(QStringLiteral("cmdOK"));
        EXPECT_EQ(prompts_.last().text, QStringLiteral("Specify User ID to this staff before saving"));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Save"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
        EXPECT_EQ(w.mode(), frmStaff::Mode::New);
        EXPECT_EQ(rowCount(), 0);
        click(QStringLiteral("cmdCancel"));
    }
}

// Rows are inserted out of order and shown by name as Asha, Bala, Chandra. Each case resets the
// table, moves to one row and deletes it. A No answer keeps all three rows. Yes removes the row
// and then shows the new first row if the first was deleted, otherwise the row before it. For
// moves 1, Bala is deleted and Asha is shown.
TEST_F(StaffRegisterTest, DeleteAsksAndShowsTheRowBefore) {
    struct Case {
        int moves;  // presses of ">" before the delete
        const char* shownAfter;
        std::vector<const char*> left;
    } cases[] = {
        {0, "Bala", {"Bala", "Chandra"}},  // the first: the new first
        {1, "Asha", {"Asha", "Chandra"}},  // a middle one: the one before
        {2, "Bala", {"Asha", "Bala"}},     // the last: the one before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        db().exec(QStringLiteral("DELETE FROM mastar"));
        for (const char* name : {"Chandra", "Asha", "Bala"}) addRow(QString::fromLatin1(name), QString::fromLatin1(name));
        frmStaff& w = open();
        for (int i = 0; i < c.moves; ++i) click(QStringLiteral("cmdMove_2"));
        const QString name = shownName();

        prompts_.setNextAnswer(ui::Answer::No);
        click(QStringLiteral("cmdDelete"));
        EXPECT_EQ(prompts_.last().text,
                  QStringLiteral("The current record will be deleted permanently\r\nAre you sure to delete"));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Delete ") + name);
        EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
        EXPECT_EQ(rowCount(), 3);

        prompts_.setNextAnswer(ui::Answer::Yes);
        click(QStringLiteral("cmdDelete"));
        EXPECT_EQ(rowCount(), 2);
        EXPECT_EQ(shownName(), QString::fromLatin1(c.shownAfter));
        QStringList left;
        for (const staff::StaffRow& r : w.staffList().rows()) left << r.name;
        QStringList expected;
        for (const char* n : c.left) expected << QString::fromLatin1(n);
        EXPECT_EQ(left, expected);
    }
}

// Deleting the last remaining row returns the buttons to their empty-register state.
TEST_F(StaffRegisterTest, DeleteOfTheOnlyRow) {
    addRow(QStringLiteral("Asha"), QStringLiteral("asha"));
    open();
    prompts_.setNextAnswer(ui::Answer::Yes);
    click(QStringLiteral("cmdDelete"));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(button(QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("cmdNew"))->isEnabled());
}

// Buttons 0 to 3 act as first, previous, next and last over the rows in name order. Previous at
// the first row and next at the last leave the row unchanged. The window opens on Asha, so the
// opening press of previous stays there.
TEST_F(StaffRegisterTest, NavigationStopsAtBothEnds) {
    for (const char* name : {"Chandra", "Asha", "Bala"}) addRow(QString::fromLatin1(name), QString::fromLatin1(name));
    open();
    const struct {
        int button;
        const char* shown;
    } steps[] = {
        {1, "Asha"}, {0, "Asha"}, {2, "Bala"}, {2, "Chandra"}, {2, "Chandra"},
        {3, "Chandra"}, {1, "Bala"}, {0, "Asha"}, {3, "Chandra"}, {1, "Bala"}, {1, "Asha"}, {1, "Asha"},
    };
    for (const auto& s : steps) {
        click(QStringLiteral("cmdMove_%1").arg(s.button));
        EXPECT_EQ(shownName(), QString::fromLatin1(s.shown)) << "after button " << s.button;
    }
}

// A saved new row is appended at index 2, after the two loaded rows, rather than sorted in.
// Previous from it gives Dev, and last returns to it. Only reopening the window puts it first by
// name.
TEST_F(StaffRegisterTest, SavedNewRowStaysAfterTheLoadedRows) {
    for (const char* name : {"Bala", "Dev"}) addRow(QString::fromLatin1(name), QString::fromLatin1(name));
    frmStaff& w = open();
    typeNewRow(QStringLiteral("Asha"), QStringLiteral("asha"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(w.staffList().position(), 2);
    EXPECT_EQ(shownName(), QStringLiteral("Asha"));
    click(QStringLiteral("cmdMove_1"));
    EXPECT_EQ(shownName(), QStringLiteral("Dev"));
    click(QStringLiteral("cmdMove_3"));
    EXPECT_EQ(shownName(), QStringLiteral("Asha"));
    // Opened again, the rows are read in name order.
    open();
    EXPECT_EQ(shownName(), QStringLiteral("Asha"));
}

// E-mail and the first appointment picker are not stored per row, so values set while editing Asha
// are still on the form after moving to Bala and back. New empties the e-mail box but keeps the
// picker's date.
TEST_F(StaffRegisterTest, EmailAndFirstAppointmentPickerAreNeverSaved) {
    addRow(QStringLiteral("Asha"), QStringLiteral("asha"));
    addRow(QStringLiteral("Bala"), QStringLiteral("bala"));
    frmStaff& w = open();
    click(QStringLiteral("cmdEdit"));
    edit(QStringLiteral("txtEmail"))->setText(QStringLiteral("asha@example.org"));
    picker(QStringLiteral("DTPicker1"))->setDate(QDate(2001, 7, 1));
    click(QStringLiteral("cmdOK"));
    click(QStringLiteral("cmdMove_2"));
    click(QStringLiteral("cmdMove_1"));
    EXPECT_EQ(shownName(), QStringLiteral("Asha"));
    EXPECT_EQ(edit(QStringLiteral("txtEmail"))->text(), QStringLiteral("asha@example.org"));
    EXPECT_EQ(picker(QStringLiteral("DTPicker1"))->text(), QStringLiteral("01-Jul-2001"));
    // New clears the e-mail box and keeps the picker.
    click(QStringLiteral("cmdNew"));
    EXPECT_EQ(edit(QStringLiteral("txtEmail"))->text(), QString());
    EXPECT_EQ(picker(QStringLiteral("DTPicker1"))->text(), QStringLiteral("01-Jul-2001"));
    EXPECT_EQ(w.mode(), frmStaff::Mode::New);
}

// Asha has complete values. Her designation is matched ignoring case, and her birth date is read
// without its time part. The other rows carry nulls, empty text, a designation not in the list, an
// unreadable date, a 1930 birth date, and Sex values 2 and "1". Each of them shows empty boxes,
// and only Dev's Sex, stored as the text "1", checks optSex_0.
TEST_F(StaffRegisterTest, MissingValuesShowNothingAndAreNotCopied) {
    db().exec(QStringLiteral("DELETE FROM desgn"));
    db().exec(QStringLiteral("INSERT INTO desgn (ID, Designation) VALUES (1, 'Lecturer')"));
    db().exec(QStringLiteral("INSERT INTO mastar (Name, UID, DESN, QUALI, DOA, dob, Sex) "
                             "VALUES ('Asha', 'asha', 'lecturer', 'PUC', '2001-07-01', '1970-01-02 00:00:00', 1)"));
    struct Row {
        const char* name;
        QVariant desn, quali, doa, dob, sex;
        bool male;
    } rows[] = {
        {"Bala", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false},
        {"Chandra", QStringLiteral("Driver"), QString(), QStringLiteral("not a date"), QStringLiteral("1930-05-05"), 2, false},
        {"Dev", QString(), QVariant(), QVariant(), QVariant(), QStringLiteral("1"), true},
    };
    for (const Row& r : rows)
        db().exec(QStringLiteral("INSERT INTO mastar (Name, DESN, QUALI, DOA, dob, Sex) VALUES (?,?,?,?,?,?)"),
                  {QString::fromLatin1(r.name), r.desn, r.quali, r.doa, r.dob, r.sex});
    open();
    auto* desgn = child<QComboBox>(QStringLiteral("lstDesgn"));
    auto* quali = child<QComboBox>(QStringLiteral("lstQualification"));
    EXPECT_EQ(desgn->currentText(), QStringLiteral("Lecturer"));  // letter case ignored
    EXPECT_EQ(quali->currentText(), QStringLiteral("PUC"));
    EXPECT_EQ(picker(QStringLiteral("dtpDOA"))->text(), QStringLiteral("01-Jul-2001"));
    EXPECT_EQ(picker(QStringLiteral("dtpDOB"))->text(), QStringLiteral("02-Jan-1970"));
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("optSex_0"))->isChecked());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        click(QStringLiteral("cmdMove_2"));
        EXPECT_EQ(shownName(), QString::fromLatin1(r.name));
        EXPECT_EQ(desgn->currentIndex(), -1);
        EXPECT_EQ(quali->currentText(), QString());
        EXPECT_EQ(picker(QStringLiteral("dtpDOA"))->text().trimmed(), QString());
        EXPECT_EQ(picker(QStringLiteral("dtpDOB"))->text().trimmed(), QString());
        EXPECT_EQ(child<QRadioButton>(QStringLiteral("optSex_0"))->isChecked(), r.male);
    }
    // A save of such a row keeps the dates and the designation it has (not in the list) and writes
    // no designation of another row.
    click(QStringLiteral("cmdMove_1"));  // Chandra, with a birth date before the first the picker takes
    click(QStringLiteral("cmdEdit"));
    // Edit then OK on Chandra without changes writes back the raw date texts and Driver, while
    // Sex, stored as 2, is written as 0.
    click(QStringLiteral("cmdOK"));
    const qint64 chandra = db().scalar(QStringLiteral("SELECT ID FROM mastar WHERE Name='Chandra'")).toLongLong();
    EXPECT_EQ(column(chandra, QStringLiteral("dob")).toString(), QStringLiteral("1930-05-05"));
    EXPECT_EQ(column(chandra, QStringLiteral("DOA")).toString(), QStringLiteral("not a date"));
    EXPECT_EQ(column(chandra, QStringLiteral("DESN")).toString(), QStringLiteral("Driver"));
    EXPECT_EQ(column(chandra, QStringLiteral("Sex")).toLongLong(), 0);
    // One the user picks takes its place.
    click(QStringLiteral("cmdEdit"));
    // Picking index 0 replaces the kept designation with Lecturer.
    desgn->setCurrentIndex(0);
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(column(chandra, QStringLiteral("DESN")).toString(), QStringLiteral("Lecturer"));
}

// Each step chooses a tab, focuses one box and presses Return, and the focus must land on the
// named box. The window has to be active so that focus changes reach QApplication::focusWidget.
// The last step jumps from the third tab back to the first, which the final check confirms.
TEST_F(StaffRegisterTest, EnterMovesTheFocusAsTheTableSays) {
    addRow(QStringLiteral("Asha"), QStringLiteral("asha"));
    frmStaff& w = open();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    click(QStringLiteral("cmdEdit"));
    auto* tab = child<QTabWidget>(QStringLiteral("ctrTab"));
    const struct {
        const char* from;
        int tab;
        const char* to;
    } steps[] = {
        {"txtName", 0, "txtHesaru"},   {"optSex_1", 0, "txtEmpCode"}, {"txtEmpCode", 0, "dtpDOB"},
        {"lstDesgn", 0, "lstQualification"}, {"txtPhone", 1, "txtCorr"}, {"txtPhone1", 1, "txtEmail"},
        {"txtHesaru", 2, "optSex_0"},  // from any tab back to Personal Information
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        tab->setCurrentIndex(s.tab);
        auto* from = child<QWidget>(QString::fromLatin1(s.from));
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(s.to));
    }
    EXPECT_EQ(tab->currentIndex(), 0);
}

// Renaming the table makes the insert fail. A warning appears, the window stays in New and the
// list keeps its one row. Once the table is renamed back, the same click saves with the typed
// input still in place. Opened while the table is missing, the window shows exactly one message
// and the empty-register buttons.
TEST_F(StaffRegisterTest, DatabaseFailuresAreReportedAndTheWindowStaysUsable) {
    addRow(QStringLiteral("Asha"), QStringLiteral("asha"));
    frmStaff& w = open();
    typeNewRow(QStringLiteral("Bala"), QStringLiteral("bala"));
    db().exec(QStringLiteral("ALTER TABLE mastar RENAME TO mastar_away"));
    click(QStringLiteral("cmdOK"));
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The staff record could not be saved.")));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(w.mode(), frmStaff::Mode::New);
    EXPECT_EQ(w.staffList().size(), 1);

    // Once the table is back, the same save goes through.
    db().exec(QStringLiteral("ALTER TABLE mastar_away RENAME TO mastar"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(w.mode(), frmStaff::Mode::Browse);
    EXPECT_EQ(rowCount(), 2);

    // A register that cannot be read opens empty with a message.
    db().exec(QStringLiteral("ALTER TABLE mastar RENAME TO mastar_away"));
    prompts_.clear();
    open();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The staff register could not be read.")));
    EXPECT_FALSE(button(QStringLiteral("cmdEdit"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("cmdNew"))->isEnabled());
}

// The window must be exposed so that its widgets have real sizes. When the helper's list is not
// empty, it is printed one entry per line.
TEST_F(StaffRegisterTest, ShowsItsCaptionsAndEntriesWhole) {
    addRow(QStringLiteral("Asha Rao"), QStringLiteral("asha"), 2, QStringLiteral("secret"));
    frmStaff& w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QStringList cuts = testing_support::CutTextsOnEveryTab(&w);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

}  // namespace
