// The main window's ways in: Admission > TC Register and External Admission > TC Register open the
// one register window inside the main window for their register kind, and the register's New TC
// and the main window's own opener show the one issue window with no student.
#include "MainWindowHost.h"
#include "RecordsFixture.h"

#include "admission/frmStudents.h"
#include "records/frmTCIssueReg.h"
#include "records/frmTCReg.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace tc_menu_test {

// Builds on the records fixture and also hosts a real main window, so menu items, the register
// window and the issue window are all created through the main window's own window factories.
class TCMenuTest : public records_test::RecordsTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The issue window's shared state is cleared here and again in TearDown, so no test sees a
        // student or number left behind by an earlier one.
        records::tcIssueState() = {};
        beginMainWindow();
        // The factories are registered before openMainWindow, so every menu and button these tests
        // use builds its window under the main window.
        mainWindowServices().windows.insert(QStringLiteral("frmTCReg"), MakeTCRegisterWindow);
        mainWindowServices().windows.insert(QStringLiteral("frmStudents"), MakeStudentsWindow);
        mainWindowServices().windows.insert(QStringLiteral("frmTCIssueReg"), [](AppState& state, QWidget* parent) -> QWidget* {
            return frmTCIssueReg::instanceFor(state, parent);
        });
        openMainWindow(app_);
    }
    void TearDown() override {
        endMainWindow();
        records::tcIssueState() = {};
    }
    // This searches the whole main window by object name, so it returns nullptr once the register
    // has been closed and deleted.
    frmTCReg* registerWindow() { return main_->findChild<frmTCReg*>(QStringLiteral("frmTCReg")); }
    // Closed windows are removed through deferred deletion. Without the DeferredDelete pass, a
    // closed register would still be found by registerWindow() and would be reused instead of
    // rebuilt.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(TCMenuTest, EachAdmissionMenuOpensTheRegisterOfItsKind) {
    // The last argument is the register kind. Each kind gets one certificate from a different
    // calendar year, so the year list shows which kind a window was built for.
    addCertificate(records_test::kRavi, "001/2016-17", "2017-04-01", 0);
    addCertificate(records_test::kSeema, "002/2016-17", "2016-04-01", 1);
    ASSERT_TRUE(main_->item(QStringLiteral("mnuTCReg"))->isEnabled());
    main_->item(QStringLiteral("mnuTCReg"))->trigger();
    frmTCReg* first = registerWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(first->parentWidget()), nullptr);
    EXPECT_EQ(first->registerKind(), 0);
    // Item 0 of the year list is "All", so item 1 is the first real year: 2017, from the kind-0
    // certificate.
    EXPECT_EQ(namedChild<QComboBox>(first, "lstTCRegYear")->itemText(1), QStringLiteral("2017"));
    // The other menu only brings the open window forward.
    main_->item(QStringLiteral("mnuXTCReg"))->trigger();
    // The window found is the same object, still of kind 0, even though the second menu has run.
    EXPECT_EQ(registerWindow(), first);
    EXPECT_EQ(first->registerKind(), 0);
    // The external menu still sets the global register kind to 1, although the window it raised
    // keeps kind 0.
    EXPECT_EQ(app_.gExt, 1.0f);

    first->close();
    // Once the close and the deferred delete have run, the next trigger has to build a fresh
    // register, which takes kind 1 from gExt.
    settle();
    main_->item(QStringLiteral("mnuXTCReg"))->trigger();
    ASSERT_NE(registerWindow(), nullptr);
    EXPECT_EQ(registerWindow()->registerKind(), 1);
    EXPECT_EQ(namedChild<QComboBox>(registerWindow(), "lstTCRegYear")->itemText(1), QStringLiteral("2016"));

    // New TC: the one issue window, inside the main window, with no student.
    namedChild<QPushButton>(registerWindow(), "cmdNewTC")->click();
    // The issue window opens through the event loop, so events are processed before looking for
    // its single instance.
    settle();
    frmTCIssueReg* issue = frmTCIssueReg::instance();
    ASSERT_NE(issue, nullptr);
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(issue->parentWidget()), nullptr);
    EXPECT_EQ(namedChild<QLineEdit>(issue, "txtStudent")->text(), QString());
    // With no student chosen, the number field shows "?" rather than a proposed number.
    EXPECT_EQ(namedChild<QLineEdit>(issue, "txtTCNo")->text(), QStringLiteral("?"));
}

TEST_F(TCMenuTest, TheMainWindowsOpenerShowsTheIssueWindowWithNoStudent) {
    // This first opens the issue window on a student, so the test can check what the main window's
    // opener keeps and what it resets.
    ShowTCIssueWindow(app_, records_test::kRavi);
    settle();
    frmTCIssueReg* issue = frmTCIssueReg::instance();
    ASSERT_NE(issue, nullptr);
    ASSERT_EQ(namedChild<QLineEdit>(issue, "txtStudent")->text(), QStringLiteral("RAVI KUMAR"));
    // A marker Tag of "2" shows whether OpenTCIssue touches the existing window. It resets the Tag
    // to "0" but keeps the name.
    namedChild<QLineEdit>(issue, "txtStudent")->setProperty("Tag", QStringLiteral("2"));
    main_->OpenTCIssue();
    settle();
    EXPECT_EQ(frmTCIssueReg::instance(), issue);
    EXPECT_EQ(namedChild<QLineEdit>(issue, "txtStudent")->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(namedChild<QLineEdit>(issue, "txtStudent")->text(), QStringLiteral("RAVI KUMAR"));
}

TEST_F(TCMenuTest, AdmissionDetailsShowsTheChosenStudentInTheAdmissionWindow) {
    // Seema's certificate is in the external register and Ravi's in the ordinary one. The list
    // shows every kind sorted by number, so Ravi's "002" is row 1.
    addCertificate(records_test::kSeema, "001/2016-17", "2017-04-01", 1);
    addCertificate(records_test::kRavi, "002/2016-17", "2017-04-02", 0);
    main_->item(QStringLiteral("mnuTCReg"))->trigger();
    frmTCReg* reg = registerWindow();
    ASSERT_NE(reg, nullptr);
    auto* list = namedChild<QTreeWidget>(reg, "lstTCReg");
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    // A real mouse click is used because setting the current item alone does not choose a student.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(reg->selectedStudent(), records_test::kRavi);
    namedChild<QPushButton>(reg, "cmdAdmDetails")->click();
    settle();
    QWidget* students = main_->findChild<QWidget*>(QStringLiteral("frmStudents"));
    ASSERT_NE(students, nullptr);
    EXPECT_TRUE(students->property("Tag").toString().isEmpty());  // the register leaves the tag alone
    // The admission window is expected to load only the chosen student into gRsStudent.
    ASSERT_EQ(app_.gRsStudent.recordCount(), 1);
    EXPECT_EQ(app_.gRsStudent.field(QStringLiteral("sid")).toInt(), records_test::kRavi);
}

}  // namespace tc_menu_test
