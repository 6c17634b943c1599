// The hall-ticket window: lists that open without a choice, classes by course and register,
// the student list, Select All, and Print through a recorded report window.
#include "HallTicketFixture.h"

#include "exams/frmHallTicket.h"
#include "platform/report/PagePainter.h"
#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using exams_test::HallTicketTest;

namespace hallticket_window_test {

// Index 2 of the course list ("Arts", "Commerce", "Science"), not a stored course number. The
// register indexes 0 and 1 pick "Regular Admission" and "External Admission".
constexpr int kScience = 2;
constexpr int kRegular = 0;
constexpr int kExternal = 1;

// What the show seam recorded each time a report window was shown. pdfText stays empty when
// pdftotext does not finish in time, so the text checks then fail instead of hanging.
struct ShownTickets {
    bool modal = false;
    bool printEnabled = true;
    QString dump;
    QString pdfText;
};

class HallTicketWindowTest : public HallTicketTest {
protected:
    // Copies hallticket.rpt from the built program into the test's program folder so the report
    // window finds its layout. It then replaces the show seam so no real window opens; each show
    // is recorded in shown_. The lambda captures this, which is why TearDown must reset the seams.
    void SetUp() override {
        HallTicketTest::SetUp();
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua/");
        const QString reports = folders_.programFolder() + QStringLiteral("/Reports.pua/");
        QDir().mkpath(reports);
        QFile::copy(built + QStringLiteral("hallticket.rpt"), reports + QStringLiteral("hallticket.rpt"));
        reports::seams().show = [this](frmRepBase& w, bool modal) {
            // cmdPrint is looked up in the hall-ticket window, not the report window, so
            // printEnabled records whether Print stayed disabled while the report was up.
            ShownTickets s{modal, child<QPushButton>("cmdPrint")->isEnabled(), w.pages().dump(), QString()};
            const QString pdf = folders_.root() + QStringLiteral("/tickets.pdf");
            report::exportPdf(w.pages(), pdf);
            QProcess p;
            // With "-" as the output file, pdftotext writes the text to standard output. "-layout"
            // keeps the page order of the text, which the CHANDAN-before-ANAND check depends on.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            if (p.waitForFinished(30000)) s.pdfText = QString::fromUtf8(p.readAllStandardOutput());
            shown_.push_back(s);
        };
    }
    // QPointer turns null once its window is deleted, so this delete does nothing when a test
    // already deleted the window. Resetting the seams stops later tests from calling a lambda
    // bound to a destroyed fixture.
    void TearDown() override {
        delete window_.data();
        reports::resetSeams();
    }
    void open() {
        window_ = MakeHallTicketWindow(app_, nullptr);
        window_->show();
    }
    template <typename T>
    T* child(const char* name) {
        return namedChild<T>(window_, name);
    }
    // A choice in a drop-down list, as the user makes it.
    void choose(const char* list, int index) {
        auto* box = child<QComboBox>(list);
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices. It
        // is emitted by hand so the window's handlers run as after a real pick.
        emit box->activated(index);
    }
    // Reads a combo box or a list widget of that name, so one helper serves lstClass and
    // lstStudents. Gives an empty list when neither exists or the list has no items.
    QStringList items(const char* list) {
        QStringList texts;
        if (auto* box = window_->findChild<QComboBox*>(QString::fromLatin1(list)))
            for (int n = 0; n < box->count(); ++n) texts << box->itemText(n);
        if (auto* students = window_->findChild<QListWidget*>(QString::fromLatin1(list)))
            for (int n = 0; n < students->count(); ++n) texts << students->item(n)->text();
        return texts;
    }
    int selectedCount() { return static_cast<int>(child<QListWidget>("lstStudents")->selectedItems().size()); }
    // The class is picked by its text. indexOf gives -1 when the class is not listed, which leaves
    // no class chosen.
    void openOnClass(int ext, const QString& cls) {
        open();
        choose("lstCourse", kScience);
        choose("lstExt", ext);
        choose("lstClass", static_cast<int>(items("lstClass").indexOf(cls)));
    }

    QPointer<QWidget> window_;
    std::vector<ShownTickets> shown_;
};

}  // namespace hallticket_window_test

using hallticket_window_test::HallTicketWindowTest;
using hallticket_window_test::kExternal;
using hallticket_window_test::kRegular;
using hallticket_window_test::kScience;

TEST_F(HallTicketWindowTest, OpensWithoutAChoiceAndWithTheDefaultExamination) {
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Hall Ticket Printing"));
    EXPECT_EQ(child<QLineEdit>("txtExam")->text(), QStringLiteral("FEB - 2017"));
    for (const char* list : {"lstCourse", "lstExt", "lstClass"}) EXPECT_EQ(child<QComboBox>(list)->currentIndex(), -1) << list;
    EXPECT_EQ(items("lstCourse"), QStringList({"Arts", "Commerce", "Science"}));
    EXPECT_EQ(items("lstExt"), QStringList({"Regular Admission", "External Admission"}));
    EXPECT_TRUE(items("lstClass").isEmpty());
    EXPECT_TRUE(items("lstStudents").isEmpty());
    delete window_.data();

    // The window reads the academic year when it is made, so the cleared year only shows on the
    // next open. The empty year gives "FEB - 2000", as DefaultExamText("") does.
    app_.gAcademicYear.clear();
    open();
    EXPECT_EQ(child<QLineEdit>("txtExam")->text(), QStringLiteral("FEB - 2000"));
}

TEST_F(HallTicketWindowTest, ClassesFollowTheCourseAndRegisterAndStudentsTheClass) {
    open();
    choose("lstCourse", kScience);
    EXPECT_TRUE(items("lstClass").isEmpty());  // no register yet
    choose("lstExt", kRegular);
    EXPECT_EQ(items("lstClass"), QStringList({"1-A", "2"}));
    // Index 0 is "1-A".
    choose("lstClass", 0);
    EXPECT_EQ(items("lstStudents"), QStringList({"A13\tCHANDAN", "A14\tDEEPA", "A11\tANAND", "A12\tBHAVYA"}));
    // Item 2 is ANAND; the window keeps each student's sid under Qt::UserRole.
    EXPECT_EQ(child<QListWidget>("lstStudents")->item(2)->data(Qt::UserRole).toLongLong(), 11);

    // Another register refills the classes without a choice and leaves the students.
    choose("lstExt", kExternal);
    EXPECT_EQ(items("lstClass"), QStringList({"1-B"}));
    EXPECT_EQ(child<QComboBox>("lstClass")->currentIndex(), -1);
    EXPECT_EQ(items("lstStudents").size(), 4);
    // Print then uses no year of study: no rows, but the report shows.
    child<QListWidget>("lstStudents")->item(0)->setSelected(true);
    // Class unchosen after the register change: the rows are written with an empty class, so
    // tmprp2 stays empty, yet the report is still shown once.
    QTest::mouseClick(child<QPushButton>("cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 0);
    EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(HallTicketWindowTest, SelectAllTicksAndClearsEveryStudent) {
    openOnClass(kRegular, QStringLiteral("1-A"));
    auto* box = child<QCheckBox>("chkSelAll");
    EXPECT_EQ(box->text(), QStringLiteral("&Select All"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    // All four students of 1-A are selected by the first click and cleared by the second.
    EXPECT_EQ(selectedCount(), 4);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(selectedCount(), 0);
}

TEST_F(HallTicketWindowTest, PrintShowsTheTicketsOfTheSelectedStudents) {
    openOnClass(kRegular, QStringLiteral("1-A"));
    // Padded on both sides so the PDF checks below can show the text was trimmed.
    child<QLineEdit>("txtExam")->setText(QStringLiteral("  MARCH - 2017 (Annual)  "));
    auto* students = child<QListWidget>("lstStudents");
    // Chandan is sid 13 and Anand sid 11.
    students->item(0)->setSelected(true);  // Chandan
    students->item(2)->setSelected(true);  // Anand
    QTest::mouseClick(child<QPushButton>("cmdPrint"), Qt::LeftButton);

    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].modal);
    EXPECT_FALSE(shown_[0].printEnabled);  // while the report window is open
    EXPECT_TRUE(child<QPushButton>("cmdPrint")->isEnabled());
    // Anand and Chandan each have four ticket rows (English, Kannada, Mathematics, Physics),
    // giving 8. No other sid may appear.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2 WHERE RF NOT IN (11, 13)")), 0);
    // The tickets in list order, under the trimmed examination text.
    const QString& pdf = shown_[0].pdfText;
    EXPECT_TRUE(pdf.contains(QStringLiteral("HALL TICKET")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("MARCH - 2017 (Annual)")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("  MARCH")));
    // Anand's ticket number: college 1234, the year 2016 and roll 7 padded to four digits.
    EXPECT_TRUE(pdf.contains(QStringLiteral("123420160007")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("9:5 AM")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Government PU College, Tarikere")));
    // Tickets follow the list order (Chandan, then Anand), not sid order.
    EXPECT_LT(pdf.indexOf(QStringLiteral("CHANDAN")), pdf.indexOf(QStringLiteral("ANAND")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("DEEPA")));
    EXPECT_GE(pdf.indexOf(QStringLiteral("ANAND")), 0);
}

TEST_F(HallTicketWindowTest, NoStudentSelectedStillShowsTheReport) {
    openOnClass(kRegular, QStringLiteral("1-A"));
    // A stale row from an earlier print; Print must clear it even with nobody selected.
    db().exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1) VALUES (11, 'old')"));
    QTest::mouseClick(child<QPushButton>("cmdPrint"), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 0);
    EXPECT_FALSE(shown_[0].pdfText.contains(QStringLiteral("ANAND")));
}

TEST_F(HallTicketWindowTest, AFailedStepIsShownAndTheWindowStaysUsable) {
    openOnClass(kRegular, QStringLiteral("1-A"));
    child<QListWidget>("lstStudents")->item(0)->setSelected(true);
    // Without the timetable table the row writing fails. The test expects one prompt titled like
    // the window, no report, and Print enabled again.
    db().exec(QStringLiteral("DROP TABLE timetable"));
    QTest::mouseClick(child<QPushButton>("cmdPrint"), Qt::LeftButton);
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The hall tickets could not be prepared.")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Hall Ticket Printing"));
    EXPECT_TRUE(child<QPushButton>("cmdPrint")->isEnabled());
}
