// The student reports window as a user drives it: lists, modes, searches, the result list and
// its sorting, the timer-loaded panel, Show, Settings and Close.
#include "DetailFixture.h"

#include "platform/ui/Beep.h"
#include "records/frmDetail.h"
#include "reports/ReportSeams.h"
#include "reports/ReportPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using detail_test::DetailTest;

namespace window_test {

class DetailWindowTest : public DetailTest, protected testing_support::WindowControls<QWidget> {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        installTemplate(QStringLiteral("StudentInfo.rpt"));
        QImage logo(20, 20, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        logo.save(app_.gDataFolder + QStringLiteral("/Logo.jpg"), "JPG");
        ui::setBeep([this] { ++beeps_; });
        reports::seams().pageSetupDialog = [this](QPrinter&, QWidget*) { return setupAnswer_; };
        window_ = MakeDetailWindow(app_, nullptr);
        window_->show();
    }
    void TearDown() override {
        delete window_.data();
        ui::setBeep({});
        reports::resetSeams();
    }
    frmDetail* detail() { return qobject_cast<frmDetail*>(window_.data()); }
    void choose(const char* list, int index) {
        auto* box = child<QComboBox>(QString::fromLatin1(list));
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void mode(int index) { QTest::mouseClick(child<QRadioButton>(QStringLiteral("optRegister_%1").arg(index)), Qt::LeftButton); }
    QStringList column(int c) {
        QStringList texts;
        auto* list = child<QTreeWidget>(QStringLiteral("lstSrcKeyList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(c);
        return texts;
    }
    void search(int field, const QString& text) {
        if (field >= 0) choose("lstFilter", field);
        auto* box = child<QLineEdit>(QStringLiteral("txtSearch"));
        box->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    }
    void pick(int row) {
        auto* list = child<QTreeWidget>(QStringLiteral("lstSrcKeyList"));
        QTreeWidgetItem* item = list->topLevelItem(row);
        list->setCurrentItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    bool enabled(const char* name) { return child<QWidget>(QString::fromLatin1(name))->isEnabled(); }

    int beeps_ = 0;
    bool setupAnswer_ = true;
};

TEST_F(DetailWindowTest, OpensInAdmissionRegisterMode) {
    EXPECT_EQ(window_->windowTitle(), u"Student Reports");
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("optRegister_0"))->isChecked());
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstExt"))->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstCourse"))->currentText(), u"Science");
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstAdmReg"))->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstClass"))->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstFilter"))->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstReport"))->currentText(), u"Basic Information");
    for (const char* name : {"cmdShow", "cmdSettings", "cmdPrint", "cmdPay", "cmdAdmDetails", "cmdTCReg", "lstClass", "lstItem"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("cmdClose"));
    EXPECT_FALSE(detail()->viewerVisible());
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtName"))->font().pointSize(), 10);
    // Enter without a search field does nothing.
    search(-1, QStringLiteral("anil"));
    EXPECT_TRUE(column(0).isEmpty());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(DetailWindowTest, ModesFillTheResultList) {
    choose("lstAdmReg", 1);  // 2015
    EXPECT_EQ(column(1), (QStringList{"Anand Kumar", "Anil"}));
    EXPECT_EQ(column(2), (QStringList{"Ramesh", "-"}));
    // Key List: Science has two classes, the list keeps its rows.
    mode(1);
    EXPECT_TRUE(enabled("lstClass"));
    EXPECT_FALSE(enabled("lstAdmReg"));
    EXPECT_EQ(column(1).size(), 2);
    choose("lstClass", 1);  // 2-A by roll number
    EXPECT_EQ(column(1), (QStringList{"Anil", "Anand Kumar"}));
    // Arts has one class: chosen at once.
    choose("lstCourse", 1);
    EXPECT_EQ(column(1), (QStringList{"Ananya"}));
    EXPECT_EQ(column(3), (QStringList{""}));
    // The external register keeps the regular year list.
    choose("lstCourse", 0);
    choose("lstExt", 1);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstAdmReg"))->count(), 2);
    mode(2);
    EXPECT_FALSE(enabled("lstClass"));
    EXPECT_FALSE(enabled("lstAdmReg"));
    search(0, QStringLiteral("an%"));
    EXPECT_EQ(column(0), (QStringList{"001", "002", "003", "004"}));
    search(1, QStringLiteral("A40000"));
    EXPECT_EQ(column(1), (QStringList{"Zakir"}));
}

TEST_F(DetailWindowTest, NameSearchWithoutAYearIsRefused) {
    search(0, QStringLiteral("an%"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, u"Choose the admission year to search in.");
    EXPECT_TRUE(column(0).isEmpty());
    choose("lstAdmReg", 1);
    search(0, QStringLiteral("   "));
    EXPECT_EQ(column(0).size(), 2);  // blanks only: the list as it was
}

TEST_F(DetailWindowTest, HeaderSortHasOneDirection) {
    mode(2);
    search(0, QStringLiteral("an%"));
    auto* header = child<QTreeWidget>(QStringLiteral("lstSrcKeyList"))->header();
    const auto click = [&](int section) { emit header->sectionClicked(section); };
    click(1);
    EXPECT_EQ(column(1), (QStringList{"Anita", "Anil", "Ananya", "Anand Kumar"}));
    click(1);
    EXPECT_EQ(column(1), (QStringList{"Anand Kumar", "Ananya", "Anil", "Anita"}));
    click(2);
    EXPECT_EQ(column(2), (QStringList{"Suresh", "Ramesh", "Ganesh", "-"}));
    // A new search keeps the order in force.
    search(0, QStringLiteral("an%"));
    EXPECT_EQ(column(2), (QStringList{"Suresh", "Ramesh", "Ganesh", "-"}));
}

TEST_F(DetailWindowTest, TheTimerLoadsTheLastStudentChosen) {
    db().exec(QStringLiteral("UPDATE Students SET Religion='Hindu' WHERE sid=2"));
    choose("lstAdmReg", 1);
    pick(0);
    EXPECT_EQ(detail()->selectedSid(), 1);
    EXPECT_EQ(detail()->reportYear(), u"2016-17");
    EXPECT_EQ(detail()->admissionYear(), 2015);
    pick(1);
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtName"))->text(), u"");  // not yet
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child<QLineEdit>(QStringLiteral("txtName"))->text().isEmpty(); }, 3000));
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtName"))->text(), u"anil");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtReligion"))->text(), u"Hindu");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtCaste"))->text(), u"?");
    EXPECT_EQ(child<QDateEdit>(QStringLiteral("dtpDOB"))->date(), QDate::currentDate());
    EXPECT_EQ(child<QComboBox>(QStringLiteral("lstAccKey"))->currentText(), u"2 - PUC, ( 2016-17 )");
    for (const char* name : {"cmdShow", "cmdSettings", "cmdPrint", "cmdAdmDetails", "cmdTCReg"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("cmdPay"));
    // In Search mode the year is the current academic year, also for a student without a row.
    mode(2);
    search(1, QStringLiteral("O'5"));
    pick(0);
    EXPECT_EQ(detail()->selectedSid(), 5);
    EXPECT_EQ(detail()->reportYear(), u"2016-17");
    EXPECT_EQ(detail()->admissionYear(), 2016);
}

TEST_F(DetailWindowTest, ShowSettingsAndClose) {
    choose("lstAdmReg", 1);
    pick(0);
    // The provisional card only beeps, yet enables Settings and Print.
    choose("lstReport", 2);
    EXPECT_TRUE(enabled("lstItem"));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdShow")), Qt::LeftButton);
    EXPECT_EQ(beeps_, 1);
    EXPECT_FALSE(detail()->viewerVisible());
    choose("lstReport", 3);
    EXPECT_FALSE(enabled("lstItem"));
    // Settings before any report does nothing.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSettings")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='StudentInfo.rpt'")).toInt(), 0);

    choose("lstReport", 0);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdShow")), Qt::LeftButton);
    ASSERT_TRUE(prompts_.shown().isEmpty()) << prompts_.last().text.toStdString();
    EXPECT_TRUE(detail()->viewerVisible());
    EXPECT_EQ(child<ReportPane>(QStringLiteral("Crystal"))->pages().pageCount(), 1);

    app_.gReportName = QStringLiteral("another.rpt");  // another window's report since
    setupAnswer_ = false;
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSettings")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='StudentInfo.rpt'")).toInt(), 0);
    setupAnswer_ = true;
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSettings")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='StudentInfo.rpt'")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='another.rpt'")).toInt(), 0);

    // A logo that cannot be loaded is told after the layout; the sheet is shown without it.
    QFile::remove(app_.gDataFolder + QStringLiteral("/Logo.jpg"));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdShow")), Qt::LeftButton);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, u"<#7528>");
    EXPECT_EQ(prompts_.last().title, u"Report");
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(child<ReportPane>(QStringLiteral("Crystal"))->pages().pageCount(), 1);

    // Close hides the report first, then closes the window.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdClose")), Qt::LeftButton);
    EXPECT_FALSE(detail()->viewerVisible());
    ASSERT_FALSE(window_.isNull());
    QTest::keyClick(window_, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.isNull(); }, 3000));
}

}  // namespace window_test

namespace window_test {

// The card is reached only from code: Show beeps for it.
TEST_F(DetailWindowTest, ProvisionalCardOfTheChosenExamination) {
    installTemplate(QStringLiteral("ProvMrks.rpt"));
    db().exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class, Item, S01) VALUES (1, '2016-17', '2-A', 2, '45')"));
    choose("lstAdmReg", 1);
    pick(0);
    detail()->ShowProvisionalMarksCard();  // no examination chosen: nothing
    EXPECT_FALSE(detail()->viewerVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp3")).toInt(), 0);
    choose("lstItem", 1);
    detail()->ShowProvisionalMarksCard();
    EXPECT_TRUE(detail()->viewerVisible());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT F1 FROM tmprp3 WHERE RF=1")).toString(), u"45");
    // A student in no key list: the message, then the card all the same.
    mode(2);
    search(1, QStringLiteral("O'5"));
    pick(0);
    ASSERT_EQ(detail()->selectedSid(), 5);
    choose("lstReport", 2);
    detail()->ShowProvisionalMarksCard();
    ASSERT_EQ(prompts_.shown().size(), 0);  // Search mode holds the current year
    mode(0);
    choose("lstAdmReg", 0);  // 2016: Anu, O'Brien, Zakir
    pick(1);
    ASSERT_EQ(detail()->selectedSid(), 5);
    EXPECT_EQ(detail()->reportYear(), u"-");
    detail()->ShowProvisionalMarksCard();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, u"This student is not studying in current accademic year");
    EXPECT_EQ(prompts_.last().title, u"Tarneva PU");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp3 WHERE RF=5 AND F1 IS NULL")).toInt(), 1);
    EXPECT_TRUE(detail()->viewerVisible());
}

// TC Issue opens the issue window with the student's sid in the tag of its student box.
TEST_F(DetailWindowTest, TcIssueOpensTheIssueWindowOnTheStudent) {
    choose("lstAdmReg", 1);
    pick(1);
    ASSERT_EQ(detail()->selectedSid(), 2);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdTCReg")), Qt::LeftButton);
    QWidget* issue = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"frmTCIssueReg") issue = w;
    ASSERT_NE(issue, nullptr);
    EXPECT_TRUE(issue->isVisible());
    EXPECT_EQ(issue->findChild<QLineEdit*>(QStringLiteral("txtStudent"))->property("Tag").toString(), u"2");
    delete issue;
}

}  // namespace window_test

namespace window_test {

// Show with "Progress Card", "Charecter Certificate", "Study/ Date of Birth" and "Rural
// Certificate": the card of the chosen examination without a logo, the certificates with their
// printer-default keys, and the messages of what cannot be shown.
TEST_F(DetailWindowTest, ShowOpensTheProgressCardAndTheCertificates) {
    for (const char* name : {"ProgressCarde.rpt", "CharCk2.rpt", "StDOBk.rpt", "RurStudy.rpt"})
        installTemplate(QString::fromLatin1(name));
    db().exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class, Item, S01, S02, S03, S04, S05, S06) "
                             "VALUES (1, '2016-17', '2-A', 5, '60', '60', '60', '60', '60', '60')"));
    for (const char* code : {"01", "02", "28", "29", "30", "31"})
        db().exec(QStringLiteral("INSERT INTO MM (AccYear, cclass, Course, SubCode, M5) VALUES ('2016-17', '2-A', 1, ?, '100')"),
                  {QString::fromLatin1(code)});
    const auto show = [this] { QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdShow")), Qt::LeftButton); };
    choose("lstAdmReg", 1);
    pick(0);
    ASSERT_EQ(detail()->selectedSid(), 1);

    // No examination chosen: refused.
    choose("lstReport", 1);
    show();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, u"Select the examination for the progress card");
    EXPECT_EQ(prompts_.last().title, u"Progress");
    EXPECT_FALSE(detail()->viewerVisible());

    // The English card of the final examination; it has no logo, so a missing one is not told.
    QFile::remove(app_.gDataFolder + QStringLiteral("/Logo.jpg"));
    choose("lstItem", 4);
    child<QCheckBox>(QStringLiteral("chkEngRep"))->setChecked(true);
    show();
    ASSERT_EQ(prompts_.shown().size(), 1) << prompts_.last().text.toStdString();
    EXPECT_TRUE(detail()->viewerVisible());
    EXPECT_EQ(app_.gReportName, u"ProgressCarde.rpt");
    EXPECT_EQ(app_.gReportMode, 30.0f);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT M9 FROM tmprp3")).toInt(), 360);
    EXPECT_EQ(child<ReportPane>(QStringLiteral("Crystal"))->pages().pageCount(), 1);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSettings")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='ProgressCarde.rpt'")).toInt(), 1);

    // The supplementary examination for a student not marked for it: the query and its row count,
    // then the card over empty work tables.
    choose("lstItem", 5);
    show();
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_TRUE(prompts_.last().text.endsWith(u" AND KeyList.Status='S2016-17'\r\n0")) << prompts_.last().text.toStdString();
    EXPECT_TRUE(detail()->viewerVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp3")).toInt(), 0);

    // The Kannada character certificate (variant 2: listed again in 2016-17), stored under its path.
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    logo.save(app_.gDataFolder + QStringLiteral("/LOGO.JPG"), "JPG");
    child<QCheckBox>(QStringLiteral("chkEngRep"))->setChecked(false);
    choose("lstReport", 4);
    show();
    ASSERT_EQ(prompts_.shown().size(), 2) << prompts_.last().text.toStdString();
    const QString key = folders_.programFolder() + QStringLiteral("/Reports.PUA/CharCk2.rpt");
    EXPECT_EQ(app_.gReportName, key);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("cmdSettings")), Qt::LeftButton);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt=?"), {key}).toInt(), 1);

    // The study certificate in Kannada.
    choose("lstReport", 5);
    show();
    ASSERT_EQ(prompts_.shown().size(), 2) << prompts_.last().text.toStdString();
    EXPECT_EQ(app_.gReportName, u"StDOBk.rpt");
    EXPECT_EQ(child<ReportPane>(QStringLiteral("Crystal"))->pages().pageCount(), 1);

    // The rural certificate without its template: told, naming it; the window goes on.
    QFile::remove(folders_.programFolder() + QStringLiteral("/Reports.pua/RurStudy.rpt"));
    choose("lstReport", 3);
    show();
    ASSERT_EQ(prompts_.shown().size(), 3);
    EXPECT_TRUE(prompts_.last().text.contains(u"RurStudy.rpt")) << prompts_.last().text.toStdString();
    EXPECT_EQ(prompts_.last().title, u"Report");

    // The English character certificate's template is missing: its own message.
    child<QCheckBox>(QStringLiteral("chkEngRep"))->setChecked(true);
    choose("lstReport", 4);
    show();
    ASSERT_EQ(prompts_.shown().size(), 4);
    EXPECT_EQ(prompts_.last().text, u"Please contact Supplier about this message raised during Opening Charecter Certificate");
    EXPECT_EQ(prompts_.last().icon, ui::Icon::None);
    EXPECT_EQ(prompts_.last().title, ui::kAppTitle);
    EXPECT_FALSE(window_.isNull());
}

}  // namespace window_test
