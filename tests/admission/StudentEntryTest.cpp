// Entering a student from the keyboard: the Enter chain, the drop-downs on the Down arrow, the
// letter case of the boxes left, the guardian frame, districts and taluks, the marks
// percentage, parents' names, the date of birth in words, the address copy and Kannada typing.

#include "AdmissionFixture.h"
#include "KeyboardTyping.h"

#include "admission/EntryAids.h"
#include "common/NumberWords.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/ui/DateBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

using admission_test::AdmissionFixture;

// Keyboard tests need real focus. Keys go to QApplication::focusWidget, so every step follows the
// focus the form itself moves.
class StudentEntryTest : public AdmissionFixture {
protected:
    // Activates the window and waits until it is active. Without this, setFocus and key clicks
    // would not move the application's focus.
    frmStudents& activeWindow() {
        frmStudents& w = openWindow();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    QWidget* focused() { return QApplication::focusWidget(); }
    // An empty name when nothing has the focus, so comparisons still work.
    QString focusedName() { return focused() ? focused()->objectName() : QString(); }
    // Keys into the control that has the focus.
    void keys(const QString& text) { QTest::keyClicks(focused(), text); }
    void key(Qt::Key k) { QTest::keyClick(focused(), k); }
    // Giving the focus first to `from` and then to `to` sends `from` a focus-out. That focus-out
    // runs the leave handlers whose case changes and recalculations the tests check.
    void leave(QWidget* from, QWidget* to) {
        from->setFocus();
        to->setFocus();
    }
    // Tab until the focus reaches the control (a date box takes a Tab per part of the date, an
    // option pair one more); at most a few presses.
    void tabTo(const QString& name) {
        // Stops as soon as the focus reaches the name, or after five presses. A control that is
        // never reached is caught by the caller's focus assertion.
        for (int i = 0; i < 5 && focusedName() != name; ++i) key(Qt::Key_Tab);
    }
};

// Worked cases: 457/600 = 76.1666… shows "76.17", while 456/600 = 76 exactly shows "76" with no
// decimals. 1/32 = 3.125 gives "3.12" and 3/32 = 9.375 gives "9.38", both rounded to the even
// neighbour. "456abc" keeps its leading "456". An empty marks box shows "0", and an empty or zero
// maximum gives no percentage.
TEST(MarksPercentage, LeadingNumbersAndTheRoundedPercentage) {
    const struct {
        const char *marks, *max, *marksShown, *maxShown, *percentage;
    } cases[] = {
        {"456", "600", "456", "600", "76"},      {"457", "600", "457", "600", "76.17"},
        {"1", "3", "1", "3", "33.33"},           {"2", "3", "2", "3", "66.67"},
        {"1", "32", "1", "32", "3.12"},          {"3", "32", "3", "32", "9.38"},  // halves to the even neighbour
        {"456abc", "600", "456", "600", "76"},   {"456.5", "600", "456.5", "600", "76.08"},
        {"", "600", "0", "600", ""},             {"456", "", "456", "0", ""},
        {"456", "0", "456", "0", ""},            {"-10", "100", "-10", "100", "-10"},
    };
    for (const auto& c : cases) {
        // MarksShown carries the normalised marks, the normalised maximum and the percentage text.
        // All three are checked for each case.
        const admission::MarksShown shown = admission::MarksPercentage(QString::fromLatin1(c.marks), QString::fromLatin1(c.max));
        EXPECT_EQ(shown.marks, QString::fromLatin1(c.marksShown)) << c.marks << " " << c.max;
        EXPECT_EQ(shown.maxMarks, QString::fromLatin1(c.maxShown)) << c.marks << " " << c.max;
        EXPECT_EQ(shown.percentage, QString::fromLatin1(c.percentage)) << c.marks << " " << c.max;
    }
}

TEST_F(StudentEntryTest, AWholeRecordEnteredFromTheKeyboard) {
    // An existing admission number 0004/2012-13, so the number proposed for the new student is
    // expected to be 0005/2012-13.
    addStudent({{"Name", "OLD"}, {"AdmitNo", "0004/2012-13"}, {"AdmitDate", "2012-06-01"}, {"ext", 0}});
    openRegister();
    frmStudents& w = activeWindow();
    click(QStringLiteral("cmdNew"));
    // Set directly, before the Enter chain begins.
    w.dtpDateAdmit->setValue(QDate(2012, 6, 10));
    w.txtEName->setFocus();
    // Each step types text, presses a key and names the control and tab page that must then have
    // the focus. Return follows the form's own Enter chain. Tab uses Qt's focus order through
    // tabTo, which allows several presses.
    const struct {
        const char* typed;
        Qt::Key key;
        const char* next;
        int tab;
    } steps[] = {
        {"k.  asha", Qt::Key_Return, "txtKName", 0},
        {"kaa", Qt::Key_Tab, "optSex_0", 0},
        {"", Qt::Key_Return, "dtpDOB", 0},
        {"", Qt::Key_Tab, "txtBirthPlace", 0},
        {"Belur", Qt::Key_Return, "txtTown", 0},
        {"Hassan", Qt::Key_Return, "lstDistrict", 0},
        {"Hassan", Qt::Key_Return, "lstTaluk", 0},
        {"", Qt::Key_Return, "txtNationality", 0},
        {"", Qt::Key_Return, "lstReligion", 0},
        {"", Qt::Key_Return, "lstCaste", 0},
        {"", Qt::Key_Return, "lstCategory", 0},
        {"", Qt::Key_Return, "lstMotherTounge", 0},
        {"", Qt::Key_Return, "txtSpokenLang", 0},
        {"", Qt::Key_Return, "txtHeight", 0},
        {"160", Qt::Key_Return, "txtWeight", 0},
        {"50", Qt::Key_Return, "txtBlood", 0},
        {"o+", Qt::Key_Return, "txtHealthInfo", 0},
        {"", Qt::Key_Return, "txtPAddress", 1},  // Next
        {"1 Road", Qt::Key_Tab, "lstPDistrict", 1},
        {"", Qt::Key_Return, "lstPTaluk", 1},
        {"", Qt::Key_Return, "lstPState", 1},
        {"", Qt::Key_Return, "txtPPin", 1},
        {"573201", Qt::Key_Return, "txtPPhone", 1},
        {"9000000001", Qt::Key_Return, "txtPEmail", 1},
        {"Asha@Mail", Qt::Key_Return, "cmdCopyAddress", 1},
        {"", Qt::Key_Return, "optGuardian", 1},  // the copy
        {"", Qt::Key_Return, "txtFather", 2},
        {"k.r.ramesh", Qt::Key_Tab, "txtTande", 2},
        {"tande", Qt::Key_Tab, "optfLiving", 2},
        {"", Qt::Key_Return, "txtFQualification", 2},
        {"BA", Qt::Key_Return, "txtFJob", 2},
        {"Farmer", Qt::Key_Return, "txtMother", 2},
        {"sita", Qt::Key_Tab, "txtTayi", 2},
        {"", Qt::Key_Tab, "optMLiving", 2},
        {"", Qt::Key_Return, "txtMQualification", 2},
        {"", Qt::Key_Return, "txtMJob", 2},
        {"", Qt::Key_Return, "txtIncome", 2},
        {"50000", Qt::Key_Return, "txtnDependents", 2},
        {"3", Qt::Key_Return, "lstBrothers_0", 2},
        {"", Qt::Key_Return, "lstBrothers_1", 2},
        {"", Qt::Key_Return, "lstBrothers_2", 2},
        {"", Qt::Key_Return, "lstBrothers_3", 2},
        {"", Qt::Key_Return, "txtPrevClass", 3},
        {"", Qt::Key_Return, "txtLastSchool", 3},
        {"KV", Qt::Key_Return, "chkEligible2Promote", 3},
        {"", Qt::Key_Tab, "txtClsStudied", 3},
        {"10", Qt::Key_Tab, "txtSSLCReg", 3},
        {"", Qt::Key_Tab, "txtSSLCYr", 3},
        {"", Qt::Key_Tab, "lstStudyMedium", 3},
        {"", Qt::Key_Return, "txtTCNumber", 3},
        {"", Qt::Key_Return, "dtpTCDate", 3},
        {"", Qt::Key_Tab, "txtMarks", 3},
        {"456", Qt::Key_Tab, "txtMaxMarks", 3},
        {"600", Qt::Key_Tab, "txtCrafts", 3},  // past the session's option pair
        {"", Qt::Key_Return, "txtAdmitNo", 4},  // Next, to the last tab
        {"", Qt::Key_Return, "dtpDateAdmit", 4},
        {"", Qt::Key_Tab, "txtRegNo", 4},  // the number is proposed
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        SCOPED_TRACE(focusedName().toStdString());
        ASSERT_NE(focused(), nullptr);
        // An empty typed text means the step only presses its key.
        if (*s.typed) keys(QString::fromLatin1(s.typed));
        if (s.key == Qt::Key_Tab)
            tabTo(QString::fromLatin1(s.next));
        else
            key(s.key);
        // ASSERT stops the walk at the first wrong focus, because every later step types into the
        // control this one reached.
        ASSERT_EQ(focusedName(), QString::fromLatin1(s.next));
        EXPECT_EQ(w.tabInfo->currentIndex(), s.tab);
        // The OK button must be enabled only while the last tab page, index 4, is shown.
        EXPECT_EQ(w.cmdOK->isEnabled(), s.tab == 4);
    }
    // After the chain, New must be disabled and Edit enabled.
    EXPECT_FALSE(w.cmdNew->isEnabled());
    EXPECT_TRUE(w.cmdEdit->isEnabled());
    // 456 out of 600 is exactly 76, so no decimals are shown.
    EXPECT_EQ(w.txtPercentage->text(), QStringLiteral("76"));
    // The Return on cmdCopyAddress copied the permanent address into the correspondence one.
    EXPECT_EQ(w.txtCAddress->text(), QStringLiteral("1 Road"));
    EXPECT_EQ(w.txtAdmitNo->text(), QStringLiteral("0005/2012-13"));
    // The birth date is set directly before saving, since the chain typed nothing into it.
    w.dtpDOB->setValue(QDate(2000, 5, 17));
    // Space on the focused OK button saves the record. mode() returns to 1, the browse mode the
    // browse test also expects.
    QTest::keyClick(w.cmdOK, Qt::Key_Space);
    EXPECT_EQ(w.mode(), 1);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    // The new student is the row with the highest ID.
    const qint32 id = db().scalar(QStringLiteral("SELECT MAX(ID) FROM Students")).toInt();
    auto stored = [&](const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Students WHERE ID=?").arg(QString::fromLatin1(column)), {id}).toString();
    };
    // Saved forms of what was typed. Names are upper-cased with ". " spacing ("k.r.ramesh" becomes
    // "K. R. RAMESH"). The permanent e-mail is lower-cased and copied to the correspondence one.
    // "o+" becomes "O+". ClassStudied joins "10" and the default "SSLC" as "10, SSLC".
    const struct {
        const char *column, *value;
    } expected[] = {{"Name", "K. ASHA"},        {"Hesaru", "kaa"},          {"fName", "K. R. RAMESH"},
                    {"mName", "SITA"},          {"Tande", "tande"},         {"pEmail", "asha@mail"},
                    {"cEmail", "asha@mail"},    {"BloodGroup", "O+"},       {"MO", "456"},
                    {"MM", "600"},              {"AdmitNo", "0005/2012-13"}, {"District", "Hassan"},
                    {"dependents", "3"},        {"ClassStudied", "10, SSLC"}};
    for (const auto& e : expected) EXPECT_EQ(stored(e.column), QString::fromLatin1(e.value)) << e.column;
    // sid is expected to equal the row's own ID.
    EXPECT_EQ(stored("sid").toInt(), id);
}

TEST_F(StudentEntryTest, EnterInEditModeMovesWithoutNextOrSearch) {
    addStudent({{"Name", "ASHA"}, {"AdmitDate", "2012-06-01"}, {"ext", 0}, {"DOB", "2000-01-01"}});
    openRegister();
    frmStudents& w = activeWindow();
    click(QStringLiteral("cmdEdit"));
    // Checked so that the guardian's boxes belong to the Enter chain.
    w.optGuardian->setChecked(true);
    const struct {
        const char* from;
        int tab;
        const char* to;
        int tabAfter;
    } steps[] = {
        {"txtEName", 0, "txtKName", 0},           {"txtHealthInfo", 0, "txtPAddress", 1},
        {"txtGEmail", 1, "txtFather", 2},         {"lstBrothers_3", 2, "txtPrevClass", 3},
        {"txtCrafts", 3, "txtAdmitNo", 4},        {"txtAdmitNo", 4, "dtpDateAdmit", 4},
        {"lstMediumAdmitted", 4, "optAdmType_1", 4}, {"lstLang1", 4, "lstLang2", 4},
        {"lstLang2", 4, "lstScheme", 4},          {"optSex_1", 0, "dtpDOB", 0},
    };
    // Each step focuses a control on its tab page and presses Return. Where the chain crosses a
    // page, the tab must switch with it.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        w.tabInfo->setCurrentIndex(s.tab);
        child<QWidget>(QString::fromLatin1(s.from))->setFocus();
        key(Qt::Key_Return);
        EXPECT_EQ(focusedName(), QString::fromLatin1(s.to));
        EXPECT_EQ(w.tabInfo->currentIndex(), s.tabAfter);
    }
    // The Returns must neither leave edit mode (3) nor navigate or search, so exactly one student
    // stays loaded.
    EXPECT_EQ(w.mode(), 3);
    EXPECT_EQ(w.students().count(), 1);
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_EQ(w.cmdNew->text(), QStringLiteral("&New"));
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // The guardian box: unchecked skips the guardian's boxes, checked enters them.
    w.tabInfo->setCurrentIndex(1);
    EXPECT_TRUE(w.fraGuardian->isEnabled());
    w.optGuardian->setFocus();
    // With the guardian box checked, Return walks through the guardian's boxes.
    key(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("txtGuardian"));
    key(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("txtGAddress"));
    // Unchecking disables the frame. The next Return then skips straight to the father's name on
    // the family page.
    w.optGuardian->setChecked(false);
    EXPECT_FALSE(w.fraGuardian->isEnabled());
    w.optGuardian->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("txtFather"));
    EXPECT_EQ(w.tabInfo->currentIndex(), 2);
}

// From these starting points, a Return in browse mode must never hand the focus to a disabled
// control.
TEST_F(StudentEntryTest, InBrowseModeEnterNeverLandsInALockedField) {
    addNamed(QStringLiteral("Asha"));
    openRegister();
    frmStudents& w = activeWindow();
    const struct {
        const char* from;
        int tab;
    } steps[] = {{"lstBrothers_3", 2}, {"optGuardian", 1}, {"txtnDependents", 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        w.tabInfo->setCurrentIndex(s.tab);
        child<QWidget>(QString::fromLatin1(s.from))->setFocus();
        key(Qt::Key_Return);
        ASSERT_NE(focused(), nullptr);
        EXPECT_TRUE(focused()->isEnabled()) << focusedName().toStdString();
    }
    EXPECT_EQ(w.mode(), 1);
}

// In new mode, only the lists marked true open their drop-down on the Down arrow.
TEST_F(StudentEntryTest, TheDownArrowOpensExactlyTheListedLists) {
    openRegister();
    frmStudents& w = activeWindow();
    click(QStringLiteral("cmdNew"));
    const struct {
        const char* list;
        int tab;
        bool opens;
    } cases[] = {
        {"lstCategory", 0, true},    {"lstDistrict", 0, true},     {"lstTaluk", 0, true},
        {"lstReligion", 0, true},    {"lstMotherTounge", 0, true}, {"lstPDistrict", 1, true},
        {"lstPTaluk", 1, true},      {"lstCDistrict", 1, true},    {"lstCTaluk", 1, true},
        {"optfLiving", 2, true},     {"optMLiving", 2, true},      {"lstStudyMedium", 3, true},
        {"lstMediumAdmitted", 4, true}, {"lstLang1", 4, true},     {"lstLang2", 4, true},
        {"lstCaste", 0, false},      {"lstPState", 1, false},      {"lstScheme", 4, false},
        {"txtPrevClass", 3, false},  {"lstBrothers_0", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        w.tabInfo->setCurrentIndex(c.tab);
        auto* list = child<QComboBox>(QString::fromLatin1(c.list));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        // The popup's view is visible exactly when the list opened.
        EXPECT_EQ(list->view()->isVisible(), c.opens);
        // Closed again so that each case starts with no popup open.
        list->hidePopup();
    }
}

TEST_F(StudentEntryTest, LetterCaseOfTheBoxesLeft) {
    addNamed(QStringLiteral("Asha"));
    openRegister();
    frmStudents& w = activeWindow();
    // The name box in browse mode too.
    w.txtEName->setText(QStringLiteral("s.n.  rao"));
    leave(w.txtEName, w.txtKName);
    EXPECT_EQ(w.txtEName->text(), QStringLiteral("S. N. RAO"));
    click(QStringLiteral("cmdEdit"));
    const struct {
        const char* box;
        int tab;
        const char* typed;
        const char* left;
    } cases[] = {
        {"txtBlood", 0, "b+", "B+"},
        {"txtPEmail", 1, "Rao.Mail", "rao.mail"},
        {"txtCEmail", 1, "Rao.Mail", "rao.mail"},
        {"txtGEmail", 1, "Rao.Mail", "Rao.Mail"},
        {"txtFather", 2, "k.r.ramesh", "K. R. RAMESH"},
        {"txtMother", 2, "  sita   devi ", "SITA DEVI"},
        {"txtTande", 2, "k.r.", "k.r."},  // Kannada boxes are never changed
        {"txtHealthInfo", 0, "asthma", "asthma"},
    };
    // Enables the guardian frame so the guardian's e-mail box can take the focus.
    w.optGuardian->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        w.tabInfo->setCurrentIndex(c.tab);
        auto* box = child<QLineEdit>(QString::fromLatin1(c.box));
        box->setText(QString::fromLatin1(c.typed));
        leave(box, w.txtKName);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.left));
    }
    // A message box or another window taking the focus is no validation.
    w.txtBlood->setText(QStringLiteral("ab-"));
    // A focus-out with ActiveWindowFocusReason is what a message box or another window causes. The
    // handler must skip its case change for it.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.txtBlood, &away);
    EXPECT_EQ(w.txtBlood->text(), QStringLiteral("ab-"));
    // Leaving the guardian's e-mail shows the family tab only in new mode.
    w.tabInfo->setCurrentIndex(1);
    // In edit mode, leaving the guardian's e-mail keeps the address page shown.
    leave(w.txtGEmail, w.txtGPhone);
    EXPECT_EQ(w.tabInfo->currentIndex(), 1);
    click(QStringLiteral("cmdCancel"));
    click(QStringLiteral("cmdNew"));
    w.tabInfo->setCurrentIndex(1);
    // Toggled off and on so that the change runs in new mode and enables the guardian frame again.
    w.optGuardian->setChecked(false);
    w.optGuardian->setChecked(true);
    leave(w.txtGEmail, w.txtGPhone);
    // In new mode, the same leave moves on to the family page, index 2.
    EXPECT_EQ(w.tabInfo->currentIndex(), 2);
}

TEST_F(StudentEntryTest, KannadaTypingFollowsTheFocus) {
    addNamed(QStringLiteral("Asha"));
    openRegister();
    frmStudents& w = activeWindow();
    click(QStringLiteral("cmdEdit"));
    w.tabInfo->setCurrentIndex(2);
    w.txtFather->setFocus();
    // Tab from the father's name lands in his Kannada name box, which then takes Kannada typing.
    QTest::keyClick(w.txtFather, Qt::Key_Tab);
    EXPECT_EQ(focused(), w.txtTande);
    EXPECT_TRUE(kannada::isKannadaEntry(w.txtTande));
    QTest::keyClick(w.txtTande, Qt::Key_Tab);
    // Leaving the box switches Kannada typing off again.
    EXPECT_FALSE(kannada::isKannadaEntry(w.txtTande));
    w.txtTayi->setFocus();
    EXPECT_TRUE(kannada::isKannadaEntry(w.txtTayi));
    // Any loss of the focus switches it off, also to a message box.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.txtTayi, &away);
    EXPECT_FALSE(kannada::isKannadaEntry(w.txtTayi));
    // The student's Kannada name box is never locked.
    click(QStringLiteral("cmdCancel"));
    // After Cancel, back in browse mode, the student's Kannada name still takes Kannada typing
    // while focused and loses it on leaving.
    w.txtKName->setFocus();
    EXPECT_TRUE(kannada::isKannadaEntry(w.txtKName));
    w.txtEName->setFocus();
    EXPECT_FALSE(kannada::isKannadaEntry(w.txtKName));
    EXPECT_FALSE(kannada::isKannadaEntry(w.txtEName));
}

TEST_F(StudentEntryTest, MarksDateInWordsAndTheAddressCopy) {
    addNamed(QStringLiteral("Asha"));
    openRegister();
    frmStudents& w = activeWindow();
    click(QStringLiteral("cmdEdit"));
    w.tabInfo->setCurrentIndex(3);
    // "457abc" is cut to its leading number. The empty maximum becomes "0" and leaves the
    // percentage blank.
    w.txtMarks->setText(QStringLiteral("457abc"));
    w.txtMaxMarks->setText(QString());
    leave(w.txtMarks, w.txtCrafts);
    EXPECT_EQ(w.txtMarks->text(), QStringLiteral("457"));
    EXPECT_EQ(w.txtMaxMarks->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtPercentage->text(), QString());
    // 457/600 = 76.1666…, shown as "76.17".
    w.txtMaxMarks->setText(QStringLiteral("600"));
    leave(w.txtMaxMarks, w.txtCrafts);
    EXPECT_EQ(w.txtPercentage->text(), QStringLiteral("76.17"));

    w.tabInfo->setCurrentIndex(0);
    w.dtpDOB->setValue(QDate(2000, 8, 15));
    leave(w.dtpDOB, w.txtTown);
    // The words come from the same DateInWords function the test calls.
    EXPECT_EQ(w.txtDateWords->text(), DateInWords(QDate(2000, 8, 15)));
    EXPECT_FALSE(w.txtDateWords->text().isEmpty());

    // The copy: empty taluk and district leave the correspondence ones; an empty PIN empties its PIN.
    w.tabInfo->setCurrentIndex(1);
    w.txtPAddress->setText(QStringLiteral("1 Road"));
    // Both the current index and the edit text are cleared, so the permanent taluk and district
    // are truly empty.
    w.lstPTaluk->setCurrentIndex(-1);
    w.lstPTaluk->setEditText(QString());
    w.lstPDistrict->setCurrentIndex(-1);
    w.lstPDistrict->setEditText(QString());
    w.lstPState->setEditText(QStringLiteral("Kerala"));
    w.txtPPin->clear();
    w.txtPPhone->setText(QStringLiteral("9000000001"));
    w.txtPEmail->setText(QStringLiteral("a@b"));
    w.lstCTaluk->setEditText(QStringLiteral("Hunsur"));
    w.lstCDistrict->setEditText(QStringLiteral("Mysore"));
    w.lstCState->setEditText(QStringLiteral("Goa"));
    w.txtCPin->setText(QStringLiteral("570001"));
    // The item count is recorded to show later that copying typed texts does not refill the taluk
    // list.
    const int cTaluks = w.lstCTaluk->count();
    w.cmdCopyAddress->click();
    EXPECT_EQ(w.txtCAddress->text(), QStringLiteral("1 Road"));
    EXPECT_EQ(w.lstCTaluk->currentText(), QStringLiteral("Hunsur"));
    EXPECT_EQ(w.lstCDistrict->currentText(), QStringLiteral("Mysore"));
    EXPECT_EQ(w.lstCState->currentText(), QStringLiteral("Goa"));
    EXPECT_EQ(w.txtCPin->text(), QString());
    EXPECT_EQ(w.txtCPhone->text(), QStringLiteral("9000000001"));
    EXPECT_EQ(w.txtCEmail->text(), QStringLiteral("a@b"));
    // After the copy, the focus moves on to the guardian option.
    EXPECT_EQ(focused(), w.optGuardian);
    // Given texts are copied as typed, with nothing looked up or refilled.
    w.lstPTaluk->setEditText(QStringLiteral("Arsikere"));
    w.lstPDistrict->setEditText(QStringLiteral("Nowhere"));
    w.cmdCopyAddress->click();
    EXPECT_EQ(w.lstCTaluk->currentText(), QStringLiteral("Arsikere"));
    EXPECT_EQ(w.lstCDistrict->currentText(), QStringLiteral("Nowhere"));
    EXPECT_EQ(w.lstCTaluk->count(), cTaluks);
}

// Each typed form replaces the whole text of the birth-date box. Text that is not a date, like
// "4th June", leaves the previous date 2002-06-04 in place.
TEST_F(StudentEntryTest, DateBoxesTakeAWholeTypedDateInEachForm) {
    addNamed(QStringLiteral("Asha"));
    openRegister();
    frmStudents& w = activeWindow();
    click(QStringLiteral("cmdEdit"));
    w.tabInfo->setCurrentIndex(0);
    w.dtpDOB->setValue(QDate(2000, 8, 15));
    const struct {
        const char* typed;
        QDate taken;
    } cases[] = {
        {"01-Jun-2002", QDate(2002, 6, 1)},
        {"02Jun2002", QDate(2002, 6, 2)},
        {"03/06/2002", QDate(2002, 6, 3)},
        {"04-06-2002", QDate(2002, 6, 4)},
        {"4th June", QDate(2002, 6, 4)},  // no date: the previous one stays
        {"30-Oct-2002", QDate(2002, 10, 30)},
        {"31Mar2003", QDate(2003, 3, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A click into the box, then the whole text selected.
        w.dtpDOB->setFocus();
        // Ctrl+A selects the whole text, as a click into the box and a full selection would.
        QTest::keyClick(w.dtpDOB, Qt::Key_A, Qt::ControlModifier);
        keyboard::type(w.dtpDOB, QString::fromLatin1(c.typed));
        // Moving the focus away commits the typed date and refreshes the words.
        w.txtTown->setFocus();
        EXPECT_EQ(w.dtpDOB->value(), c.taken);
        EXPECT_EQ(w.txtDateWords->text(), DateInWords(c.taken));
    }
    // The admission date too, whose box starts empty for a new student.
    w.tabInfo->setCurrentIndex(4);
    // Emptied first, so keys typed without a selection are taken as the whole date.
    w.dtpDateAdmit->setValue(std::nullopt);
    w.dtpDateAdmit->setFocus();
    QTest::keyClicks(w.dtpDateAdmit, QStringLiteral("10/06/2012"));
    w.txtAdmitNo->setFocus();
    EXPECT_EQ(w.dtpDateAdmit->value(), QDate(2012, 6, 10));
    w.dtpDateAdmit->setFocus();
    QTest::keyClick(w.dtpDateAdmit, Qt::Key_A, Qt::ControlModifier);
    keyboard::type(w.dtpDateAdmit, QStringLiteral("30-Oct-2026"));
    w.txtAdmitNo->setFocus();
    EXPECT_EQ(w.dtpDateAdmit->value(), QDate(2026, 10, 30));
}

TEST_F(StudentEntryTest, ADistrictRefillsItsTaluksAndAnAddressTalukSelectsItsDistrict) {
    // Kannada names are set so the Kannada sort order is known. In Mysore the order is a, c, h:
    // Nanjangud, Hanur, Hunsur. In Hassan it is a, b: Sakleshpur, Arsikere.
    db().execScript(QStringLiteral(
        "UPDATE native_taluk SET kTaluk='b' WHERE eTaluk='Arsikere'; UPDATE native_taluk SET kTaluk='a' WHERE eTaluk='Sakleshpur';"
        "UPDATE native_taluk SET kTaluk='h' WHERE eTaluk='Hunsur';"
        "INSERT INTO native_taluk (eTaluk, kTaluk, DistrictId) VALUES ('Nanjangud', 'a', 3), ('Hanur', 'c', 3);"));
    addNamed(QStringLiteral("Asha"));
    openRegister();
    frmStudents& w = openWindow();
    click(QStringLiteral("cmdEdit"));
    // Lists each item as "text:data", with the district ID stored as item data.
    auto items = [](QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i) + u':' + list->itemData(i).toString();
        return texts;
    };
    for (const auto& [district, taluk] : {std::pair{w.lstDistrict, w.lstTaluk}, std::pair{w.lstPDistrict, w.lstPTaluk},
                                          std::pair{w.lstCDistrict, w.lstCTaluk}}) {
        SCOPED_TRACE(district->objectName().toStdString());
        district->setCurrentIndex(2);  // Mysore, ID 3, in Kannada order
        EXPECT_EQ(items(taluk), QStringList({"Nanjangud:3", "Hanur:3", "Hunsur:3"}));
        district->setCurrentIndex(1);  // Hassan
        EXPECT_EQ(items(taluk), QStringList({"Sakleshpur:2", "Arsikere:2"}));
        // With no district selected, the taluk list is emptied.
        district->setCurrentIndex(-1);
        EXPECT_EQ(taluk->count(), 0);
    }
    // An address taluk selects its district without a refill; the birth-place taluk does not.
    w.LoadTalukInfo(0);
    for (const auto& [taluk, district] : {std::pair{w.lstPTaluk, w.lstPDistrict}, std::pair{w.lstCTaluk, w.lstCDistrict}}) {
        SCOPED_TRACE(taluk->objectName().toStdString());
        const int all = taluk->count();
        taluk->setCurrentIndex(taluk->findText(QStringLiteral("Hunsur")));
        EXPECT_EQ(district->currentText(), QStringLiteral("Mysore"));
        EXPECT_EQ(taluk->count(), all);
        EXPECT_EQ(taluk->currentText(), QStringLiteral("Hunsur"));
    }
    // The birth-place district stays "Bangalore" when Hunsur is chosen from a list loaded by
    // LoadTalukInfo(1).
    w.lstDistrict->setCurrentIndex(0);
    w.LoadTalukInfo(1);
    w.lstTaluk->setCurrentIndex(w.lstTaluk->findText(QStringLiteral("Hunsur")));
    EXPECT_EQ(w.lstDistrict->currentText(), QStringLiteral("Bangalore"));
    // A shown record keeps its taluk when its district refills the list.
    click(QStringLiteral("cmdCancel"));
    // Bala sorts after Asha, so it is record 1 once the register is reopened.
    const qint32 id = addStudent({{"Name", "Bala"}, {"pTaluk", "Hunsur"}, {"pDist", "Mysore"}, {"Taluk", "Arsikere"},
                                  {"District", "Hassan"}});
    openRegister();
    // The old window is deleted so openWindow builds a fresh form over the reopened register.
    delete window_.data();
    frmStudents& again = openWindow();
    again.GotoStudent(1);
    ASSERT_EQ(again.shownId(), id);
    // Selecting the district while showing the record must not drop the stored taluk.
    EXPECT_EQ(again.lstPTaluk->currentText(), QStringLiteral("Hunsur"));
    EXPECT_EQ(again.lstTaluk->currentText(), QStringLiteral("Arsikere"));
    EXPECT_EQ(again.lstPDistrict->currentText(), QStringLiteral("Mysore"));
}

}  // namespace
