// Saving a student: the two checks with their message, tab and focus; every kind of rule of the
// written columns on a new and on an existing row; the register with and without Transfer; the
// key; saving again; and a database failure that leaves nothing behind.

#include "AdmissionFixture.h"

#include "admission/StudentRecord.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using admission_test::AdmissionFixture;

// Adds helpers for the saving tests. They read stored columns straight from the database, fill the
// open window's widgets by object name and open a window in new mode, all on top of
// AdmissionFixture's database, register and prompt recorder.
class StudentSaveTest : public AdmissionFixture {
protected:
    // The column name is formatted into the SQL text and the ID is bound as a parameter, so one
    // helper serves every column checked below; a null result means the column holds NULL.
    QVariant stored(qint32 id, const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Students WHERE ID=?").arg(QString::fromLatin1(column)), {id});
    }
    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt(); }
    // Fills a line edit when one has this object name; otherwise the name is taken as a combo box,
    // so one call covers text boxes and lists alike.
    void type(const char* name, const QString& text) {
        if (auto* box = window_->findChild<QLineEdit*>(QString::fromLatin1(name))) {
            box->setText(text);
            return;
        }
        auto* list = child<QComboBox>(QString::fromLatin1(name));
        // findText returns -1 when no item matches exactly, which leaves the list with nothing
        // selected.
        list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // An editable list also gets the edit text, so a value that is not an item, such as "Jain
        // ", still reaches the save as typed.
        if (list->isEditable()) list->setEditText(text);
    }
    // Index -1 leaves nothing chosen. The tables below show what the save makes of that: -1 for
    // mLiving, RS and feecode, and the stored value kept for lstLang2.
    void choose(const char* name, int index) { child<QComboBox>(QString::fromLatin1(name))->setCurrentIndex(index); }
    // A window on one stored student (or none), in new mode with a valid name and birth date.
    frmStudents& newEntry() {
        // A name and a birth date in a past year are filled in, so both checks pass unless a test
        // undoes one of them.
        openRegister();
        frmStudents& w = openWindow();
        click(QStringLiteral("cmdNew"));
        w.txtEName->setText(QStringLiteral("New Student"));
        w.dtpDOB->setValue(QDate(2000, 5, 17));
        return w;
    }
    // Taken as the row that the latest save of a new student wrote.
    qint32 lastId() { return db().scalar(QStringLiteral("SELECT MAX(ID) FROM Students")).toInt(); }
};

// Tests the pure check with today fixed, so the cases do not depend on the clock. The name is
// checked first; a birth date in today's year is refused; a missing one is refused only for a new
// entry.
TEST(StudentChecks, NameFirstThenTheDateOfBirth) {
    // With today in 2026, 2025-12-31 and 2027-03-01 both pass; only dates in 2026 are refused.
    const QDate today(2026, 12, 12);
    const struct {
        const char* name;
        std::optional<QDate> dob;
        bool newEntry;
        const char* refused;  // nullptr: accepted
    } cases[] = {
        {"   ", QDate(2026, 1, 1), true, "Student Name"},  // both wrong: only the name
        {"", QDate(2000, 1, 1), false, "Student Name"},
        {"Asha", QDate(2026, 12, 12), false, "Date of Birth"},
        {"Asha", QDate(2026, 1, 1), true, "Date of Birth"},
        {"Asha", std::nullopt, true, "Date of Birth"},  // a new student gets a date of birth
        {"Asha", std::nullopt, false, nullptr},         // a stored one keeps whatever it had
        {"Asha", QDate(2027, 3, 1), true, nullptr},     // a later year passes
        {"Asha", QDate(2025, 12, 31), true, nullptr},
    };
    for (const auto& c : cases) {
        admission::StudentForm form;
        form.name = QString::fromLatin1(c.name);
        form.dob = c.dob;
        // An empty result means accepted; otherwise its label names the refused field.
        const auto refusal = admission::CheckStudentForm(form, c.newEntry, today);
        if (!c.refused) {
            EXPECT_FALSE(refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->label, QString::fromLatin1(c.refused));
    }
}

TEST_F(StudentSaveTest, ARefusalShowsItsMessageOnItsTabAndFieldAndWritesNothing) {
    addNamed(QStringLiteral("Asha"));
    frmStudents& w = newEntry();
    // The window must be active for focusWidget to report where the refusal put the focus.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Starting on tab 4 shows which tab each refusal chooses: the name refusal keeps tab 4, and
    // the date refusal below moves to tab 0 and focuses dtpDOB.
    w.tabInfo->setCurrentIndex(4);

    w.txtEName->setText(QStringLiteral("  "));
    w.dtpDOB->setValue(QDate::currentDate());
    // Name and date are both wrong here, yet only the name message appears.
    EXPECT_FALSE(w.SaveStudentRecord());
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Enter Student Name properly"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Incomplete Entry"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::Ok);
    EXPECT_EQ(QApplication::focusWidget(), w.txtEName);
    EXPECT_EQ(w.tabInfo->currentIndex(), 4);

    // A new student without a date of birth is refused like one born this year.
    w.txtEName->setText(QStringLiteral("Bala"));
    w.dtpDOB->setValue(std::nullopt);
    EXPECT_FALSE(w.SaveStudentRecord());
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Enter Date of Birth properly"));
    EXPECT_EQ(w.tabInfo->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.dtpDOB);
    // One message per refused save and nothing else. The store still holds only the row from
    // addNamed, and the window stays in new mode 2.
    EXPECT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(w.mode(), 2);
}

TEST_F(StudentSaveTest, ANewRowTakesEachColumnByItsRule) {
    frmStudents& w = newEntry();
    type("txtEName", QStringLiteral("  ram kumar "));
    // Kannada text is stored trimmed but never upper-cased.
    const QString kannada = QString::fromLatin1("\xE0\x61 k\xAB");
    type("txtKName", u' ' + kannada + u' ');
    type("txtTande", kannada + u' ');
    type("txtTayi", kannada);
    choose("lstHandicap", 1);
    w.optSex[1]->setChecked(true);
    type("txtBirthPlace", QStringLiteral(" Belur "));
    // Trimmed, then cut to 50: 61 characters become 50 't'. pDist below is cut without trimming,
    // so " " plus 55 'p' keeps its space and 49 'p'.
    type("lstTaluk", QStringLiteral(" ") + QString(60, u't'));
    type("lstReligion", QStringLiteral("Jain "));
    type("lstMotherTounge", QString(25, u'm'));
    // Only the leading digits count, and none gives 0: "160cm" stores 160, "heavy" 0, "3 kids" 3,
    // "456abc" 456.
    type("txtHeight", QStringLiteral("160cm"));
    type("txtWeight", QStringLiteral("heavy"));
    // BloodGroup and pPin are stored untrimmed, while cPin and pEmail are trimmed.
    type("txtBlood", QStringLiteral(" b+ "));
    type("txtPPin", QStringLiteral(" 573201 "));
    type("txtCPin", QStringLiteral(" 573202 "));
    type("lstPDistrict", QStringLiteral(" ") + QString(55, u'p'));
    type("lstCDistrict", QString(30, u'c'));
    type("txtPEmail", QStringLiteral(" a@b "));
    type("txtFather", QStringLiteral(" k. r. ramesh "));
    type("txtMother", QStringLiteral("sita"));
    choose("optfLiving", 1);
    choose("optMLiving", -1);
    type("txtFJob", QStringLiteral(" ") + QString(60, u'j'));
    type("txtnDependents", QStringLiteral("3 kids"));
    // Index 5 goes to SSis, and BSis stays 0.
    choose("lstBrothers_2", 5);
    // CLS is this index plus one (2 gives 3); with nothing chosen the existing-row test stores 0.
    choose("txtPrevClass", 2);
    // ClassStudied joins this text, ", " and the txtPrevClass choice: "SSLC, ICSE" here, and "PUC,
    // " when nothing is chosen.
    type("txtClsStudied", QStringLiteral("SSLC"));
    w.chkEligible2Promote->setChecked(false);
    // Cut to the column's length: 20 nines become 15, and the admission number below is trimmed
    // and cut from 30 to 25.
    type("txtTCNumber", QString(20, u'9'));
    type("txtCrafts", QString(60, u'x'));
    type("txtAdmitNo", QStringLiteral("  ") + QString(30, u'7'));
    w.dtpDateAdmit->setValue(QDate(2012, 6, 1));
    w.dtpTCDate->setValue(std::nullopt);
    w.optClass[1]->setChecked(true);
    choose("lstMediumAdmitted", 1);
    w.optAdmType[0]->setChecked(true);
    choose("lstScheme", 3);  // 21222324, Science
    choose("lstLang1", 0);   // ID 1
    choose("lstLang2", 2);   // ID 3
    // An empty SSLC year and a maximum of "0" store NULL instead of "" or 0.
    type("txtSSLCYr", QString());
    type("txtMarks", QStringLiteral("456abc"));
    type("txtMaxMarks", QStringLiteral("0"));
    choose("lstRes", -1);
    choose("lstFeeCode", -1);
    // optSession[1] stores sess 2, and chkMan stores quota "M".
    w.optSession[1]->setChecked(true);
    w.chkMan->setChecked(true);
    type("lstExtra", QStringLiteral(" NSS "));
    ASSERT_TRUE(w.SaveStudentRecord());
    const qint32 id = lastId();

    // A null expected value means the column must be NULL, because it was not written.
    const struct {
        const char* column;
        QVariant value;  // a null value: the column was not written
    } expected[] = {
        {"Name", "RAM KUMAR"},
        {"Hesaru", kannada},
        {"Tande", kannada},
        {"Taayi", kannada},
        {"PH", "Blind"},
        {"Sex", 0},
        {"DOB", "2000-05-17"},
        {"BirthPlace", "Belur"},
        {"Taluk", QString(50, u't')},
        {"Religion", "Jain"},
        {"MotherTounge", QString(20, u'm')},
        {"Height", 160},
        {"Weight", 0},
        {"BloodGroup", " b+ "},
        {"pPin", " 573201 "},
        {"cPin", "573202"},
        {"pDist", QStringLiteral(" ") + QString(49, u'p')},
        {"cDist", QString(25, u'c')},
        {"pEmail", "a@b"},
        {"fName", "K. R. RAMESH"},
        {"mName", "SITA"},
        {"fLiving", 1},
        {"mLiving", -1},
        {"fOccup", QString(50, u'j')},
        {"dependents", 3},
        {"SSis", 5},
        {"BSis", 0},
        {"CLS", 3},
        {"ClassStudied", "SSLC, ICSE"},
        {"QualifiedForPromotion", 0},
        {"TCNumber", QString(15, u'9')},
        {"TCDate", QVariant()},
        {"Crafts", QString(50, u'x')},
        {"AdmitNo", QString(25, u'7')},
        {"AdmitDate", "2012-06-01"},
        {"AdmitClass", "2"},
        {"CMOI", "English"},
        {"confirm", 1},
        {"Core", 3},
        {"Comb", "21222324"},
        {"Lang", "0103"},
        {"SSLCYr", QVariant()},
        {"MO", 456},
        {"MM", QVariant()},
        {"RS", -1},
        {"feecode", -1},
        {"sess", 2},
        {"quota", "M"},
        {"Extra", "NSS"},
        {"ext", 0},
        {"sid", id},
        {"RegNo", QVariant()},
    };
    for (const auto& e : expected) {
        const QVariant v = stored(id, e.column);
        EXPECT_EQ(v.isNull(), e.value.isNull()) << e.column;
        // Comparing the text makes stored integers and strings match their expected form alike.
        EXPECT_EQ(v.toString(), e.value.toString()) << e.column;
    }
    // The window is on the stored row, in edit mode.
    EXPECT_EQ(w.mode(), 3);
    EXPECT_EQ(w.shownId(), id);
    EXPECT_TRUE(w.cmdEdit->isEnabled());
    // The recordset has moved onto the new row and holds just it.
    EXPECT_EQ(w.students().currentId(), id);
    EXPECT_EQ(w.students().count(), 1);
}

TEST_F(StudentSaveTest, AnExistingRowKeepsTheColumnsWrittenOnlyWhenGiven) {
    const qint32 id = addStudent({{"Name", "Asha"}, {"AdmitDate", "2012-06-01"}, {"SSLCYr", "2012 March"},
                                  {"MO", 500}, {"MM", 625}, {"Core", 3}, {"Comb", "21222324"}, {"Lang", "0103"},
                                  {"DOB", "2000-01-02"}, {"TCDate", "2012-04-01"}, {"RegNo", "R1"},
                                  {"AdmStatus", "kept"}});
    // A sid of 0 lets the test see the key being assigned at this save.
    db().exec(QStringLiteral("UPDATE Students SET sid=0 WHERE ID=?"), {id});
    openRegister();
    frmStudents& w = openWindow();
    click(QStringLiteral("cmdEdit"));
    type("txtSSLCYr", QString());
    type("txtMarks", QString());
    type("txtMaxMarks", QStringLiteral("0"));
    // Clearing the scheme empties Comb, but Core keeps 3; clearing a language keeps Lang "0103".
    choose("lstScheme", -1);
    choose("lstLang2", -1);
    choose("txtPrevClass", -1);
    type("txtClsStudied", QStringLiteral("PUC"));
    w.dtpDOB->setValue(std::nullopt);
    w.dtpTCDate->setValue(std::nullopt);
    ASSERT_TRUE(w.SaveStudentRecord());
    const struct {
        const char* column;
        const char* value;
    } expected[] = {{"SSLCYr", "2012 March"}, {"MO", "500"},   {"MM", "625"},       {"Core", "3"},
                    {"Comb", ""},            {"Lang", "0103"}, {"DOB", "2000-01-02"}, {"TCDate", "2012-04-01"},
                    {"RegNo", "R1"},         {"AdmStatus", "kept"}, {"CLS", "0"},      {"ClassStudied", "PUC, "}};
    // The cleared year, marks, dates and language keep their stored values, as do RegNo and
    // AdmStatus, which the form did not touch.
    for (const auto& e : expected) EXPECT_EQ(stored(id, e.column).toString(), QString::fromLatin1(e.value)) << e.column;
    // A row whose sid is 0 gets its ID at its next save.
    EXPECT_EQ(stored(id, "sid").toInt(), id);
    EXPECT_EQ(rows(), 1);
}

// The stored ext is the row's own ext, or gExt for a new student, flipped when Transfer is ticked:
// stored 1 under gExt 0 with Transfer gives 0.
TEST_F(StudentSaveTest, TheRegisterWithAndWithoutTransfer) {
    const struct {
        int gExt;
        int storedExt;  // -1: a new student
        bool transfer;
        int expected;
    } cases[] = {
        {0, -1, false, 0}, {1, -1, false, 1}, {0, -1, true, 1}, {1, -1, true, 0},
        {0, 0, false, 0},  {0, 0, true, 1},   {1, 1, true, 0},  {1, 1, false, 1},
        // A row of the other register, opened while the last menu chose this one, stays where it is.
        {0, 1, false, 1},  {1, 0, false, 0},  {0, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gExt << ' ' << c.storedExt << ' ' << c.transfer);
        db().exec(QStringLiteral("DELETE FROM Students"));
        delete window_.data();
        // gExt is held as a float, so the integer case value is cast.
        app_.gExt = static_cast<float>(c.gExt);
        qint32 id = 0;
        if (c.storedExt >= 0) {
            id = addStudent({{"Name", "Asha"}, {"ext", c.storedExt}, {"AdmitDate", "2012-06-01"}});
            // Reopened over the whole table, so the set holds the row whatever its ext.
            app_.gRsStudent.close();
            app_.gRsStudent.open(db(), QStringLiteral("SELECT * FROM Students"));
            frmStudents& w = openWindow();
            click(QStringLiteral("cmdEdit"));
            w.chkTransfer->setChecked(c.transfer);
            ASSERT_TRUE(w.SaveStudentRecord());
        } else {
            frmStudents& w = newEntry();
            w.chkTransfer->setChecked(c.transfer);
            ASSERT_TRUE(w.SaveStudentRecord());
            id = lastId();
        }
        EXPECT_EQ(stored(id, "ext").toInt(), c.expected);
    }
}

TEST_F(StudentSaveTest, SavingAgainUpdatesTheSameRowAndKeepsItsKey) {
    const qint32 other = addStudent({{"Name", "Keyed"}, {"AdmitDate", "2012-06-01"}});
    // Gives the other row a key of its own, 77, which must survive a later save of that row.
    db().exec(QStringLiteral("UPDATE Students SET sid=77 WHERE ID=?"), {other});
    frmStudents& w = newEntry();
    ASSERT_TRUE(w.SaveStudentRecord());
    const qint32 id = lastId();
    EXPECT_NE(id, other);
    // The first save sets a new row's sid to its own ID.
    EXPECT_EQ(stored(id, "sid").toInt(), id);
    // The picture menu saves first; OK then stores the same row again.
    w.txtEName->setText(QStringLiteral("changed"));
    // A second save updates the same row instead of inserting, so the count stays at 2.
    ASSERT_TRUE(w.SaveStudentRecord());
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(stored(id, "Name").toString(), QStringLiteral("CHANGED"));
    EXPECT_EQ(stored(id, "sid").toInt(), id);
    // In an entry mode cmdNew steps to the next tab; five clicks reach the last one, where OK
    // saves again and returns to browse mode 1.
    click(QStringLiteral("cmdNew"));  // Next, up to the last tab
    for (int i = 0; i < 4; ++i) click(QStringLiteral("cmdNew"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(w.mode(), 1);
    // A stored row with its own key keeps it.
    w.GotoStudent(0);
    click(QStringLiteral("cmdEdit"));
    ASSERT_TRUE(w.SaveStudentRecord());
    EXPECT_EQ(stored(other, "sid").toInt(), 77);
}

// Each value loaded into the form and saved unchanged must come back unchanged, e.g. RS 3, feecode
// 2, Lang "0103", Comb "11121314".
TEST_F(StudentSaveTest, ARecordSavedUnchangedKeepsWhatItShowed) {
    const qint32 id = addStudent({{"Name", "ASHA"}, {"fLiving", 1}, {"mLiving", 0}, {"Sex", 0}, {"confirm", 1},
                                  {"RS", 3}, {"feecode", 2}, {"CLS", 2}, {"SBro", 4}, {"AdmitDate", "2012-06-01"},
                                  {"DOB", "2001-02-03"}, {"Lang", "0103"}, {"Comb", "11121314"}, {"Core", 1},
                                  {"PH", "Ortho"}, {"Category", "SC"}, {"quota", "M"}, {"Sess", 1}, {"ext", 0}});
    openRegister();
    openWindow();
    click(QStringLiteral("cmdEdit"));
    click(QStringLiteral("cmdOK"));
    const struct {
        const char* column;
        const char* value;
    } expected[] = {{"Name", "ASHA"},  {"fLiving", "1"},      {"mLiving", "0"},    {"Sex", "0"},
                    {"confirm", "1"},  {"RS", "3"},           {"feecode", "2"},    {"CLS", "2"},
                    {"SBro", "4"},     {"DOB", "2001-02-03"}, {"Lang", "0103"},    {"Comb", "11121314"},
                    {"Core", "1"},     {"PH", "Ortho"},       {"Category", "SC"},  {"quota", "M"},
                    {"Sess", "1"},     {"ext", "0"},          {"AdmitDate", "2012-06-01"}};
    for (const auto& e : expected) EXPECT_EQ(stored(id, e.column).toString(), QString::fromLatin1(e.value)) << e.column;
}

TEST_F(StudentSaveTest, ADatabaseFailureLeavesNoRowAndKeepsTheEntryOpen) {
    addNamed(QStringLiteral("Asha"));
    frmStudents& w = newEntry();
    // The save writes the row before it sets sid, so this trigger makes the save fail after the
    // row is already written.
    db().execScript(QStringLiteral(
        "CREATE TRIGGER refuse_key BEFORE UPDATE OF sid ON Students BEGIN SELECT RAISE(ABORT, 'no key today'); END;"));
    // With the click inside newEntry this makes five, the same walk to the last tab as in the test
    // above.
    for (int i = 0; i < 4; ++i) click(QStringLiteral("cmdNew"));
    click(QStringLiteral("cmdOK"));
    // The written row is rolled back with the failed key update: only the addNamed row remains.
    EXPECT_EQ(rows(), 1);  // the row written before the key is gone with it
    EXPECT_EQ(w.mode(), 2);
    // The entry stays open in new mode with its Cancel button, and the browsed set is unchanged.
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("&Cancel"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The student record could not be saved.")));
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("no key today")));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(w.students().count(), 1);

    // Without the trigger, the same entry saves normally: a second row whose sid equals its ID,
    // and browse mode 1.
    db().execScript(QStringLiteral("DROP TRIGGER refuse_key;"));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(w.mode(), 1);
    const qint32 id = lastId();
    EXPECT_EQ(stored(id, "sid").toInt(), id);
}

}  // namespace
