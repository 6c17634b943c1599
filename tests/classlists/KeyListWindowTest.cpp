// The key-list browser driven offscreen: opening with and without the stored register, the two
// views, header sorting, picking and the pop-up commands, the filters and the search panel, the
// export panel with its export, and Close.
#include "ClassListFixture.h"

#include "../platform/workbook/OpenPyxl.h"
#include "classlists/frmKeyList.h"
#include "common/ShellOpen.h"
#include "platform/runtime/UserStore.h"
#include "shell/mdiMain.h"
#include "WholeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using classlists_test::ClassListTest;
using classlists_test::kArts;
using classlists_test::kScience;
using classlists_test::NewStudent;

namespace keylist_window_test {

// Fixture for the key-list window: ClassListTest supplies the database, app state, prompts and
// folders, and WindowControls<frmKeyList> supplies window_, child<>() lookups by object name and
// choose() for combo boxes.
class KeyListWindowTest : public ClassListTest, protected testing_support::WindowControls<frmKeyList> {
protected:
    void SetUp() override {
        ClassListTest::SetUp();
        // Every shell-open request is recorded in opened_ and answered with shellAnswer_. Tests
        // can then check which file an export asked the desktop to open, and steer whether that
        // counts as success.
        setShellOpener([this](const ShellRequest& r) {
            opened_ << r.file;
            return shellAnswer_;
        });
    }
    void TearDown() override {
        // Deleting through data() is a no-op when a test has already closed the window. Flushing
        // DeferredDelete afterwards removes anything the window scheduled with deleteLater before
        // the opener is cleared and the base fixture tears down.
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setShellOpener(nullptr);
        ClassListTest::TearDown();
    }
    frmKeyList& open() {
        window_ = new frmKeyList(app_);
        window_->show();
        return *window_;
    }
    QStringList items(const char* list) { return classlists_test::ListItems(window_, list); }
    QAction* action(const char* name) { return child<QAction>(name); }
    // Reads column c of the top-level rows in their displayed order, so sorting and refills show
    // up directly in the returned list.
    QStringList column(int c) {
        QStringList texts;
        auto* list = child<QTreeWidget>("lstSrcKeyList");
        for (int n = 0; n < list->topLevelItemCount(); ++n) texts << list->topLevelItem(n)->text(c);
        return texts;
    }
    QStringList names() { return column(2); }
    QString strength() { return child<QLabel>("lblStdStrength")->text(); }
    // Emits sectionClicked directly rather than simulating a mouse press, so the window's sort
    // handler runs without depending on header geometry.
    void clickHeader(int c) { emit child<QTreeWidget>("lstSrcKeyList")->header()->sectionClicked(c); }
    // Releases a mouse button over the list row (or below the rows when row is -1).
    void releaseOver(int row, Qt::MouseButton button) {
        auto* list = child<QTreeWidget>("lstSrcKeyList");
        // Ten pixels in and three above the viewport's bottom edge, a point that lies below every
        // row when only a few are listed.
        QPoint at(10, list->viewport()->height() - 3);
        if (row >= 0) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            // The row is selected before the release so the window sees a single picked row, and
            // the release lands at the centre of that row's rectangle.
            list->clearSelection();
            item->setSelected(true);
            at = list->visualItemRect(item).center();
        }
        QTest::mouseRelease(list->viewport(), button, {}, at);
    }
    // Science 2016: Ravi, Asha (girl), Bharath; Arts 2016: Zoya (girl); external Science 2016: Xavier.
    // Key list 2016-17: 1-A Bharath 1, Asha 2; 2015-16: 1-A Ravi 1.
    void college() {
        ravi = admit(QStringLiteral("RAVI KUMAR"));
        asha = admit(QStringLiteral("asha"), 0);
        bharath = admit(QStringLiteral("Bharath"));
        admit(QStringLiteral("Zoya"), 0, kArts);
        NewStudent x;
        x.name = QStringLiteral("Xavier");
        x.ext = 1;
        admit(x);
        db().exec(QStringLiteral("UPDATE Students SET DOB='1999-02-03' WHERE sid=?"), {bharath});
        db().exec(QStringLiteral("UPDATE Students SET DOB='2000-02-03' WHERE sid IN (?, ?)"), {ravi, asha});
        // Roll numbers decide the key-list order: in 2016-17, 1-A lists Bharath (1) before Asha
        // (2), and only Ravi sits in 2015-16.
        place(bharath, QStringLiteral("1-A"), 1);
        place(asha, QStringLiteral("1-A"), 2);
        place(ravi, QStringLiteral("1-A"), 1, QStringLiteral("2015-16"));
    }
    void registerOf2016() {
        choose("lstCourse", QStringLiteral("Science"));
        choose("lstAdmReg", QStringLiteral("2016"));
    }

    // Files passed to the shell opener, in request order.
    QStringList opened_;
    int shellAnswer_ = 42;  // above 32: the desktop opened the file
    // Student ids filled by college(); tests that skip it leave them 0.
    qint32 ravi = 0, asha = 0, bharath = 0;
};

TEST_F(KeyListWindowTest, OpensOnTheRegisterViewWithNothingListed) {
    college();
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Student Keylist"));
    EXPECT_EQ(child<QComboBox>("lstExternal")->currentText(), QStringLiteral("Regular Admission"));
    EXPECT_EQ(settings::text(QStringLiteral("ADMIT")), QStringLiteral("0")) << "written back on opening";
    EXPECT_EQ(items("lstAdmReg"), (QStringList{QStringLiteral("2016")}));
    // No year is preselected, so the list stays empty until one is chosen.
    EXPECT_EQ(child<QComboBox>("lstAdmReg")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>("lstCourse")->currentText(), QStringLiteral("Arts"));
    EXPECT_EQ(items("lstScheme"), (QStringList{QStringLiteral("-"), QStringLiteral("11121314, HEPS")}));
    EXPECT_EQ(child<QComboBox>("lstScheme")->currentText(), QStringLiteral("-"));
    EXPECT_TRUE(child<QRadioButton>("optRegister_0")->isChecked());
    EXPECT_FALSE(child<QComboBox>("lstClass")->isVisible());
    EXPECT_FALSE(child<QComboBox>("lstAccYear")->isVisible());
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItemCount(), 0);
    EXPECT_EQ(strength(), QStringLiteral("Total Students :"));
    const QStringList headings = {QStringLiteral("Sl No"), QStringLiteral("Admition No"), QStringLiteral("Student Name"),
                                  QStringLiteral("Father Name"), QStringLiteral("Birth Date"), QStringLiteral("Sex"),
                                  QStringLiteral("Combination"), QString()};
    auto* header = child<QTreeWidget>("lstSrcKeyList")->headerItem();
    // Eight columns; the last has an empty heading.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(header->text(c), headings[c]);
    EXPECT_FALSE(child<QPushButton>("cmdExport")->isEnabled());
    EXPECT_EQ(child<QPushButton>("cmdExit")->toolTip(), QStringLiteral("Exit"));
    EXPECT_FALSE(child<QGroupBox>("fraExport")->isVisible());
    EXPECT_FALSE(child<QGroupBox>("fraInput")->isVisible());
    EXPECT_FALSE(child<QTimer>("Timer1")->isActive());
    EXPECT_EQ(child<QComboBox>("lstSortOrder")->currentIndex(), -1);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
    // Choosing a year lists its students of the register, numbered.
    registerOf2016();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Asha"), QStringLiteral("Bharath"), QStringLiteral("Ravi Kumar")}));
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
    // Birth dates appear as day-month-two-digit-year: 2000-02-03 becomes "03-Feb-00".
    EXPECT_EQ(column(4), (QStringList{QStringLiteral("03-Feb-00"), QStringLiteral("03-Feb-99"), QStringLiteral("03-Feb-00")}));
    EXPECT_EQ(column(5), (QStringList{QStringLiteral("Girl"), QStringLiteral("Boy"), QStringLiteral("Boy")}));
    EXPECT_EQ(strength(), QStringLiteral("Student Strength : 3"));
    // Sort by Birth Date waits for the next choice.
    child<QCheckBox>("chkSortDOB")->setChecked(true);
    EXPECT_EQ(names().first(), QStringLiteral("Asha"));
    choose("lstExternal", QStringLiteral("External Admission"));
    EXPECT_EQ(settings::text(QStringLiteral("ADMIT")), QStringLiteral("1"));
    // External Admission lists only the external student, Xavier.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Xavier")}));
    choose("lstExternal", QStringLiteral("Regular Admission"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bharath"), QStringLiteral("Asha"), QStringLiteral("Ravi Kumar")}));
    // A combination with nobody empties the list and keeps the count.
    choose("lstScheme", QStringLiteral("21222325, PCMC"));
    // The count label is only rewritten when rows are found, so it still shows the 3 from the
    // previous fill.
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItemCount(), 0);
    EXPECT_EQ(strength(), QStringLiteral("Student Strength : 3"));

    // Reopened, the register chosen last.
    choose("lstExternal", QStringLiteral("External Admission"));
    delete window_.data();
    open();
    EXPECT_EQ(child<QComboBox>("lstExternal")->currentText(), QStringLiteral("External Admission"));
}

TEST_F(KeyListWindowTest, KeyListViewWaitsForAClassAndSortsByHeader) {
    college();
    open();
    choose("lstCourse", QStringLiteral("Science"));
    child<QRadioButton>("optRegister_1")->click();
    // The key-list view swaps the year box for class and academic-year boxes. Academic years come
    // newest first with the first preselected, but no class is chosen, so nothing is listed yet.
    EXPECT_FALSE(child<QComboBox>("lstAdmReg")->isVisible());
    EXPECT_TRUE(child<QComboBox>("lstClass")->isVisible());
    EXPECT_EQ(items("lstAccYear"), (QStringList{QStringLiteral("2016-17"), QStringLiteral("2015-16")}));
    EXPECT_EQ(child<QComboBox>("lstAccYear")->currentText(), QStringLiteral("2016-17"));
    EXPECT_EQ(items("lstClass"), (QStringList{QStringLiteral("1-A")}));
    EXPECT_EQ(child<QComboBox>("lstClass")->currentIndex(), -1);
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItemCount(), 0);
    choose("lstClass", QStringLiteral("1-A"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bharath"), QStringLiteral("Asha")}));
    // Each click reverses the order, also on another column.
    clickHeader(2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bharath"), QStringLiteral("Asha")})) << "first click: descending";
    clickHeader(2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Asha"), QStringLiteral("Bharath")}));
    // The third click is descending again, now on Sl No, giving 002 then 001.
    clickHeader(0);
    EXPECT_EQ(column(0), (QStringList{QStringLiteral("002"), QStringLiteral("001")}));
    // The order stays for the next fill.
    choose("lstAccYear", QStringLiteral("2015-16"));
    choose("lstClass", QStringLiteral("1-A"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ravi Kumar")}));
}

TEST_F(KeyListWindowTest, SlNoSortsAsTextBeyond999Rows) {
    {
        // One transaction keeps the 1001 inserts quick. Names are zero-padded to four digits, so
        // their order matches admission order.
        db::Transaction t(db());
        for (int n = 0; n < 1001; ++n) admit(QStringLiteral("S%1").arg(n, 4, 10, QChar(u'0')));
        t.commit();
    }
    open();
    registerOf2016();
    ASSERT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItemCount(), 1001);
    // Two clicks leave Sl No ascending. Numbers pad to three digits and then grow to four, so text
    // order runs "100", "1000", "1001", "101": 1000 directly follows 100, and 101 comes two places
    // after 1000.
    clickHeader(0);
    clickHeader(0);
    const QStringList sl = column(0);
    EXPECT_EQ(sl.indexOf(QStringLiteral("1000")), sl.indexOf(QStringLiteral("100")) + 1) << "\"1000\" before \"101\"";
    EXPECT_EQ(sl.indexOf(QStringLiteral("101")), sl.indexOf(QStringLiteral("1000")) + 2);
}

TEST_F(KeyListWindowTest, PickingDetailsPayFeeAndTheStatistics) {
    college();
    mainWindowServices().windows.insert(QStringLiteral("frmStudents"), [](AppState&, QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setObjectName(QStringLiteral("frmStudents"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    QVector<qint32> paid;
    QStringList statistics;
    // The fee and statistics services only record their arguments, so the test checks what the
    // window passes without opening real forms.
    mainWindowServices().showFeeReceiptForm = [&](AppState&, qint32 sid) { paid << sid; };
    mainWindowServices().buildAdmStatByCategory = [&](AppState& state, const QString& year, bool detailed) {
        statistics << QStringLiteral("%1 %2 ext %3").arg(year).arg(detailed).arg(state.gExt);
    };
    mdiMain main(app_);
    // main lives on the stack, so it must not delete itself when closed.
    main.setAttribute(Qt::WA_DeleteOnClose, false);
    open();
    // Print TC is triggered later with nobody picked and nothing is checked about its outcome;
    // here only its presence is checked.
    EXPECT_FALSE(action("mnuPrnTC")->text().isEmpty());
    registerOf2016();
    // A right click below the rows opens the menu; with nobody picked, Details and Pay Fee do nothing.
    releaseOver(-1, Qt::RightButton);
    // The menu is hidden again so the following releases reach the list.
    EXPECT_TRUE(window_->popupMenu()->isVisible());
    window_->popupMenu()->hide();
    child<QTreeWidget>("lstSrcKeyList")->clearSelection();
    // A left release away from any row leaves no pick, reported as student 0.
    releaseOver(-1, Qt::LeftButton);
    EXPECT_EQ(window_->selectedStudent(), 0);
    action("mnuAdmDetails")->trigger();
    EXPECT_FALSE(app_.gRsStudent.isOpen());
    action("mnuPayFee")->trigger();
    EXPECT_TRUE(paid.isEmpty());
    action("mnuPrnTC")->trigger();

    // Row 1 of the register order Asha, Bharath, Ravi Kumar is Bharath.
    releaseOver(1, Qt::LeftButton);
    EXPECT_EQ(window_->selectedStudent(), bharath);
    action("mnuAdmDetails")->trigger();
    // Details loads exactly the picked student into app_.gRsStudent and opens the registered
    // frmStudents window under main.
    ASSERT_TRUE(app_.gRsStudent.isOpen());
    EXPECT_EQ(app_.gRsStudent.recordCount(), 1);
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("sid"), QString()), QString::number(bharath));
    EXPECT_TRUE(main.findChild<QWidget*>(QStringLiteral("frmStudents")));
    action("mnuPayFee")->trigger();
    EXPECT_EQ(paid, (QVector<qint32>{bharath}));
    // A double click opens the record of the row picked last.
    releaseOver(0, Qt::LeftButton);
    auto* list = child<QTreeWidget>("lstSrcKeyList");
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("sid"), QString()), QString::number(asha));
    // Refilling the list keeps the pick.
    choose("lstScheme", QStringLiteral("21222324, PCMB"));
    EXPECT_EQ(window_->selectedStudent(), asha);

    // The statistics: the register view passes the first year of the academic year, whatever
    // year is chosen here; the key-list view the whole academic year.
    app_.gAcademicYear = QStringLiteral("2017-18");
    choose("lstExternal", QStringLiteral("External Admission"));
    prompts_.setNextAnswer(ui::Answer::No);
    action("mnuAdmStat")->trigger();
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Prepare Detailed admission statistics ?"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Admission Statistics"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::None);
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    child<QRadioButton>("optRegister_1")->click();
    prompts_.setNextAnswer(ui::Answer::Yes);
    action("mnuAdmStat")->trigger();
    // First call: register view, "2017" from "2017-18", detailed 0 from the No answer, ext 1.
    // Second call: key-list view, the whole "2017-18", detailed 1 from Yes.
    EXPECT_EQ(statistics, (QStringList{QStringLiteral("2017 0 ext 1"), QStringLiteral("2017-18 1 ext 1")}));
}

TEST_F(KeyListWindowTest, CommandsWithoutTheirServicesAreDisabled) {
    // No fee or statistics service is installed in this test. Those two commands open disabled
    // while Details stays enabled.
    open();
    EXPECT_FALSE(action("mnuAdmStat")->isEnabled());
    EXPECT_FALSE(action("mnuPayFee")->isEnabled());
    EXPECT_TRUE(action("mnuAdmDetails")->isEnabled());
}

TEST_F(KeyListWindowTest, BoysGirlsAndTheNameSearchPanel) {
    college();
    open();
    // Nothing happens without the year the filter needs.
    choose("lstCourse", QStringLiteral("Science"));
    // Without a chosen year the girls filter lists nothing.
    action("mnuFilGirls")->trigger();
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItemCount(), 0);
    choose("lstAdmReg", QStringLiteral("2016"));
    action("mnuFilGirls")->trigger();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Asha")}));
    // The boys filter ignores the Regular/External choice, so Xavier appears alongside the regular
    // boys.
    action("mnuFilBoys")->trigger();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bharath"), QStringLiteral("Ravi Kumar"), QStringLiteral("Xavier")}))
        << "both registers";
    child<QRadioButton>("optRegister_1")->click();
    action("mnuFilGirls")->trigger();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Asha")})) << "every class of the academic year";

    // The search panel: shown with the focus in its box, hidden by the timer once the focus left.
    child<QRadioButton>("optRegister_0")->click();
    action("mnuFilStudents")->trigger();
    auto* panel = child<QGroupBox>("fraInput");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(child<QTimer>("Timer1")->isActive());
    EXPECT_EQ(child<QTimer>("Timer1")->interval(), 1000);
    // The timer slot is called directly instead of waiting a second. With the focus still in the
    // box, the panel stays.
    window_->Timer1_Timer();
    EXPECT_TRUE(panel->isVisible()) << "the focus is still in the panel";
    // "b%" matches only Bharath among the 2016 Science students, and a search closes the panel.
    child<QLineEdit>("txtStud")->setText(QStringLiteral("b%"));
    child<QPushButton>("cmdSearch")->click();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bharath")}));
    EXPECT_FALSE(panel->isVisible());
    // A search that finds nobody keeps the list.
    action("mnuFilStudents")->trigger();
    child<QLineEdit>("txtStud")->setText(QStringLiteral("Nobody"));
    child<QPushButton>("cmdSearch")->click();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bharath")}));
    // The whole register with a quote in the pattern.
    db().exec(QStringLiteral("UPDATE Students SET Name='D''Souza', AdmitDate='2012-06-01' WHERE Name='Zoya'"));
    choose("lstCourse", QStringLiteral("Arts"));
    action("mnuFilStudents")->trigger();
    child<QLineEdit>("txtStud")->setText(QStringLiteral("d'souza"));
    child<QCheckBox>("chkReg")->setChecked(true);
    child<QPushButton>("cmdSearch")->click();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("D'souza")}));
    // The focus leaving the panel lets the next tick hide it.
    action("mnuFilStudents")->trigger();
    // A synthetic focus-out on the box is enough for the next tick to hide the panel.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(child<QLineEdit>("txtStud"), &out);
    window_->Timer1_Timer();
    EXPECT_FALSE(panel->isVisible());
    // None of the filters or searches raised a message.
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(KeyListWindowTest, ExportPanelExportAndCloseTwice) {
    college();
    open();
    registerOf2016();
    auto* panel = child<QGroupBox>("fraExport");
    action("mnuExcelExport")->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), QStringLiteral("Export to Excel"));
    // While the panel is open its Tag reads "1" and the list is disabled; closing sets Tag back to
    // "0" and re-enables the list.
    EXPECT_EQ(panel->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_TRUE(child<QPushButton>("cmdExport")->isEnabled());
    EXPECT_FALSE(child<QTreeWidget>("lstSrcKeyList")->isEnabled());
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
    // Field 5 is Sex (the sixth heading), and sort order 0 yields ORDER BY Name, fName, mName in
    // the query below.
    child<QCheckBox>("chkFields_5")->setChecked(true);
    child<QComboBox>("lstSortOrder")->setCurrentIndex(0);
    app_.gCollegeCode = QStringLiteral("PU77");
    const QString target = folders_.root() + QStringLiteral("/PU77.xls");
    prompts_.setNextFileName(target);
    child<QPushButton>("cmdExport")->click();
    ASSERT_GE(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts_.shown()[0].kind, testing_support::Shown::Kind::SaveFile);
    EXPECT_EQ(prompts_.shown()[1].text,
              QStringLiteral("SELECT Students.Name, CASE WHEN Students.Sex=1 THEN 'Boy' ELSE 'Girl' END as Sex FROM "
                             "Students WHERE Year(AdmitDate)=2016 and students.core=3 ORDER BY "
                             "Students.Name,Students.fName,Students.mName"));
    EXPECT_EQ(prompts_.shown()[1].title, QStringLiteral("Tarneva PU"));
    EXPECT_EQ(prompts_.shown()[1].icon, ui::Icon::None);
    EXPECT_EQ(opened_, (QStringList{target + u'x'}));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_TRUE(child<QTreeWidget>("lstSrcKeyList")->isEnabled());
    // openpyxl reads back columns 2 and 3 from row 2 down, one "Name:Sex" pair per row, with the
    // headings on row 1. Names keep their stored spelling.
    const QString rows = workbook_testing::RunPython(
        QStringLiteral("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                       "print('|'.join(str(ws.cell(r, 2).value) + ':' + str(ws.cell(r, 3).value) for r in range(2, ws.max_row + 1)))"),
        {target + u'x'});
    EXPECT_EQ(rows.trimmed(), QStringLiteral("Name:Sex|asha:Girl|Bharath:Boy|RAVI KUMAR:Boy|Xavier:Boy")) << "both registers";

    // Cancelled: nothing written or opened, the panel closes.
    prompts_.clear();
    // Only the save dialog appears, no file name is supplied, opened_ keeps its single entry, and
    // the panel still closes.
    action("mnuExcelExport")->trigger();
    child<QPushButton>("cmdExport")->click();
    EXPECT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_FALSE(panel->isVisible());

    // A target that cannot be written: a clear message, the earlier file kept, nothing opened.
    prompts_.clear();
    QFile earlier(target + u'x');
    const qint64 before = earlier.size();
    // A folder named blocked.xlsx sits where the workbook would go, so writing fails. The earlier
    // PU77.xlsx keeps its size, showing it was left untouched.
    ASSERT_TRUE(QDir().mkpath(folders_.root() + QStringLiteral("/blocked.xlsx")));
    action("mnuExcelExport")->trigger();
    prompts_.setNextFileName(folders_.root() + QStringLiteral("/blocked.xls"));
    child<QPushButton>("cmdExport")->click();
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The workbook could not be written."))) << prompts_.last().text.toStdString();
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_EQ(earlier.size(), before);
    EXPECT_FALSE(panel->isVisible());

    // A missing choice is named and nothing is asked.
    prompts_.clear();
    // In the key-list view with no class chosen, the message names the missing class and no save
    // dialog appears.
    child<QRadioButton>("optRegister_1")->click();
    action("mnuExcelExport")->trigger();
    child<QPushButton>("cmdExport")->click();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Choose the class first: nothing was exported."));
    EXPECT_FALSE(panel->isVisible());

    // Close with the panel open closes the panel; the second Close the window.
    action("mnuExcelExport")->trigger();
    // The first Close only hides an open panel and the window survives; the second closes the
    // window, which is deleted on the deferred-delete pass.
    child<QPushButton>("cmdExit")->click();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_FALSE(window_.isNull());
    child<QPushButton>("cmdExit")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(KeyListWindowTest, AnExportNoProgramOpensIsToldWithItsFullPath) {
    college();
    open();
    registerOf2016();
    const QString target = folders_.root() + QStringLiteral("/Exports/Register 2016.xlsx");
    ASSERT_TRUE(QDir().mkpath(folders_.root() + QStringLiteral("/Exports")));
    // 42 counts as opened; 31, being 32 or less, means no program took the file. The same target
    // is written in both rounds, the second overwriting the first.
    for (const int answer : {42, 31}) {  // opened; no associated program
        SCOPED_TRACE(answer);
        shellAnswer_ = answer;
        prompts_.clear();
        action("mnuExcelExport")->trigger();
        child<QCheckBox>("chkFields_5")->setChecked(true);
        child<QComboBox>("lstSortOrder")->setCurrentIndex(0);
        prompts_.setNextFileName(target);
        child<QPushButton>("cmdExport")->click();
        ASSERT_TRUE(QFileInfo::exists(target));
        // The target already ends in .xlsx, so the opened path is exactly the chosen one, spaces
        // and subfolder included.
        EXPECT_EQ(opened_.last(), target);
        const QVector<testing_support::Shown> shown = prompts_.shown();
        if (answer > 32) {
            EXPECT_EQ(shown.size(), 2) << "the save dialog and the query only";
        } else {
            ASSERT_EQ(shown.size(), 3);
            // A failed open adds an information message, titled like the window, that contains the
            // full path of the written file.
            EXPECT_EQ(shown.last().icon, ui::Icon::Information);
            EXPECT_EQ(shown.last().title, window_->windowTitle());
            EXPECT_TRUE(shown.last().text.contains(target)) << shown.last().text.toStdString();
        }
    }
}

}  // namespace keylist_window_test
