// The admission window driven by its control names: opening, activation, the New/Next/Back
// walk, Edit, OK, Cancel and Close, Delete, navigation, Sort, Pay Fee and the openers.

#include "AdmissionFixture.h"

#include "admission/StudentOpeners.h"
#include "common/UserRights.h"
#include "platform/ui/DateBox.h"
#include "shell/YearMenus.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace {

using admission_test::AdmissionFixture;

// Adds helpers that read the window's state by widget and control name.
class StudentsWindowTest : public AdmissionFixture {
protected:
    // True only when all eight group boxes are disabled, which is how the tests tell a locked,
    // browse-only form from an open entry.
    bool locked(frmStudents& w) {
        for (QGroupBox* f : {w.fraStuInfo, w.fraFitness, w.fraPerm, w.fraTemp, w.fraMother, w.fraFather, w.fraEdu, w.fraOffice})
            if (f->isEnabled()) return false;
        return true;
    }
    // Reads a button's "Tag" property as text. The tests expect "1" while that button's entry is
    // in progress and "0" once it has ended.
    QString flag(const char* button) { return child<QPushButton>(QString::fromLatin1(button))->property("Tag").toString(); }
};

// On an empty register the window opens in mode 0, with Edit off, New on and every group box
// locked.
TEST_F(StudentsWindowTest, OpensOnAnEmptyRegister) {
    openRegister();
    frmStudents& w = openWindow();
    EXPECT_EQ(w.mode(), 0);
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    EXPECT_TRUE(w.cmdNew->isEnabled());
    EXPECT_TRUE(locked(w));
    EXPECT_TRUE(w.imgName->isVisible());
    EXPECT_EQ(w.size(), QSize(768, 526));
    EXPECT_EQ(w.tabInfo->count(), 5);
    // Moves, Edit and Delete do nothing.
    for (const char* b : {"cmdNext", "cmdPrev", "cmdMoveFirst", "cmdMoveLast", "cmdEdit", "cmdDel"}) click(QString::fromLatin1(b));
    EXPECT_EQ(beeps_, 0);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(w.mode(), 0);
    // New on the empty register: the first-record defaults.
    click(QStringLiteral("cmdNew"));
    EXPECT_EQ(w.mode(), 2);
    EXPECT_EQ(text(QStringLiteral("lstCategory")), QStringLiteral("General"));
    EXPECT_EQ(text(QStringLiteral("lstReligion")), QStringLiteral("Hindu"));
    EXPECT_EQ(text(QStringLiteral("lstLang1")), QStringLiteral("01,  Kannada"));
    EXPECT_EQ(text(QStringLiteral("lstLang2")), QStringLiteral("02,  English"));
    EXPECT_EQ(w.lstScheme->currentIndex(), 1);
    // Edit is enabled by hand so the click reaches its handler. In mode 2 that button acts as <<
    // Back, and with no row to return to it does nothing, so it stays enabled.
    w.cmdEdit->setEnabled(true);
    click(QStringLiteral("cmdEdit"));  // << Back does nothing without a row
    EXPECT_TRUE(w.cmdEdit->isEnabled());
    // Cancelling a new entry leaves the window open in mode 1, with the Cancel button now reading
    // &Close.
    click(QStringLiteral("cmdCancel"));
    EXPECT_EQ(w.mode(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("&Close"));
}

// The rows were added as Chetan, Asha, Bala, but the window shows Asha at 1/3, so the register
// opens ordered by name.
TEST_F(StudentsWindowTest, OpensOnAFilledRegisterAndActivatesByRights) {
    addNamed(QStringLiteral("Chetan"));
    addNamed(QStringLiteral("Asha"));
    addNamed(QStringLiteral("Bala"));
    openRegister();
    frmStudents& w = openWindow();
    EXPECT_EQ(w.mode(), 1);
    EXPECT_TRUE(w.cmdEdit->isEnabled());
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Asha"));
    EXPECT_EQ(text(QStringLiteral("lblRecPos")), QStringLiteral("1/3"));
    EXPECT_EQ(w.tabInfo->currentIndex(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Admission Register -2012"));
    EXPECT_EQ(w.dtpTCDate->firstDate(), QDate(1970, 1, 1));
    for (ui::DateBox* box : {w.dtpTCDate, w.dtpDateAdmit, w.dtpDOB}) EXPECT_EQ(box->maximumDate(), QDate::currentDate());
    EXPECT_FALSE(w.cmdPayBill->isEnabled());  // no receipt book in the program yet

    const struct {
        qint16 rights;
        bool newVisible, editVisible, delVisible;
    } cases[] = {{1, true, true, true},     {2, true, false, false},  {4, false, true, false},
                 {6, true, true, false},    {8, false, false, false}, {16, false, false, false},
                 {32, false, false, false}, {64, false, false, false}};
    // Button visibility is worked out from gUserRights when the window is shown, hence the
    // hide/show for each case. From the table: 1 shows all three buttons, 2 only New, 4 only Edit,
    // and 6 shows New and Edit but not Delete. Rights 8 to 64 show none of them.
    for (const auto& c : cases) {
        app_.gUserRights = c.rights;
        w.hide();
        w.show();
        EXPECT_EQ(!w.cmdNew->isHidden(), c.newVisible) << c.rights;
        EXPECT_EQ(!w.cmdEdit->isHidden(), c.editVisible) << c.rights;
        EXPECT_EQ(!w.cmdDel->isHidden(), c.delVisible) << c.rights;
    }
    // gExt 1 and Tag "2013" give the External caption, the same text AdmissionCaption builds.
    app_.gExt = 1;
    w.setProperty("Tag", QStringLiteral("2013"));
    w.hide();
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Admission Register, External -2013"));
}

// New sets the "1" flag on New and Cancel, relabels New as Next >> and Edit as << Back, unlocks
// the form, and blanks it.
TEST_F(StudentsWindowTest, NewWalksTheTabsAndOnlyNextOnTheLastEnablesOK) {
    addNamed(QStringLiteral("Asha"));
    openRegister();
    frmStudents& w = openWindow();
    click(QStringLiteral("cmdNew"));
    EXPECT_EQ(w.mode(), 2);
    EXPECT_EQ(flag("cmdNew"), QStringLiteral("1"));
    EXPECT_EQ(flag("cmdCancel"), QStringLiteral("1"));
    EXPECT_EQ(w.cmdNew->text(), QStringLiteral("Next >>"));
    EXPECT_EQ(w.cmdEdit->text(), QStringLiteral("<< Back"));
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(w.cmdCancel->toolTip(), QStringLiteral("Cancel Entry"));
    EXPECT_FALSE(w.cmdOK->isEnabled());
    EXPECT_FALSE(w.cmdDel->isEnabled());
    EXPECT_FALSE(w.lstEName->isEnabled());
    EXPECT_FALSE(locked(w));
    EXPECT_FALSE(w.chkTransfer->isEnabled());
    EXPECT_EQ(text(QStringLiteral("txtEName")), QString());

    // Picking the last tab directly must not enable OK; only Next can do that.
    w.tabInfo->setCurrentIndex(4);  // choosing the last tab does not enable OK
    EXPECT_FALSE(w.cmdOK->isEnabled());
    w.tabInfo->setCurrentIndex(0);
    // Each Next moves one tab on. Reaching tab 4 enables OK and disables Next, because there is no
    // further tab.
    for (int i = 1; i <= 4; ++i) {
        click(QStringLiteral("cmdNew"));
        EXPECT_EQ(w.tabInfo->currentIndex(), i);
        EXPECT_EQ(w.cmdOK->isEnabled(), i == 4);
        EXPECT_EQ(w.cmdNew->isEnabled(), i < 4);
    }
    // Back from tab 4 goes to 3 and re-enables Next. Back from tab 1 reaches tab 0 and disables
    // Back itself.
    click(QStringLiteral("cmdEdit"));  // << Back
    EXPECT_EQ(w.tabInfo->currentIndex(), 3);
    EXPECT_TRUE(w.cmdNew->isEnabled());
    w.tabInfo->setCurrentIndex(1);
    click(QStringLiteral("cmdEdit"));
    EXPECT_EQ(w.tabInfo->currentIndex(), 0);
    EXPECT_FALSE(w.cmdEdit->isEnabled());
    click(QStringLiteral("cmdNew"));  // Next enables Back again
    EXPECT_TRUE(w.cmdEdit->isEnabled());

    // Cancel restores the row the set stands on.
    click(QStringLiteral("cmdCancel"));
    EXPECT_EQ(w.mode(), 1);
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Asha"));
    EXPECT_EQ(w.cmdNew->text(), QStringLiteral("&New"));
    EXPECT_EQ(w.cmdCancel->toolTip(), QStringLiteral("E&xit"));
    EXPECT_EQ(flag("cmdNew"), QStringLiteral("0"));
    EXPECT_TRUE(locked(w));
    EXPECT_TRUE(w.lstEName->isEnabled());
    EXPECT_TRUE(w.cmdDel->isEnabled());
}

// Bala is reached with Next, so Edit works on the second row and enters mode 3 with New, Delete
// and Edit disabled.
TEST_F(StudentsWindowTest, EditSavesThroughTheSaverAndARefusalKeepsTheEntry) {
    addNamed(QStringLiteral("Asha"));
    const qint32 bala = addNamed(QStringLiteral("Bala"));
    openRegister();
    frmStudents& w = openWindow();
    click(QStringLiteral("cmdNext"));
    click(QStringLiteral("cmdEdit"));
    EXPECT_EQ(w.mode(), 3);
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("Cancel"));
    for (QPushButton* b : {w.cmdNew, w.cmdDel, w.cmdEdit}) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(locked(w));
    // The window's own save refuses an entry without a name: nothing is stored and the entry
    // stays open.
    w.txtEName->setText(QStringLiteral("  "));
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(w.mode(), 3);
    EXPECT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Name FROM Students WHERE ID=?"), {bala}).toString(), QStringLiteral("Bala"));
    w.txtEName->setText(QStringLiteral("Typed"));

    int saves = 0;
    bool accept = false;
    // The hook takes over saving. It sees the window still in mode 3, showing Bala's id, and its
    // return value decides the outcome. False keeps the entry open with Edit's flag at "1". True
    // ends it in mode 1 with the form locked and the flag at "0".
    frmStudents::setSaveStudentRecord([&](frmStudents& window) {
        ++saves;
        EXPECT_EQ(window.shownId(), bala);
        EXPECT_EQ(window.mode(), 3);
        return accept;
    });
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(w.mode(), 3);
    EXPECT_EQ(flag("cmdEdit"), QStringLiteral("1"));
    accept = true;
    click(QStringLiteral("cmdOK"));
    EXPECT_EQ(w.mode(), 1);
    EXPECT_TRUE(locked(w));
    EXPECT_EQ(flag("cmdEdit"), QStringLiteral("0"));
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(w.isVisible());

    // Cancel of an edit shows the stored row again.
    click(QStringLiteral("cmdEdit"));
    w.txtEName->setText(QStringLiteral("Typed"));
    click(QStringLiteral("cmdCancel"));
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Bala"));
}

// The main window is on the stack, so deleting it on close is turned off. With rights 1 the office
// report menu starts disabled, which lets the test see when closing the students window re-tests
// the menus.
TEST_F(StudentsWindowTest, OKClosesWithoutAndCloseWithTheMenuTest) {
    app_.gUserRights = 1;
    mdiMain main(app_);
    main.setAttribute(Qt::WA_DeleteOnClose, false);
    QAction* office = main.item(QStringLiteral("mnuRepOffice"));
    ASSERT_NE(office, nullptr);
    ASSERT_FALSE(office->isEnabled());
    addNamed(QStringLiteral("Asha"));
    openRegister();
    openWindow();
    // OK hides the window without re-testing the menus. Cancel, labelled Close in browse mode,
    // hides it and leaves the office menu enabled.
    click(QStringLiteral("cmdOK"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(office->isEnabled());  // OK re-tests nothing
    openWindow();
    click(QStringLiteral("cmdCancel"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(office->isEnabled());
    // Esc is Close.
    openWindow();
    // Esc goes the same way as Close.
    QTest::keyClick(window_.data(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(StudentsWindowTest, DeleteAsksRemovesTheRowAndRefillsTheLists) {
    addNamed(QStringLiteral("Asha"));
    const qint32 bala = addNamed(QStringLiteral("Bala"));
    addNamed(QStringLiteral("Chetan"));
    openRegister();
    frmStudents& w = openWindow();
    // Last then Prev lands on Bala, the middle row. The first Delete gets the prompts' default
    // answer, No, so all three rows remain.
    click(QStringLiteral("cmdMoveLast"));
    click(QStringLiteral("cmdPrev"));
    click(QStringLiteral("cmdDel"));  // answered No
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Are you sure to delete Bala permanently"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Students")).toInt(), 3);

    // Answered Yes, the delete removes Bala and shows the previous row, Asha, at 1/2. It also
    // refills the name list, in which Chetan's item data equals its list index, 1.
    prompts_.setNextAnswer(ui::Answer::Yes);
    click(QStringLiteral("cmdDel"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Students WHERE ID=?"), {bala}).toInt(), 0);
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Asha"));
    EXPECT_EQ(text(QStringLiteral("lblRecPos")), QStringLiteral("1/2"));
    ASSERT_EQ(w.lstEName->count(), 2);
    EXPECT_EQ(w.lstEName->itemText(1), QStringLiteral("Chetan"));
    EXPECT_EQ(w.lstEName->itemData(1).toInt(), 1);
    EXPECT_EQ(w.mode(), 1);

    // Deleting the last two rows empties the list and the form and shows 0/0.
    for (int i = 0; i < 2; ++i) {
        prompts_.setNextAnswer(ui::Answer::Yes);
        click(QStringLiteral("cmdDel"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Students")).toInt(), 0);
    EXPECT_EQ(w.lstEName->count(), 0);
    EXPECT_EQ(text(QStringLiteral("txtEName")), QString());
    EXPECT_EQ(text(QStringLiteral("lblRecPos")), QStringLiteral("0/0"));

    // A failing delete reports its number.
    addNamed(QStringLiteral("Dev"));
    openRegister();
    w.studentsChanged();
    db().execScript(QStringLiteral("CREATE TRIGGER nodel BEFORE DELETE ON Students BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    prompts_.setNextAnswer(ui::Answer::Yes);
    click(QStringLiteral("cmdDel"));
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("<#7516>This record cannot be deleted now try restarting the application(")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Delete"));
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Dev"));
}

// Prev at the first row and Next at the last row stay put, as the steps with unchanged names and
// positions show.
TEST_F(StudentsWindowTest, NavigationMovesOnlyInBrowseMode) {
    for (const char* n : {"Asha", "Bala", "Chetan"}) addNamed(QString::fromLatin1(n));
    openRegister();
    frmStudents& w = openWindow();
    const struct {
        const char* button;
        const char* name;
        const char* position;
    } walk[] = {{"cmdPrev", "Asha", "1/3"},   {"cmdNext", "Bala", "2/3"},     {"cmdMoveLast", "Chetan", "3/3"},
                {"cmdNext", "Chetan", "3/3"}, {"cmdMoveFirst", "Asha", "1/3"}, {"cmdNext", "Bala", "2/3"},
                {"cmdPrev", "Asha", "1/3"}};
    for (const auto& step : walk) {
        click(QString::fromLatin1(step.button));
        EXPECT_EQ(text(QStringLiteral("txtEName")), QString::fromLatin1(step.name)) << step.button;
        EXPECT_EQ(text(QStringLiteral("lblRecPos")), QString::fromLatin1(step.position)) << step.button;
    }
    // A move that stays on the row does not show it again.
    w.txtEName->setText(QStringLiteral("unchanged"));
    click(QStringLiteral("cmdPrev"));
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("unchanged"));
    EXPECT_EQ(beeps_, 0);

    // In edit mode the four moves leave the row at 1/3, and the beep count goes to 2 rather than
    // 4.
    click(QStringLiteral("cmdEdit"));
    for (const char* b : {"cmdNext", "cmdPrev", "cmdMoveLast", "cmdMoveFirst"}) click(QString::fromLatin1(b));
    EXPECT_EQ(beeps_, 2);
    EXPECT_EQ(text(QStringLiteral("lblRecPos")), QStringLiteral("1/3"));
}

// The two 2011 rows are added with ext 0 next to one added by addNamed. After REG is set to 2011,
// the sort menu reloads only the two 2011 rows.
TEST_F(StudentsWindowTest, SortReopensTheRegYear) {
    addStudent({{QStringLiteral("Name"), QStringLiteral("Zeta")}, {QStringLiteral("AdmitNo"), QStringLiteral("1")},
                {QStringLiteral("AdmitDate"), QStringLiteral("2011-06-01")}, {QStringLiteral("ext"), 0}});
    addStudent({{QStringLiteral("Name"), QStringLiteral("Alpha")}, {QStringLiteral("AdmitNo"), QStringLiteral("2")},
                {QStringLiteral("AdmitDate"), QStringLiteral("2011-06-01")}, {QStringLiteral("ext"), 0}});
    addNamed(QStringLiteral("Other year"));
    openRegister();
    frmStudents& w = openWindow();
    settings::setText(QStringLiteral("REG"), QStringLiteral("2011"));
    // Sorting by admission number stores "AdmitNo" under SORT and shows Zeta, AdmitNo 1, first.
    // Sorting by name puts Alpha first and yields the Name order clause.
    w.mnuSortAdmit->trigger();
    EXPECT_EQ(settings::text(QStringLiteral("SORT")), QStringLiteral("AdmitNo"));
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Zeta"));
    ASSERT_EQ(w.lstEName->count(), 2);
    EXPECT_EQ(w.lstEName->itemText(1), QStringLiteral("Alpha"));
    w.mnuSortName->trigger();
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Alpha"));
    EXPECT_EQ(w.orderClause(), QStringLiteral(" ORDER BY Name"));

    // A tampered SORT loads as Name.
    settings::setText(QStringLiteral("SORT"), QStringLiteral("sid; DROP TABLE Students"));
    delete window_.data();
    openRegister();
    frmStudents& again = openWindow();
    EXPECT_EQ(again.orderClause(), QStringLiteral(" ORDER BY Name"));
    EXPECT_TRUE(again.mnuSortName->isChecked());
}

TEST_F(StudentsWindowTest, PayFeeOpensTheShownStudentsReceiptBook) {
    const qint32 asha = addNamed(QStringLiteral("Asha"));
    QVector<qint32> opened;
    // The service hook records each student id it is asked to open instead of showing a receipt
    // form.
    mainWindowServices().showFeeReceiptForm = [&](AppState&, qint32 sid) { opened << sid; };
    openRegister();
    frmStudents& w = openWindow();
    ASSERT_TRUE(w.cmdPayBill->isEnabled());
    click(QStringLiteral("cmdPayBill"));
    // During a new entry Pay Fee still passes the id the set stands on, so both calls give Asha.
    click(QStringLiteral("cmdNew"));  // during a new entry: the row the set still stands on
    click(QStringLiteral("cmdPayBill"));
    EXPECT_EQ(opened, (QVector<qint32>{asha, asha}));
    click(QStringLiteral("cmdCancel"));
    // After the only row is deleted, Pay Fee opens nothing.
    prompts_.setNextAnswer(ui::Answer::Yes);
    click(QStringLiteral("cmdDel"));
    click(QStringLiteral("cmdPayBill"));  // no row: nothing
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(StudentsWindowTest, AnOpenerOnTheOpenWindowShowsTheNewSetOrWaitsForTheEntry) {
    addNamed(QStringLiteral("Asha"));
    const qint32 bala = addNamed(QStringLiteral("Bala"));
    openRegister();
    frmStudents& w = openWindow();
    // studentsChanged makes the window show the opener's new set, here Bala alone at 1/1.
    admission::OpenStudentsById(app_, {bala});
    w.studentsChanged();
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Bala"));
    EXPECT_EQ(w.lstEName->count(), 1);
    EXPECT_EQ(text(QStringLiteral("lblRecPos")), QStringLiteral("1/1"));

    // During an edit the window keeps its student until the entry ends.
    openRegister();
    click(QStringLiteral("cmdEdit"));
    w.studentsChanged();
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Bala"));
    EXPECT_EQ(w.shownId(), bala);
    EXPECT_EQ(w.lstEName->count(), 1);
    click(QStringLiteral("cmdCancel"));
    EXPECT_EQ(text(QStringLiteral("txtEName")), QStringLiteral("Asha"));
    EXPECT_EQ(w.lstEName->count(), 2);
    EXPECT_EQ(w.mode(), 1);

    // An empty set clears the form.
    admission::OpenStudentsById(app_, {});
    w.studentsChanged();
    EXPECT_EQ(text(QStringLiteral("txtEName")), QString());
    EXPECT_EQ(w.lstEName->count(), 0);
    EXPECT_FALSE(w.cmdEdit->isEnabled());
}

TEST_F(StudentsWindowTest, TheMainWindowsOpenersReachTheWindow) {
    // Registering the factory under "frmStudents" lets the main window's menus create the students
    // window.
    mainWindowServices().windows.insert(QStringLiteral("frmStudents"), MakeStudentsWindow);
    addNamed(QStringLiteral("Asha"));
    const qint32 bala = addNamed(QStringLiteral("Bala"));
    addStudent({{QStringLiteral("Name"), QStringLiteral("Old")}, {QStringLiteral("AdmitDate"), QStringLiteral("2010-06-01")},
                {QStringLiteral("ext"), 0}});
    mdiMain main(app_);
    main.setAttribute(Qt::WA_DeleteOnClose, false);
    // The admission menu opens the window with Tag "2012" and only that year's rows, so Old from
    // 2010 is left out of the two-item list.
    main.item(QStringLiteral("mnuAdmitNew"))->trigger();
    auto* w = main.findChild<frmStudents*>(QStringLiteral("frmStudents"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("2012"));
    EXPECT_EQ(w->txtEName->text(), QStringLiteral("Asha"));
    EXPECT_EQ(w->lstEName->count(), 2);

    // OpenStudentDetails reuses the open window rather than adding a second one and narrows it to
    // Bala.
    admission::OpenStudentDetails(app_, {bala});
    EXPECT_EQ(main.findChildren<frmStudents*>().size(), 1);
    EXPECT_EQ(w->txtEName->text(), QStringLiteral("Bala"));
    EXPECT_EQ(w->lstEName->count(), 1);

    // The year list item of 2010 shows that year.
    main.yearList(QStringLiteral("mnuAdmRegister"))->items().last()->trigger();
    EXPECT_EQ(w->txtEName->text(), QStringLiteral("Old"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("2010"));
}

}  // namespace
