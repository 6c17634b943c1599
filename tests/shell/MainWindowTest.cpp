// The main window driven offscreen: menu tree, rights and data after load and Change User,
// year lists, commands and their presets, background, Exit, About and the User Manual.

#include "MainWindowFixture.h"
#include "StudentsWindowStandIn.h"

#include "platform/runtime/VbRuntime.h"
#include "common/CryptText.h"
#include "common/DatabaseStep.h"
#include "common/PasswordHash.h"
#include "common/ShellOpen.h"
#include "common/UserSettings.h"
#include "shell/YearMenus.h"
#include "shell/frmAbout.h"
#include "WaitFor.h"
#include "WholeTexts.h"
#include "shell/frmSplash.h"
#include "shell/frmPWD.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Closes the modal window that opens next, after letting a check look at it.
void whenModalOpens(std::function<void(QWidget*)> check) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop started
    // by the caller's next step. At that point activeModalWidget returns the new window. A failed
    // ASSERT leaves only this lambda.
    QTimer::singleShot(0, [check] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        check(w);
        // Closing the window ends its modal loop, so the call that opened it returns to the test.
        w->close();
    });
}

// Items that need rows in the database before they are enabled; against the empty template every
// one of them must stay disabled.
const QStringList kDataItems = {
    QStringLiteral("mnuAdmRepVer"),   QStringLiteral("mnuStatCat"),     QStringLiteral("mnuAdmReg"),
    QStringLiteral("mnuTCReg"),       QStringLiteral("mnuxVerify"),     QStringLiteral("mnuXStatCat"),
    QStringLiteral("mnuXAdmR"),       QStringLiteral("mnuXTCReg"),      QStringLiteral("mnuRepKeyList"),
    QStringLiteral("mnuTest"),        QStringLiteral("mnuAttEntry"),    QStringLiteral("mnuAttendanceRep"),
    QStringLiteral("mnuRepMarks"),    QStringLiteral("mnuRepOffice"),
};

// Every window and procedure of the menus, as stand-ins that record what they were given.
class MainWindowTest : public MainWindowFixture {
protected:
    // Registers a factory for every named window and records each report call as a line in
    // reports_. With boolean flags written as 0 or 1, a report of Approval.rpt for the year with
    // gExt 0 records "Approval.rpt 1 ext=0". Commands whose window has no factory stay disabled,
    // as the test of unregistered windows shows.
    void provideEverything() {
        auto& s = mainWindowServices();
        const QStringList names = {
            "frmSchoolInfo", "frmSubjects", "frmRestore", "frmSyncInfo", "frmUpload", "frmStudents", "frmTCReg",
            "frmXLImport", "frmPhotoImport", "frmFeeReciept", "frmKeyList", "frmPromotion", "frmAttendm",
            "frmAttend", "frmTimeTable", "frmRepKeyList", "frmAttReport", "frmMarksRep", "frmDetail",
            "frmHallTicket", "frmGenReport", "frmStaff", "frmSMS", "frmSMSMessenger", "frmUpdate"};
        for (const QString& n : names)
            s.windows.insert(n, [this, n](AppState&, QWidget* parent) { return makeWindow(n, parent); });
        s.showSpecialReport = [this](AppState& a, const QString& file, bool useYear) {
            reports_ << QStringLiteral("%1 %2 ext=%3").arg(file).arg(useYear).arg(a.gExt);
        };
        s.showAdmRegReport = [this](AppState&, qint16 year) { reports_ << QStringLiteral("AdmReg %1").arg(year); };
        s.showReport = [this](AppState&, const QString& file, const QString&) { reports_ << file; };
        s.buildAdmStatByCategory = [this](AppState& a, const QString& year, bool detailed) {
            reports_ << QStringLiteral("Category %1 %2 ext=%3").arg(year).arg(detailed).arg(a.gExt);
        };
        s.buildAdmStatByCaste = [this](AppState& a, const QString& year, bool detailed) {
            reports_ << QStringLiteral("Caste %1 %2 ext=%3").arg(year).arg(detailed).arg(a.gExt);
        };
        s.buildSelectionList = [](AppState&) {};
        s.backup = [](AppState&, QWidget*) {};
    }

    // made_ counts how often each name is built, so tests can tell a reused window from a new one.
    QWidget* makeWindow(const QString& name, QWidget* parent) {
        ++made_[name];
        // The two attendance windows are dialogs so that the main window can open them modally.
        const bool dialog = name == QLatin1String("frmAttendm") || name == QLatin1String("frmAttend");
        QWidget* w = dialog                                  ? new QDialog(parent)
                     : name == QLatin1String("frmStudents") ? new StudentsWindowStandIn(parent)
                                                             : new QWidget(parent);
        w->setObjectName(name);
        // A closed window is deleted, so the next opening has to build a new one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(w);
        // Children are named because the main window's presets find them by name.
        auto add = [&](QWidget* c, const char* n) {
            c->setObjectName(QString::fromLatin1(n));
            layout->addWidget(c);
        };
        if (name == QLatin1String("frmMarksRep")) {
            for (const char* n : {"chkEnglish", "chkPractEntry"}) add(new QCheckBox(w), n);
            add(new QListWidget(w), "lstItem");
            add(new QListWidget(w), "lstSubjects");
            add(new QRadioButton(w), "optType_0");
            add(new QRadioButton(w), "optType_1");
            add(new QPushButton(w), "cmdSMS");
            // optType_1 starts checked so that a preset moving the check to optType_0 can be seen.
            w->findChild<QRadioButton*>(QStringLiteral("optType_1"))->setChecked(true);
        } else if (name == QLatin1String("frmPromotion")) {
            add(new QGroupBox(QStringLiteral("Class List"), w), "Frame2");
            add(new QPushButton(w), "cmdRollNo");
        } else if (name == QLatin1String("frmRepKeyList")) {
            add(new QCheckBox(w), "chkAddress");
            add(new QCheckBox(w), "chkPhoto");
        } else if (name == QLatin1String("frmGenReport")) {
            add(new QListWidget(w), "lstSrcKeyList");
        }
        // Every window gets a text box that tests can focus.
        add(new QLineEdit(w), "txtAny");
        return w;
    }

    // The password is stored hashed, and the rights text is stored enciphered with the session's
    // cipher key. The key is set first so sign-in can decipher the rights.
    void addAccount(const QString& uid, const QString& pwd, const QString& rights) {
        app_.gCipherKey = QStringLiteral("Zn7Kr2Tl9Xq4");
        app_.db().exec(QStringLiteral("INSERT INTO mastar (UID, PWD, USR, Sex, Name) VALUES (?,?,?,1,?)"),
                       {uid, password::hash(pwd, 1000), QVariant(*EncipherToBytes(rights, app_.gCipherKey)),
                        uid + QStringLiteral(" Name")});
    }

    // Signs in through Change User; cancel instead when pwd is empty.
    void changeUser(mdiMain& w, const QString& uid, const QString& pwd) {
        // Scheduled before the trigger so it runs inside the Change User dialog's modal loop. An
        // empty password presses Escape instead of filling in the fields.
        whenModalOpens([uid, pwd](QWidget* login) {
            EXPECT_EQ(login->windowTitle(), QStringLiteral("Change User"));
            if (pwd.isEmpty()) {
                QTest::keyClick(login, Qt::Key_Escape);
                return;
            }
            login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(uid);
            login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(pwd);
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        // Returns once the scheduled check has signed in, or cancelled, and closed the dialog.
        w.item(QStringLiteral("mnuUserChange"))->trigger();
    }

    // One line per report call, in call order.
    QStringList reports_;
    // Build count per window name; a name never built reads as 0.
    QHash<QString, int> made_;
};

TEST_F(MainWindowTest, MenuTreeAsDesigned) {
    mdiMain& w = load();
    QStringList bar;
    for (QAction* a : w.menuBar()->actions()) bar << a->text();
    // Captions are compared whole, including the & of each keyboard mnemonic and any trailing
    // space.
    EXPECT_EQ(bar, (QStringList{"&System", "&Admission", "External Admission", "A&cademic ", "&Reports",
                                "S&taff Information", "Short Messages", "Help"}));
    QStringList system;
    for (QAction* a : w.submenu(QStringLiteral("mnuSystem"))->actions()) system << a->objectName();
    EXPECT_EQ(system, (QStringList{"mnuUserChange", "mnuPWD", "mnuSpace", "mnuSchoolInfo", "mnuSubj", "mnuSysBackup",
                                   "mnuRestore", "mnuSubmit", "mnuServerUpload", "mnusp", "mnuExit"}));
    // The item names are looked up whether the item is a command or a separator.
    EXPECT_TRUE(w.item(QStringLiteral("mnuSpace"))->isSeparator());
    EXPECT_EQ(w.item(QStringLiteral("mnuExit"))->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(w.item(QStringLiteral("mnuExit"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
    EXPECT_EQ(w.item(QStringLiteral("mnuXAdm"))->text(), QStringLiteral("External Admission"));
    EXPECT_EQ(w.item(QStringLiteral("mnuxAdmission"))->text(), QStringLiteral("New Admissoin"));
    EXPECT_EQ(w.item(QStringLiteral("mnuXLSheet"))->text(), QStringLiteral("Excel Sheet for Admitoin Entry"));
    // These items exist but are hidden, and some of them are also disabled.
    for (const char* hidden : {"mnuSubj", "mnuNewReg", "mnuAdmitStat", "mnuCandidateList", "mnuxadmstat",
                               "mnuSMSSettings", "mnuAbtCollege"})
        EXPECT_FALSE(w.item(QString::fromLatin1(hidden))->isVisible()) << hidden;
    for (const char* off : {"mnuSMS", "mnuPhotoImport", "mnuStatCast", "mnuAdmitStat", "mnuSMSSettings"})
        EXPECT_FALSE(w.item(QString::fromLatin1(off))->isEnabled()) << off;
    // The Office Use submenu holds the two year lists.
    EXPECT_EQ(w.yearList(QStringLiteral("mnuRepAdm"))->menu(), w.submenu(QStringLiteral("mnuRepAdmReg")));
    EXPECT_EQ(w.yearList(QStringLiteral("mnuXAdmRep"))->menu(), w.submenu(QStringLiteral("mnuXAdmReg")));
}

// Panel 1 shows the user's name with the sign-in id in brackets, and panel 3 shows today's date in
// the dd-MMM-yyyy form.
TEST_F(MainWindowTest, StatusBarAfterLoad) {
    mdiMain& w = load();
    EXPECT_EQ(w.statusBar()->objectName(), QStringLiteral("stBar"));
    EXPECT_EQ(w.panel(1)->text(), QStringLiteral("User: Administrator (ADMIN)"));
    EXPECT_EQ(w.panel(2)->text(), QStringLiteral("Tips"));
    EXPECT_EQ(w.panel(3)->text(), QStringLiteral("Date: ") + vb::FormatDate(QDate::currentDate(), u"dd-MMM-yyyy"));
    EXPECT_FALSE(app_.gMessengerOpen);
    // Loading registers this window as the single instance reachable through mdiMain::instance().
    EXPECT_EQ(mdiMain::instance(), &w);
}

// Even with every right, an empty database leaves the data items disabled, while items that need
// no data follow the rights.
TEST_F(MainWindowTest, EmptyDatabaseDisablesEveryDataItemWhateverTheRights) {
    provideEverything();
    mdiMain& w = load();
    for (const QString& name : kDataItems) EXPECT_FALSE(enabled(name)) << name.toStdString();
    // The rights items without data needs follow the manager's rights.
    for (const char* n : {"mnuSysBackup", "mnuRestore", "mnuSchoolInfo", "mnuStaff", "mnuStaffReg", "mnuAdmitNew",
                          "mnuPromotions", "mnuSupExam", "mnuReports", "mnuAcademic"})
        EXPECT_TRUE(enabled(QString::fromLatin1(n))) << n;
    // Every year list holds only its "Full Register"; that of the external reports is disabled.
    for (const char* n : {"mnuAdmRegister", "mnuXAReg", "mnuRepAdm", "mnuXAdmRep"}) {
        // ASSERT so the index [0] below is in range.
        ASSERT_EQ(w.yearList(QString::fromLatin1(n))->items().size(), 1) << n;
        EXPECT_EQ(w.yearList(QString::fromLatin1(n))->items()[0]->text(), QStringLiteral("Full Register"));
    }
    // The "Full Register" of the external reports is disabled when there are no students, while
    // the one of the regular reports stays enabled.
    EXPECT_FALSE(w.yearList(QStringLiteral("mnuXAdmRep"))->items()[0]->isEnabled());
    EXPECT_TRUE(w.yearList(QStringLiteral("mnuRepAdm"))->items()[0]->isEnabled());
}

// One student and one key-list row exist, so what stays disabled is withheld by the rights. Bit 1
// grants every item, and 1 | 64 gives the same result as 1 alone.
TEST_F(MainWindowTest, RightsAgainstDataAfterLoad) {
    provideEverything();
    addStudent(QStringLiteral("A"), QStringLiteral("2016-06-01"), 0);
    app_.db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass) VALUES ('2016-17', 1, '1A')"));
    struct Case {
        qint16 mask;
        bool verification, marksEntry, monthly, reports, staff, newAdmissions;
    } cases[] = {
        {1, true, true, true, true, true, true},
        {2, false, false, false, false, false, true},  // key-list data do not grant marks entry
        {4, false, false, false, false, false, false},
        {8, true, false, false, true, false, false},
        {16, true, false, false, true, false, false},
        {24, true, false, false, true, false, false},
        {32, false, true, true, false, false, false},
        {64, false, false, false, false, true, false},
        {1 | 64, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The rights are set before each load, so every pass builds its menus from that mask.
        app_.gUserRights = c.mask;
        mdiMain& w = load();
        EXPECT_EQ(enabled(QStringLiteral("mnuAdmRepVer")), c.verification);
        EXPECT_EQ(enabled(QStringLiteral("mnuTest")), c.marksEntry);
        EXPECT_EQ(enabled(QStringLiteral("mnuAttEntry")), c.monthly);
        EXPECT_EQ(enabled(QStringLiteral("mnuReports")), c.reports);
        EXPECT_EQ(enabled(QStringLiteral("mnuStaff")), c.staff);
        EXPECT_EQ(enabled(QStringLiteral("mnuStaffReg")), c.staff);
        EXPECT_EQ(enabled(QStringLiteral("mnuAdmitNew")), c.newAdmissions);
        // Backup, promotions and supplementary exam need bit 1 alone; every other mask leaves them
        // off.
        EXPECT_EQ(enabled(QStringLiteral("mnuSysBackup")), c.mask & 1);
        EXPECT_EQ(enabled(QStringLiteral("mnuPromotions")), c.mask & 1);
        EXPECT_EQ(enabled(QStringLiteral("mnuSupExam")), c.mask & 1);
        // Whatever the rights, the data items of the registers follow the data.
        EXPECT_TRUE(enabled(QStringLiteral("mnuAdmReg")));
        EXPECT_TRUE(enabled(QStringLiteral("mnuRepKeyList")));
        EXPECT_TRUE(enabled(QStringLiteral("mnuAcademic")));
        w.RefreshKeyListMenus();  // a window's refresh grants nothing the rights withhold
        EXPECT_EQ(enabled(QStringLiteral("mnuTest")), c.marksEntry);
    }
}

// One external student: only the external data items are enabled, and the regular register reports
// the whole register.
TEST_F(MainWindowTest, OnlyExternalStudents) {
    provideEverything();
    addStudent(QStringLiteral("X"), QStringLiteral("2015-06-01"), 1);
    mdiMain& w = load();
    for (const char* n : {"mnuAdmRepVer", "mnuStatCat", "mnuAdmReg", "mnuTCReg"}) EXPECT_FALSE(enabled(QString::fromLatin1(n))) << n;
    for (const char* n : {"mnuxVerify", "mnuXStatCat", "mnuXAdmR", "mnuXTCReg", "mnuRepOffice"})
        EXPECT_TRUE(enabled(QString::fromLatin1(n))) << n;
    // List 1 lists the external year (its parent is disabled); list 3 shows the whole register.
    EXPECT_EQ(w.yearList(QStringLiteral("mnuAdmRegister"))->items()[0]->text(), QStringLiteral("2015"));
    EXPECT_EQ(w.yearList(QStringLiteral("mnuRepAdm"))->items()[0]->text(), QStringLiteral("Full Register"));
    EXPECT_EQ(w.yearList(QStringLiteral("mnuXAdmRep"))->items()[0]->text(), QStringLiteral("Reg - 2015"));
    // The "Full Register" entry passes year 0 to the register report.
    w.yearList(QStringLiteral("mnuRepAdm"))->items()[0]->trigger();
    EXPECT_EQ(reports_, QStringList{QStringLiteral("AdmReg 0")});
}

// iao rows of the academic year decide the two report items: a row with ma 0 enables attendance,
// and one with ma 1 enables marks.
TEST_F(MainWindowTest, AttendanceAndMarksOfTheAcademicYear) {
    provideEverything();
    app_.db().exec(QStringLiteral("INSERT INTO iao (AccYear, ma) VALUES ('2016-17', 0), ('2015-16', 1)"));
    mdiMain& w = load();
    EXPECT_TRUE(enabled(QStringLiteral("mnuAttendanceRep")));
    EXPECT_FALSE(enabled(QStringLiteral("mnuRepMarks")));
    // Marks entered later: the marks refresh enables Marks Statement, the other stays.
    app_.db().exec(QStringLiteral("INSERT INTO iao (AccYear, ma) VALUES ('2016-17', 1)"));
    app_.db().exec(QStringLiteral("DELETE FROM iao WHERE ma=0"));
    // With 1 the marks item is read again and now finds a marks row.
    w.RefreshEntryReportMenus(1);
    EXPECT_TRUE(enabled(QStringLiteral("mnuRepMarks")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuAttendanceRep")));
    // With 0 the attendance item is read again, and the ma 0 row was deleted, so it goes off.
    w.RefreshEntryReportMenus(0);
    EXPECT_FALSE(enabled(QStringLiteral("mnuAttendanceRep")));
    // Students and key-list rows added later appear through their refreshes.
    EXPECT_FALSE(enabled(QStringLiteral("mnuRepOffice")));
    addStudent(QStringLiteral("A"), QStringLiteral("2016-06-01"), 0);
    app_.db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID) VALUES ('2016-17', 1)"));
    w.RefreshStudentMenus();
    w.RefreshKeyListMenus();
    EXPECT_TRUE(enabled(QStringLiteral("mnuRepOffice")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuRepKeyList")));
}

// Signing in again applies the new account's rights to the menus at once, and cancelling keeps the
// current account.
TEST_F(MainWindowTest, ChangeUserAppliesTheNewRights) {
    provideEverything();
    app_.db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID) VALUES ('2016-17', 1)"));
    addAccount(QStringLiteral("MARKS"), QStringLiteral("m1"), QStringLiteral("32"));
    addAccount(QStringLiteral("CLERK"), QStringLiteral("c1"), QStringLiteral("2"));
    app_.gUserRights = 2;
    mdiMain& w = load();
    EXPECT_FALSE(enabled(QStringLiteral("mnuTest")));

    // The id is typed in lower case yet signs in to MARKS, and the panel shows the stored id.
    changeUser(w, QStringLiteral("marks"), QStringLiteral("m1"));
    EXPECT_EQ(w.panel(1)->text(), QStringLiteral("User: MARKS Name (MARKS)"));
    EXPECT_TRUE(enabled(QStringLiteral("mnuTest")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuAttEntry")));
    EXPECT_FALSE(enabled(QStringLiteral("mnuAdmitNew")));

    changeUser(w, QStringLiteral("clerk"), QStringLiteral("c1"));
    EXPECT_FALSE(enabled(QStringLiteral("mnuTest")));
    EXPECT_TRUE(enabled(QStringLiteral("mnuAdmitNew")));

    // Cancel leaves the signed-in user and the menus as they were.
    changeUser(w, QString(), QString());
    EXPECT_EQ(w.panel(1)->text(), QStringLiteral("User: CLERK Name (CLERK)"));
    EXPECT_TRUE(enabled(QStringLiteral("mnuAdmitNew")));
    EXPECT_FALSE(enabled(QStringLiteral("mnuTest")));
}

// Eleven years, newest first: the regular admission list splits after ten items, so item 10 starts
// column 1.
TEST_F(MainWindowTest, YearListsAndTheirColumns) {
    provideEverything();
    for (int y = 2006; y <= 2016; ++y) addStudent(QStringLiteral("S%1").arg(y), QStringLiteral("%1-06-01").arg(y), 0);
    mdiMain& w = load();
    YearMenuList* list = w.yearList(QStringLiteral("mnuAdmRegister"));
    ASSERT_EQ(list->items().size(), 11);
    EXPECT_EQ(list->items()[0]->text(), QStringLiteral("2016"));
    EXPECT_EQ(list->items()[10]->text(), QStringLiteral("2006"));
    EXPECT_EQ(list->columnOf(0), 0);
    EXPECT_EQ(list->columnOf(9), 0);
    EXPECT_EQ(list->columnOf(10), 1);  // the eleventh starts a second column
    // The other lists are not split.
    EXPECT_EQ(w.yearList(QStringLiteral("mnuRepAdm"))->columnOf(10), 0);
    EXPECT_EQ(w.yearList(QStringLiteral("mnuRepAdm"))->items()[10]->text(), QStringLiteral("Reg - 2006"));

    // Columns of 10, 10 and 1 for 21 years; ten years make one column.
    QMenu menu;
    YearMenuList many(&menu, QStringLiteral("test"), nullptr);
    QVector<int> years;
    for (int y = 2020; y > 1999; --y) years << y;
    many.fill(YearListItems(years, QString(), QStringLiteral("0")));
    many.splitColumns(10);
    EXPECT_EQ(many.columnOf(19), 1);
    EXPECT_EQ(many.columnOf(20), 2);
    YearMenuList ten(&menu, QStringLiteral("ten"), nullptr);
    ten.fill(YearListItems(years.mid(0, 10), QString(), QStringLiteral("0")));
    ten.splitColumns(10);
    EXPECT_EQ(ten.columnOf(9), 0);
}

// Choosing a year loads that year's students of that register into gRsStudent, in the stored sort
// order, and opens or reuses the admission window.
TEST_F(MainWindowTest, ChoosingAYearOpensThatRegister) {
    provideEverything();
    addStudent(QStringLiteral("Zeta"), QStringLiteral("2015-06-01"), 1, QStringLiteral("5"));
    addStudent(QStringLiteral("Alpha"), QStringLiteral("2015-07-01"), 1, QStringLiteral("9"));
    addStudent(QStringLiteral("Regular"), QStringLiteral("2015-06-01"), 0, QStringLiteral("1"));
    addStudent(QStringLiteral("Later"), QStringLiteral("2016-06-01"), 1, QStringLiteral("2"));
    mdiMain& w = load();
    YearMenuList* external = w.yearList(QStringLiteral("mnuXAReg"));
    ASSERT_EQ(external->items().size(), 2);
    // Item 0 is the later year, so item 1 is the earlier one.
    EXPECT_EQ(external->items()[1]->text(), QStringLiteral("2015"));

    // With AdmitNo sorting, the student with number "5" comes before the one with "9", so Zeta is
    // first.
    settings::setText(QStringLiteral("SORT"), QStringLiteral("AdmitNo"));
    external->items()[1]->trigger();
    EXPECT_EQ(app_.gExt, 1);
    EXPECT_EQ(settings::text(QStringLiteral("REG"), QString()), QStringLiteral("2015"));
    // Only external students of that year are loaded; the regular student of the same year has ext
    // 0.
    ASSERT_EQ(app_.gRsStudent.recordCount(), 2);  // the regular student of 2015 is not among them
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("Name"), QString()), QStringLiteral("Zeta"));
    QWidget* students = workAreaWindow(QStringLiteral("frmStudents"));
    ASSERT_NE(students, nullptr);
    // The window's Tag property carries the chosen year.
    EXPECT_EQ(students->property("Tag").toString(), QStringLiteral("2015"));

    // A sort setting outside the fixed list orders by name.
    settings::setText(QStringLiteral("SORT"), QStringLiteral("sid; DROP TABLE Students"));
    // Item 1 of the regular list is the earlier year, which holds only the regular student.
    w.yearList(QStringLiteral("mnuAdmRegister"))->items()[1]->trigger();  // 2015 of the regular register
    EXPECT_EQ(app_.gExt, 0);
    ASSERT_EQ(app_.gRsStudent.recordCount(), 1);
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("Name"), QString()), QStringLiteral("Regular"));
    EXPECT_EQ(made_.value(QStringLiteral("frmStudents")), 1);  // the same window, brought to the front
    // The open window is told that gRsStudent holds a new set; a new one loads from it.
    EXPECT_EQ(qobject_cast<StudentsWindowStandIn*>(students)->changes, 1);

    // The report list of the regular register.
    w.yearList(QStringLiteral("mnuRepAdm"))->items()[0]->trigger();
    EXPECT_EQ(reports_, QStringList{QStringLiteral("AdmReg 2015")});
}

// Each command presets the shared window it opens: caption, enabled controls and checked options.
TEST_F(MainWindowTest, CommandsPresetTheWindowsTheyOpen) {
    provideEverything();
    app_.db().exec(QStringLiteral("INSERT INTO iao (AccYear, ma) VALUES ('2016-17', 1)"));
    mdiMain& w = load();
    w.item(QStringLiteral("mnuRepMarks"))->trigger();
    QWidget* marks = workAreaWindow(QStringLiteral("frmMarksRep"));
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->windowTitle(), QStringLiteral("Marks Report"));
    // Marks Report disables chkEnglish, which the result sheet enables again below.
    EXPECT_FALSE(marks->findChild<QWidget*>(QStringLiteral("chkEnglish"))->isEnabled());

    // Final Result Sheet turns the same window into the result sheet.
    w.item(QStringLiteral("mnuRepResultSheet"))->trigger();
    EXPECT_EQ(workAreaWindow(QStringLiteral("frmMarksRep")), marks);
    EXPECT_EQ(marks->windowTitle(), QStringLiteral("Result Sheet"));
    EXPECT_TRUE(marks->findChild<QWidget*>(QStringLiteral("chkEnglish"))->isEnabled());
    EXPECT_TRUE(marks->findChild<QWidget*>(QStringLiteral("lstItem"))->isEnabled());
    EXPECT_FALSE(marks->findChild<QWidget*>(QStringLiteral("lstSubjects"))->isEnabled());
    auto* byExam = marks->findChild<QRadioButton*>(QStringLiteral("optType_0"));
    auto* bySubject = marks->findChild<QRadioButton*>(QStringLiteral("optType_1"));
    // The result sheet checks optType_0 and locks it, overriding the optType_1 check the factory
    // made.
    EXPECT_TRUE(byExam->isChecked());
    EXPECT_FALSE(bySubject->isChecked());
    EXPECT_FALSE(byExam->isEnabled());
    EXPECT_TRUE(marks->findChild<QWidget*>(QStringLiteral("cmdSMS"))->isEnabled());
    w.item(QStringLiteral("mnuRepProgress"))->trigger();
    EXPECT_EQ(marks->windowTitle(), QStringLiteral("Progress Report"));
    EXPECT_FALSE(marks->findChild<QWidget*>(QStringLiteral("cmdSMS"))->isEnabled());
    // Three commands used the one window without building it again.
    EXPECT_EQ(made_.value(QStringLiteral("frmMarksRep")), 1);

    // A window closed by its user is made anew at the next opening.
    marks->close();
    // Delete-on-close defers the deletion, so flushing it removes the old window before the next
    // command looks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.item(QStringLiteral("mnuExApStat"))->trigger();
    EXPECT_EQ(made_.value(QStringLiteral("frmMarksRep")), 2);
    EXPECT_EQ(workAreaWindow(QStringLiteral("frmMarksRep"))->windowTitle(), QStringLiteral("Appearance Statistics"));

    // Supplementary candidates: the class-list window in its candidate mode.
    w.item(QStringLiteral("mnuSupExam"))->trigger();
    QWidget* promotion = workAreaWindow(QStringLiteral("frmPromotion"));
    ASSERT_NE(promotion, nullptr);
    EXPECT_EQ(app_.gPromoMode, QStringLiteral("SUP_EXAM"));
    EXPECT_EQ(promotion->windowTitle(), QStringLiteral("Candidate List - Supplimentry Exam"));
    EXPECT_EQ(promotion->findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(), QStringLiteral("Candidate List"));
    EXPECT_FALSE(promotion->findChild<QWidget*>(QStringLiteral("cmdRollNo"))->isEnabled());

    // Address labels and key list share one report window.
    w.item(QStringLiteral("mnuRepAddressLabel"))->trigger();
    QWidget* keyList = workAreaWindow(QStringLiteral("frmRepKeyList"));
    ASSERT_NE(keyList, nullptr);
    EXPECT_EQ(keyList->windowTitle(), QStringLiteral("Address Labels"));
    // The address-label preset hides both check boxes of the key-list window.
    EXPECT_TRUE(keyList->findChild<QWidget*>(QStringLiteral("chkAddress"))->isHidden());
    EXPECT_TRUE(keyList->findChild<QWidget*>(QStringLiteral("chkPhoto"))->isHidden());

    w.item(QStringLiteral("mnuICard"))->trigger();
    QWidget* gen = workAreaWindow(QStringLiteral("frmGenReport"));
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->windowTitle(), QStringLiteral("Identity Card"));
    EXPECT_EQ(gen->findChild<QListWidget*>(QStringLiteral("lstSrcKeyList"))->selectionMode(),
              QAbstractItemView::MultiSelection);

    // Sending messages marks the messenger as open in the shared state.
    w.item(QStringLiteral("mnuSMSSend"))->trigger();
    EXPECT_TRUE(app_.gMessengerOpen);
}

// Both items open the same grid modally, after setting gMarksMode: 1 for marks entry and 0 for
// monthly attendance. Repeating mnuTest after mnuAttEntry shows the mode is set on every opening.
TEST_F(MainWindowTest, MonthlyGridOpensModallyInItsMode) {
    provideEverything();
    app_.db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID) VALUES ('2016-17', 1)"));
    mdiMain& w = load();
    struct Case {
        const char* item;
        float mode;
    } cases[] = {{"mnuTest", 1}, {"mnuAttEntry", 0}, {"mnuTest", 1}};
    for (const Case& c : cases) {
        bool seen = false;
        // The check runs inside the grid's modal loop and then closes the grid, so trigger()
        // returns.
        whenModalOpens([&seen](QWidget* grid) {
            EXPECT_EQ(grid->objectName(), QStringLiteral("frmAttendm"));
            seen = true;
        });
        w.item(QString::fromLatin1(c.item))->trigger();
        EXPECT_TRUE(seen) << c.item;
        EXPECT_EQ(app_.gMarksMode, c.mode) << c.item;
    }
}

// Register commands set gExt; the report commands that follow use the register set last. The
// statistics commands first ask whether to prepare the detailed form.
TEST_F(MainWindowTest, ReportCommandsAndTheAcademicYearCheck) {
    provideEverything();
    addStudent(QStringLiteral("A"), QStringLiteral("2016-06-01"), 0);
    addStudent(QStringLiteral("B"), QStringLiteral("2016-06-01"), 1);
    mdiMain& w = load();
    w.item(QStringLiteral("mnuxVerify"))->trigger();
    w.item(QStringLiteral("mnuTCReg"))->trigger();
    w.item(QStringLiteral("mnuRepApproval"))->trigger();  // the register last set: regular
    w.item(QStringLiteral("mnuXTCReg"))->trigger();
    w.item(QStringLiteral("mnuRepApproval"))->trigger();  // now the external one
    // Yes means detailed, which is recorded as 1 in the category line.
    prompts_.setNextAnswer(ui::Answer::Yes);
    w.item(QStringLiteral("mnuXStatCat"))->trigger();
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Prepare Detailed admission statistics ?"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Admission Statistics"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(prompts_.last().icon, ui::Icon::None);
    // Each statistics command sets its own report mode: 2 for the external category statistics and
    // 3 for the external caste statistics.
    EXPECT_EQ(app_.gReportMode, 2);  // the external register's statistics
    EXPECT_EQ(reports_, (QStringList{"OMREntry.rpt 0 ext=1", "Approval.rpt 1 ext=0", "Approval.rpt 1 ext=1",
                                     "Category 2016 1 ext=1"}));
    // The caste item of the external register, under its hidden menu.
    reports_.clear();
    // No gives the short form, recorded as 0.
    prompts_.setNextAnswer(ui::Answer::No);
    w.item(QStringLiteral("mnuXStatCast"))->trigger();
    EXPECT_EQ(reports_, QStringList{QStringLiteral("Caste 2016 0 ext=1")});
    EXPECT_EQ(app_.gReportMode, 3);

    // Without an academic year the verification and statistics commands stop at the check.
    reports_.clear();
    // An empty academic year stops these four commands with a critical prompt before any report is
    // made.
    app_.gAcademicYear.clear();
    for (const char* n : {"mnuAdmRepVer", "mnuxVerify", "mnuStatCat", "mnuXStatCat"}) {
        prompts_.clear();
        w.item(QString::fromLatin1(n))->trigger();
        EXPECT_EQ(prompts_.last().text, QStringLiteral("Please set Academic Year in Settings and continue")) << n;
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Improper Settings"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    }
    EXPECT_TRUE(reports_.isEmpty());
    prompts_.clear();
    // Approval does no year check, so it still records one report and shows no prompt.
    w.item(QStringLiteral("mnuRepApproval"))->trigger();  // no check here
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(reports_.size(), 1);
}

// New admissions loads the academic year's students of one register: the regular list leaves out
// the external student and the earlier year.
TEST_F(MainWindowTest, NewAdmissionsOpensTheYearOfTheRegister) {
    provideEverything();
    addStudent(QStringLiteral("Bala"), QStringLiteral("2016-06-01"), 0);
    addStudent(QStringLiteral("Anu"), QStringLiteral("2016-06-02"), 0);
    addStudent(QStringLiteral("Ext"), QStringLiteral("2016-06-01"), 1);
    addStudent(QStringLiteral("Old"), QStringLiteral("2015-06-01"), 0);
    mdiMain& w = load();
    w.item(QStringLiteral("mnuAdmitNew"))->trigger();
    EXPECT_EQ(app_.gExt, 0);
    ASSERT_EQ(app_.gRsStudent.recordCount(), 2);
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("Name"), QString()), QStringLiteral("Anu"));
    // The window's Tag is the year taken from the academic year.
    EXPECT_EQ(workAreaWindow(QStringLiteral("frmStudents"))->property("Tag").toString(), QStringLiteral("2016"));
    auto* students = qobject_cast<StudentsWindowStandIn*>(workAreaWindow(QStringLiteral("frmStudents")));
    ASSERT_NE(students, nullptr);
    EXPECT_EQ(students->changes, 0);  // made after the set was opened: nothing to tell
    // External admission switches the same open window to the one external student and tells it
    // once.
    w.item(QStringLiteral("mnuxAdmission"))->trigger();
    EXPECT_EQ(app_.gExt, 1);
    EXPECT_EQ(app_.gRsStudent.recordCount(), 1);
    EXPECT_EQ(students->changes, 1);
    // A year without admissions opens on an empty list.
    app_.gAcademicYear = QStringLiteral("2020-21");
    // A year with no students still opens, on an empty set.
    w.item(QStringLiteral("mnuAdmitNew"))->trigger();
    EXPECT_EQ(app_.gRsStudent.recordCount(), 0);
}

// OpenAdmissionRegister shows the admission window modally and returns once it closes. Index 1
// with a year loads that year's students of both registers, and index 0 loads every student.
TEST_F(MainWindowTest, TheOlderRegisterCommandShowsAYearOrEveryStudentModally) {
    provideEverything();
    addStudent(QStringLiteral("Bala"), QStringLiteral("2016-06-01"), 0);
    addStudent(QStringLiteral("Ext"), QStringLiteral("2016-06-01"), 1);
    addStudent(QStringLiteral("Anu"), QStringLiteral("2015-06-01"), 0);
    mdiMain& w = load();
    const struct {
        int index;
        const char* tag;
        QStringList names;
    } cases[] = {{1, "2016", {"Bala", "Ext"}}, {0, "0", {"Anu", "Bala", "Ext"}}};
    for (const auto& c : cases) {
        bool mainEnabled = true;
        QString caption, tag;
        // Runs inside the modal wait, while the main window's menu bar and work area should be
        // disabled.
        QTimer::singleShot(0, &w, [&] {
            auto* students = w.findChild<StudentsWindowStandIn*>();
            ASSERT_NE(students, nullptr);
            EXPECT_TRUE(students->isVisible());
            EXPECT_TRUE(students->isModal());
            // True if either part were still usable, so the false expected below means both were
            // disabled while the window was up.
            mainEnabled = w.menuBar()->isEnabled() || w.mdiArea()->isEnabled();
            caption = students->windowTitle();
            tag = students->property("Tag").toString();
            students->close();
        });
        w.OpenAdmissionRegister(c.index, QString::fromLatin1(c.tag));
        EXPECT_FALSE(mainEnabled);
        // Both parts are enabled again once the window has closed.
        EXPECT_TRUE(w.menuBar()->isEnabled());
        EXPECT_TRUE(w.mdiArea()->isEnabled());
        EXPECT_EQ(caption, QStringLiteral("Admission Register"));
        EXPECT_EQ(tag, QString::fromLatin1(c.tag));
        QStringList names;
        for (app_.gRsStudent.moveFirst(); !app_.gRsStudent.eof(); app_.gRsStudent.moveNext())
            names << db::FieldText(app_.gRsStudent, QStringLiteral("Name"), QString());
        EXPECT_EQ(names, c.names) << c.index;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed window goes
    }
}

// No factories are registered here, so each command that opens a window stays disabled and
// commands with their own dialogs stay enabled.
TEST_F(MainWindowTest, CommandsOfWindowsNotYetInTheProgramStayDisabled) {
    load();
    for (const char* n : {"mnuSchoolInfo", "mnuSysBackup", "mnuRestore", "mnuAdmitNew", "mnuKeyList", "mnuPromotions",
                          "mnuAttDaily", "mnuStaffReg", "mnuImport", "mnuFee", "mnuRepStudent", "mnuUpdate"})
        EXPECT_FALSE(enabled(QString::fromLatin1(n))) << n;
    for (const char* n : {"mnuUserChange", "mnuPWD", "mnuExit", "mnuAbout", "mnuUserManual", "mnuXLSheet"})
        EXPECT_TRUE(enabled(QString::fromLatin1(n))) << n;
    // The register year items need the admission window too.
    addStudent(QStringLiteral("A"), QStringLiteral("2016-06-01"), 0);
    // Loading again after adding a student: the year items and verification still stay disabled
    // with no admission window registered.
    load();
    EXPECT_FALSE(main_->yearList(QStringLiteral("mnuAdmRegister"))->items()[0]->isEnabled());
    EXPECT_FALSE(main_->yearList(QStringLiteral("mnuRepAdm"))->items()[0]->isEnabled());
    EXPECT_FALSE(enabled(QStringLiteral("mnuAdmRepVer")));
}

// A factory that ignores the parent makes a top-level window, which the main window shows without
// putting it in the work area.
TEST_F(MainWindowTest, AWindowMadeWithoutParentStaysOnItsOwn) {
    QPointer<QWidget> restore;
    mainWindowServices().windows.insert(QStringLiteral("frmRestore"), [&restore](AppState&, QWidget*) {
        restore = new QWidget;
        restore->setAttribute(Qt::WA_DeleteOnClose);
        return restore.data();
    });
    mdiMain& w = load();
    ASSERT_TRUE(enabled(QStringLiteral("mnuRestore")));
    w.item(QStringLiteral("mnuRestore"))->trigger();
    ASSERT_FALSE(restore.isNull());
    EXPECT_TRUE(restore->isWindow());
    EXPECT_TRUE(restore->isVisible());
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    // It outlives the main window, which a restore unloads.
    app_.gRestoring = true;
    w.close();
    main_.reset();
    EXPECT_FALSE(restore.isNull());
    // Deleted by hand because nothing else owns it.
    delete restore.data();
}

// The second trigger brings back the open password window instead of adding another.
TEST_F(MainWindowTest, ChangePasswordOpensItsWindowOnce) {
    mdiMain& w = load();
    w.item(QStringLiteral("mnuPWD"))->trigger();
    w.item(QStringLiteral("mnuPWD"))->trigger();
    int found = 0;
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmPWD")) ++found;
    EXPECT_EQ(found, 1);
}

// Ctrl+X is both Exit's shortcut and the text box cut key: a focused text box gets the key, and
// otherwise Exit runs.
TEST_F(MainWindowTest, ExitKeepsCtrlXForAFocusedTextBox) {
    provideEverything();
    mdiMain& w = load();
    w.show();
    // The window must be active, or key events and shortcuts do not reach its widgets.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.item(QStringLiteral("mnuKeyList"))->trigger();
    auto* box = workAreaWindow(QStringLiteral("frmKeyList"))->findChild<QLineEdit*>(QStringLiteral("txtAny"));
    box->setText(QStringLiteral("Ravi"));
    box->selectAll();
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    // The selected text was cut, so the text box, not Exit, took the key.
    EXPECT_EQ(box->text(), QString());  // cut
    EXPECT_EQ(quits_, 0);
    // The database stays open because Exit did not run.
    EXPECT_NE(app_.gCn, nullptr);

    // Without a text box in focus Ctrl+X chooses Exit: the database closes and the program ends.
    w.menuBar()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w.menuBar(), Qt::Key_X, Qt::ControlModifier);
    // quits_ is raised by the callback the fixture passes to beginMainWindow.
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(app_.gCn, nullptr);
}

// A close during a restore closes the database but does not end the program.
TEST_F(MainWindowTest, ClosingDuringARestoreDoesNotEndTheProgram) {
    mdiMain& w = load();
    app_.gRestoring = true;
    w.close();
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(app_.gCn, nullptr);
}

// A window inside the main window whose button lets events run in the middle of its database
// work, and the main window closed by close() (as a log-out closes it) while they run: the work
// reads the database as it goes on, and the database closes only once it has returned.
TEST_F(MainWindowTest, ClosedWhileAWindowsWorkLetsEventsRunTheDatabaseClosesAfterIt) {
    addStudent(QStringLiteral("RAVI"), QStringLiteral("2016-06-01"), 0);
    mdiMain& w = load();
    w.show();
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("frmWork"));
    auto* button = new QPushButton(QStringLiteral("Work"), window);
    QStringList seen;
    QObject::connect(button, &QPushButton::clicked, window, [&] {
        // The step is held for the whole handler, including the nested event loop below.
        const DatabaseStep step(app_);
        // Runs inside the processEvents call below, while the step is still held, and records
        // whether close() closed the database at once.
        QTimer::singleShot(0, &w, [&] {
            w.close();
            seen << (app_.gCn ? QStringLiteral("open after close") : QStringLiteral("closed by close"));
        });
        QApplication::processEvents();
        // Runs after the close, so the query succeeds only if the database is still open.
        seen << QStringLiteral("%1 student").arg(app_.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt());
    });
    w.showModeless(window);
    button->click();
    EXPECT_EQ(seen, (QStringList{"open after close", "1 student"}));
    // The program has not ended when the click returns; the ending comes once the step is over.
    EXPECT_EQ(quits_, 0);
    // Waits up to 2000 ms for the deferred ending.
    EXPECT_EVENTUALLY_EQ(quits_, 1, 2000);
    EXPECT_EQ(app_.gCn, nullptr);
}

// The background is drawn over the work area from the logo and the message of the day.
TEST_F(MainWindowTest, BackgroundWithLogoAndMessage) {
    // With no message rows the default message is shown.
    app_.db().exec(QStringLiteral("DELETE FROM message"));
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(QColor(0, 200, 0));
    ASSERT_TRUE(logo.save(folders_.dataFolder() + QStringLiteral("/LOGO.JPG"), "JPG"));
    // An empty second picture counts as no picture, so no error prompt follows.
    QFile empty(folders_.dataFolder() + QStringLiteral("/DONAR.JPG"));  // an empty second picture: absent
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    mdiMain& w = load();
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(app_.gLogoLoaded);
    EXPECT_EQ(w.messageOfDay().text, QStringLiteral("Have a good day"));
    w.showNormal();
    QApplication::processEvents();
    // The background is drawn at the size of the work area's viewport.
    EXPECT_EQ(w.background().size(), w.mdiArea()->viewport()->size());
    EXPECT_FALSE(w.background().isNull());

    // Dragged smaller than the least size, the window is set back to it.
    w.resize(300, 200);
    QApplication::processEvents();
    EXPECT_GE(w.frameGeometry().width(), MinimumOuterSize().width());
    EXPECT_GE(w.frameGeometry().height(), MinimumOuterSize().height());
}

// A file that is not a picture, in either of the two picture slots, gives one error prompt and
// clears gLogoLoaded.
TEST_F(MainWindowTest, PicturesThatAreNotPicturesAreReportedOnce) {
    struct Case {
        const char* logo;
        const char* second;
    } cases[] = {{"not a picture", nullptr}, {nullptr, "not a picture"}};
    for (const Case& c : cases) {
        prompts_.clear();
        // Set true before each load so that clearing it can be seen.
        app_.gLogoLoaded = true;
        // Both files are removed because the passes share the data folder.
        QFile::remove(folders_.dataFolder() + QStringLiteral("/logo.jpg"));
        QFile::remove(folders_.dataFolder() + QStringLiteral("/donar.jpg"));
        auto write = [this](const char* name, const char* content) {
            QFile f(folders_.dataFolder() + u'/' + QString::fromLatin1(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
        if (c.logo) write("logo.jpg", c.logo);
        if (c.second) write("donar.jpg", c.second);
        mdiMain& w = load();
        w.show();
        QApplication::processEvents();
        // Exactly one prompt, even though the window is both loaded and shown.
        ASSERT_EQ(prompts_.shown().size(), 1);
        EXPECT_EQ(prompts_.last().text, QStringLiteral("Failed to load College Logo ! Please retry to update from settings"));
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Error loading Logo"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
        EXPECT_FALSE(app_.gLogoLoaded);
    }
}

// The manual is opened through the shell opener set here. Without the file, a note is shown and
// the opener is not called.
TEST_F(MainWindowTest, UserManualThroughTheShell) {
    QVector<ShellRequest> opened;
    setShellOpener([&opened](const ShellRequest& r) {
        opened << r;
        return 42;
    });
    mdiMain& w = load();
    w.item(QStringLiteral("mnuUserManual"))->trigger();  // no manual in the program folder
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(prompts_.last().text,
              QStringLiteral("Due to system error cannot open User Manual\r\nPlease find user manual in start menu"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva PU"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);

    // Once the file exists, the opener gets its path with the verb "open" and no prompt appears.
    QFile manual(folders_.programFolder() + QStringLiteral("/UserManual.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF-1.4\n");
    manual.close();
    prompts_.clear();
    w.item(QStringLiteral("mnuUserManual"))->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].file.endsWith(QStringLiteral("/UserManual.pdf")));
    EXPECT_EQ(opened[0].verb, QStringLiteral("open"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    // Unset so that later tests do not reach this lambda.
    setShellOpener(nullptr);
}

// The About box and its System Info window, both checked while their modal loops run, then the
// lines that SystemInfoLines builds.
TEST_F(MainWindowTest, AboutBoxAndSystemInformation) {
    app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
    mdiMain& w = load();
    bool seen = false;
    whenModalOpens([&seen](QWidget* about) {
        seen = true;
        EXPECT_EQ(about->objectName(), QStringLiteral("frmAbout"));
        EXPECT_TRUE(about->windowTitle().startsWith(QStringLiteral("Tarneva Razuvo (PU) - a product of ")));
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                  QStringLiteral("PU College Students Information Management"));
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 6.9.6"));
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
                  QStringLiteral("Pre Universirty College student data management system."));
        EXPECT_EQ(about->findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
        // System Info opens its own small window over the About box.
        bool info = false;
        // Scheduled inside the About check, before the click, so it runs in the System Info
        // window's own modal loop.
        whenModalOpens([&info](QWidget* sys) {
            info = true;
            const QString text = sys->findChild<QPlainTextEdit*>(QStringLiteral("txtInfo"))->toPlainText();
            EXPECT_TRUE(text.contains(QStringLiteral("Qt: ") + QString::fromLatin1(qVersion())));
            EXPECT_TRUE(text.contains(QStringLiteral("SQLCipher: ")));
        });
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
        EXPECT_TRUE(info);
    });
    w.item(QStringLiteral("mnuAbout"))->trigger();
    EXPECT_TRUE(seen);

    // The lines name the data, photo and program folders.
    const QStringList lines = SystemInfoLines(app_);
    EXPECT_TRUE(lines.contains(QStringLiteral("Data folder: ") + folders_.dataFolder()));
    EXPECT_TRUE(lines.contains(QStringLiteral("Photo folder: ") + app_.gPhotoFolder));
    EXPECT_TRUE(lines.contains(QStringLiteral("Program folder: ") + folders_.programFolder()));

    // Enter and Esc both close the box.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        frmAbout about(app_);
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible());
    }
}

// Each window must show every caption and entry whole at its default size; CutTexts lists any text
// that is cut short.
TEST_F(MainWindowTest, WindowsShowTheirCaptionsAndEntriesWhole) {
    // Each at its default size, with the texts a college gives it.
    app_.gCollegeName = QStringLiteral("Government Pre-University College for Girls");
    app_.gCollegePlace = QStringLiteral("Chikkaballapura");
    app_.gAcademicYear = QStringLiteral("2016-17");
    // The id of the first account, so windows that read the signed-in user find one.
    app_.gUserId = app_.db().scalar(QStringLiteral("SELECT ID FROM mastar")).toInt();
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new frmAbout(app_));
    windows.emplace_back(new frmSysInfo(app_));
    windows.emplace_back(new frmLogin(app_));
    windows.emplace_back(new frmPWD(app_));
    auto* splash = new frmSplash();
    splash->lblAccYear()->setText(QStringLiteral("Academic Year :2016-17"));
    splash->lblInstitution()->setText(app_.gCollegeName + QStringLiteral(", ") + app_.gCollegePlace);
    windows.emplace_back(splash);
    // The main window belongs to the fixture, so it is put in the vector only to share the loop.
    windows.emplace_back(&load());
    for (const auto& w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QStringList cuts = testing_support::CutTexts(w.get());
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
    }
    // Released so that the vector does not delete the fixture's window.
    windows.back().release();  // the fixture's own
}

}  // namespace
