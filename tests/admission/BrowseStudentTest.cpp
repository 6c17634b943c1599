// The student picker: the opening choices, course, year and class changes, the key-list option,
// the rows of the list, and the ways of closing it with or without a student.

#include "AdmissionFixture.h"

#include "admission/BrowseStudentDialog.h"
#include "admission/frmBrowseStudent.h"
#include "WholeTexts.h"

#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using admission_test::AdmissionFixture;

// The SCH values of the Schemes rows inserted in SetUp; pupil stores them in Core.
constexpr int kArts = 1, kCommerce = 2, kScience = 3;

class BrowseStudentTest : public AdmissionFixture {
protected:
    void TearDown() override {
        // The picker seam is reset before the fixture tears down, so a replacement installed by a
        // test never outlives it.
        setStudentPicker(nullptr);
        AdmissionFixture::TearDown();
    }

    // ext defaults to 0; a Null father or admission date goes in as given.
    qint32 pupil(const QString& name, const QVariant& father, int course, const QVariant& admitDate, int ext = 0) {
        return addStudent({{QStringLiteral("Name"), name}, {QStringLiteral("fName"), father},
                           {QStringLiteral("Core"), course}, {QStringLiteral("AdmitDate"), admitDate},
                           {QStringLiteral("ext"), ext}});
    }
    void inClass(qint32 sid, const QString& year, const QString& cls, int roll) {
        // The values are bound, so a class code holding a quote needs no escaping.
        db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES (?,?,?,?)"),
                  {year, sid, cls, roll});
    }

    static QStringList items(const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    }
    // The list's rows as "position|name|father".
    static QStringList rows(const frmBrowseStudent& p) {
        QStringList out;
        for (int i = 0; i < p.lstSrcKeyList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = p.lstSrcKeyList->topLevelItem(i);
            out << item->text(0) + u'|' + item->text(1) + u'|' + item->text(2);
        }
        return out;
    }
    // Each row keeps its sid in column 0's UserRole data, the value the dialog returns in the
    // cases below.
    static QList<qint32> sids(const frmBrowseStudent& p) {
        QList<qint32> out;
        for (int i = 0; i < p.lstSrcKeyList->topLevelItemCount(); ++i)
            out << p.lstSrcKeyList->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return out;
    }

    // A regular college: Arts in 2010 and 2011, Commerce in 2010, and students the picker must
    // leave out (external register, no admission date).
    void college() {
        // asha and Asha share a name in different case, so their order comes from the father's
        // name; chetan has no father; the last two are the students the picker must leave out.
        ramKumar_ = pupil(QStringLiteral("RAM KUMAR"), QStringLiteral("RAVI KUMAR"), kArts, QStringLiteral("2010-06-01"));
        ashaZ_ = pupil(QStringLiteral("asha"), QStringLiteral("zubair"), kArts, QStringLiteral("2010-06-02"));
        ashaB_ = pupil(QStringLiteral("Asha"), QStringLiteral("bala"), kArts, QStringLiteral("2010-07-01"));
        orphan_ = pupil(QStringLiteral("chetan"), QVariant(), kArts, QStringLiteral("2010-06-05"));
        arts2011_ = pupil(QStringLiteral("deepa"), QStringLiteral("D"), kArts, QStringLiteral("2011-06-01"));
        commerce_ = pupil(QStringLiteral("esha"), QStringLiteral("E"), kCommerce, QStringLiteral("2010-06-01"));
        pupil(QStringLiteral("external"), QStringLiteral("X"), kArts, QStringLiteral("2009-06-01"), 1);
        pupil(QStringLiteral("undated"), QStringLiteral("U"), kArts, QVariant());
    }

    std::unique_ptr<frmBrowseStudent> openPicker() {
        // load fills the lists without showing the window; the test owns the picker and it is
        // destroyed at the end of the test.
        auto p = std::make_unique<frmBrowseStudent>(app_);
        p->load();
        return p;
    }

    qint32 ramKumar_ = 0, ashaZ_ = 0, ashaB_ = 0, orphan_ = 0, arts2011_ = 0, commerce_ = 0;
};

TEST_F(BrowseStudentTest, OpensOnTheFirstCourseInTheOldestYearOfTheRegister) {
    college();
    auto p = openPicker();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Student"));
    // Courses are listed by name with SCH as data.
    EXPECT_EQ(items(p->lstCourse), (QStringList{QStringLiteral("Arts"), QStringLiteral("Commerce"), QStringLiteral("Science")}));
    EXPECT_EQ(p->lstCourse->itemData(2).toInt(), kScience);
    // Only years of regular, dated students appear: 2009 belongs to the external student and the
    // undated one adds none.
    EXPECT_EQ(items(p->lstAdmReg), (QStringList{QStringLiteral("2010"), QStringLiteral("2011")}));
    EXPECT_EQ(p->lstCourse->currentText(), QStringLiteral("Arts"));
    EXPECT_EQ(p->lstAdmReg->currentText(), QStringLiteral("2010"));
    // The admission register is the opening choice, so the class and academic-year lists stay
    // disabled.
    EXPECT_TRUE(p->optRegister[0]->isChecked());
    EXPECT_FALSE(p->lstClass->isEnabled());
    EXPECT_FALSE(p->lstAccYear->isEnabled());
    // By name, then father; proper case; no father leaves the column empty.
    EXPECT_EQ(rows(*p), (QStringList{QStringLiteral("1|Asha|Bala"), QStringLiteral("2|Asha|Zubair"),
                                     QStringLiteral("3|Chetan|"), QStringLiteral("4|Ram Kumar|Ravi Kumar")}));
    // Positions start at 1 and the sids follow the name-then-father order.
    EXPECT_EQ(sids(*p), (QList<qint32>{ashaB_, ashaZ_, orphan_, ramKumar_}));
    EXPECT_EQ(p->lblCount->text(), QStringLiteral("Total Strength : 4"));
    // The picker leaves gRs closed.
    EXPECT_FALSE(app_.gRs.isOpen());
    // The external register sees only its own years.
    app_.gExt = 1;
    auto external = openPicker();
    EXPECT_EQ(items(external->lstAdmReg), QStringList{QStringLiteral("2009")});
    EXPECT_EQ(rows(*external), QStringList{QStringLiteral("1|External|X")});
}

TEST_F(BrowseStudentTest, CourseAndYearChoicesRefillTheList) {
    college();
    auto p = openPicker();
    p->lstCourse->setCurrentIndex(1);  // Commerce, 2010 still chosen
    EXPECT_EQ(rows(*p), QStringList{QStringLiteral("1|Esha|E")});
    EXPECT_EQ(sids(*p), QList<qint32>{commerce_});
    // No Commerce student in 2011: the list empties rather than keeping another choice's rows.
    p->lstAdmReg->setCurrentIndex(1);
    EXPECT_TRUE(rows(*p).isEmpty());
    EXPECT_EQ(p->lblCount->text(), QStringLiteral("Total Strength : 0"));
    // Arts in 2011 holds only deepa.
    p->lstCourse->setCurrentIndex(0);
    EXPECT_EQ(rows(*p), QStringList{QStringLiteral("1|Deepa|D")});
    EXPECT_EQ(p->lblCount->text(), QStringLiteral("Total Strength : 1"));
}

TEST_F(BrowseStudentTest, KeyListWithOneYearShowsItsFirstClassByRollNumber) {
    college();
    // outsider sits in the quoted class with roll 3 yet is not among the rows checked below, while
    // the class list takes classes of both registers.
    const qint32 extern1 = pupil(QStringLiteral("outsider"), QStringLiteral("O"), kArts, QStringLiteral("2012-06-01"), 1);
    // A class code holding a quote is a value like any other.
    const QString quoted = QStringLiteral("1'A");
    inClass(ramKumar_, QStringLiteral("2012-13"), quoted, 2);
    inClass(ashaZ_, QStringLiteral("2012-13"), quoted, 1);
    inClass(extern1, QStringLiteral("2012-13"), quoted, 3);
    inClass(orphan_, QStringLiteral("2012-13"), QStringLiteral("1B"), 1);
    // The Commerce class 1C must not appear among the Arts classes.
    inClass(commerce_, QStringLiteral("2012-13"), QStringLiteral("1C"), 1);
    auto p = openPicker();
    p->optRegister[1]->setChecked(true);
    EXPECT_FALSE(p->lstAdmReg->isEnabled());
    EXPECT_TRUE(p->lstAccYear->isEnabled());
    EXPECT_TRUE(p->lstClass->isEnabled());
    // With only one academic year present, it is chosen at once.
    EXPECT_EQ(p->lstAccYear->currentText(), QStringLiteral("2012-13"));
    // The Arts classes of the year, of both registers; the first is chosen.
    EXPECT_EQ(items(p->lstClass), (QStringList{quoted, QStringLiteral("1B")}));
    EXPECT_EQ(p->lstClass->currentText(), quoted);
    // Rows follow roll number, 1 then 2, not name order.
    EXPECT_EQ(rows(*p), (QStringList{QStringLiteral("1|Asha|Zubair"), QStringLiteral("2|Ram Kumar|Ravi Kumar")}));
    EXPECT_EQ(p->lblCount->text(), QStringLiteral("Total Strength : 2"));
    p->lstClass->setCurrentIndex(1);
    EXPECT_EQ(sids(*p), QList<qint32>{orphan_});
    // Back to the admission register: its oldest year again.
    p->lstAdmReg->setCurrentIndex(1);
    p->optRegister[0]->setChecked(true);
    EXPECT_EQ(p->lstAdmReg->currentText(), QStringLiteral("2010"));
    EXPECT_TRUE(p->lstAdmReg->isEnabled());
    EXPECT_FALSE(p->lstClass->isEnabled());
    EXPECT_EQ(sids(*p), (QList<qint32>{ashaB_, ashaZ_, orphan_, ramKumar_}));
}

TEST_F(BrowseStudentTest, KeyListWithSeveralYearsWaitsForAChoice) {
    college();
    inClass(ramKumar_, QStringLiteral("2010-11"), QStringLiteral("1A"), 1);
    inClass(ramKumar_, QStringLiteral("2011-12"), QStringLiteral("2A"), 4);
    inClass(ashaB_, QStringLiteral("2011-12"), QStringLiteral("2A"), 2);
    inClass(commerce_, QStringLiteral("2010-11"), QStringLiteral("1C"), 7);
    inClass(commerce_, QStringLiteral("2011-12"), QStringLiteral("2C"), 7);
    auto p = openPicker();
    p->optRegister[1]->setChecked(true);
    EXPECT_EQ(items(p->lstAccYear), (QStringList{QStringLiteral("2010-11"), QStringLiteral("2011-12")}));
    // With two years none is chosen, so the class list and the rows stay empty until one is
    // picked.
    EXPECT_EQ(p->lstAccYear->currentIndex(), -1);
    EXPECT_EQ(p->lstClass->count(), 0);
    // Nothing chosen yet: no student of the admission register is left to select.
    EXPECT_TRUE(rows(*p).isEmpty());
    EXPECT_EQ(p->lblCount->text(), QStringLiteral("Total Strength : 0"));
    p->lstAccYear->setCurrentIndex(1);
    EXPECT_EQ(items(p->lstClass), QStringList{QStringLiteral("2A")});
    // 2011-12 holds only 2A, where ashaB_ with roll 2 comes before ramKumar_ with roll 4.
    EXPECT_EQ(sids(*p), (QList<qint32>{ashaB_, ramKumar_}));
    // A course choice lists that course's years newest first and shows the newest year's first class.
    p->lstCourse->setCurrentIndex(1);
    EXPECT_EQ(items(p->lstAccYear), (QStringList{QStringLiteral("2011-12"), QStringLiteral("2010-11")}));
    EXPECT_EQ(p->lstAccYear->currentText(), QStringLiteral("2011-12"));
    EXPECT_EQ(p->lstClass->currentText(), QStringLiteral("2C"));
    EXPECT_EQ(sids(*p), QList<qint32>{commerce_});
    // A course without key-list rows empties the lists and the students.
    p->lstCourse->setCurrentIndex(2);
    EXPECT_EQ(p->lstAccYear->count(), 0);
    EXPECT_TRUE(rows(*p).isEmpty());
}

TEST_F(BrowseStudentTest, WithoutCoursesOrStudentsNothingIsListed) {
    // Without Schemes rows the course list is empty and nothing is listed although students exist;
    // the key list still offers its one year but no class, and no prompt appears.
    db().exec(QStringLiteral("DELETE FROM Schemes"));
    college();
    inClass(ramKumar_, QStringLiteral("2010-11"), QStringLiteral("1A"), 1);
    auto p = openPicker();
    EXPECT_EQ(p->lstCourse->count(), 0);
    EXPECT_TRUE(rows(*p).isEmpty());
    p->optRegister[1]->setChecked(true);
    EXPECT_EQ(p->lstAccYear->currentText(), QStringLiteral("2010-11"));
    EXPECT_EQ(p->lstClass->count(), 0);
    EXPECT_TRUE(rows(*p).isEmpty());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// How the modal picker ends, and what it returns.
TEST_F(BrowseStudentTest, ReturnsTheSelectedStudentOrNothing) {
    college();
    // A sid beyond 16 bits comes back whole.
    db().exec(QStringLiteral("UPDATE Students SET sid=70001 WHERE ID=?"), {ramKumar_});
    // The ways the picker can end: select and confirm, double click, confirm with nothing
    // selected, cancel, the close box, and two rows selected in multi mode.
    enum class Way { Select, DoubleClick, SelectNothing, Cancel, CloseBox, SelectTwo };
    struct Case {
        const char* name;
        Way way;
        bool multi;
        qint32 expected;
    };
    const Case cases[] = {
        {"select", Way::Select, false, 70001},         {"double click", Way::DoubleClick, false, ashaZ_},
        {"select nothing", Way::SelectNothing, false, 0}, {"cancel", Way::Cancel, false, 0},
        {"close box", Way::CloseBox, false, 0},        {"two rows, last counts", Way::SelectTwo, true, 70001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool driven = false;
        // The dialog is modal, so each case queues a zero-time timer that runs inside its event
        // loop and drives the active picker; driven proves the timer ran.
        QTimer::singleShot(0, [&] {
            auto* p = qobject_cast<frmBrowseStudent*>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            driven = true;
            QTreeWidget* list = p->lstSrcKeyList;
            // multi gives extended selection, otherwise single.
            EXPECT_EQ(list->selectionMode(), c.multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
            const auto rowRect = [list](int row) { return list->visualItemRect(list->topLevelItem(row)).center(); };
            switch (c.way) {
            case Way::Select:
                // Row 3 is Ram Kumar, whose sid is now 70001.
                list->topLevelItem(3)->setSelected(true);
                QTest::mouseClick(p->cmdOK, Qt::LeftButton);
                break;
            case Way::DoubleClick:
                // A view takes a double click on the row its button went down on.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(1));
                // Row 1 is Asha with father Zubair, so the double click returns ashaZ_.
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowRect(1));
                break;
            case Way::SelectNothing:
                list->clearSelection();
                p->cmdOK->click();
                break;
            case Way::Cancel:
                list->topLevelItem(0)->setSelected(true);
                p->cmdCancel->click();
                break;
            case Way::CloseBox:
                list->topLevelItem(0)->setSelected(true);
                p->close();
                break;
            case Way::SelectTwo:
                list->topLevelItem(3)->setSelected(true);
                // Row 1 is selected second, yet the expected 70001 is row 3's sid, the later of
                // the two in list order.
                list->topLevelItem(1)->setSelected(true);
                p->cmdOK->click();
                break;
            }
            // A picker left open would keep the dialog call from returning; rejecting it ends the
            // loop with the failure recorded.
            if (p->isVisible()) {
                ADD_FAILURE() << "the picker stayed open";
                p->reject();
            }
        });
        // The call returns only after the picker closes, giving the chosen sid, or 0 when there is
        // none.
        EXPECT_EQ(BrowseStudentDialog(app_, c.multi), c.expected);
        EXPECT_TRUE(driven);
        // No modal widget may be left for the next case.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(BrowseStudentTest, CallersCanPutAPickerOfTheirOwnInPlace) {
    QWidget owner;
    struct Call {
        AppState* app = nullptr;
        bool multi = false;
        QWidget* parent = nullptr;
    } call;
    // The replacement records its arguments and returns a sid past 16 bits, showing the seam's
    // result passes through whole.
    setStudentPicker([&call](AppState& a, bool multi, QWidget* parent) {
        call = {&a, multi, parent};
        return qint32{40000};
    });
    EXPECT_EQ(BrowseStudentDialog(app_, true, &owner), 40000);
    EXPECT_EQ(call.app, &app_);
    EXPECT_TRUE(call.multi);
    EXPECT_EQ(call.parent, &owner);
    // An empty function gives back the real window.
    setStudentPicker(nullptr);
    // Cancels the real picker once it is modal, so the call returns 0.
    QTimer::singleShot(0, [] {
        if (auto* p = qobject_cast<frmBrowseStudent*>(QApplication::activeModalWidget())) p->cmdCancel->click();
    });
    EXPECT_EQ(BrowseStudentDialog(app_), 0);
    EXPECT_EQ(call.parent, &owner);  // the seam was not called again
}

TEST_F(BrowseStudentTest, ShowsItsCaptionsAndHeadingsWhole) {
    college();
    auto p = openPicker();
    p->show();
    // CutTexts is expected to list no caption or heading, so the joined text is empty.
    EXPECT_EQ(testing_support::CutTexts(p.get()).join(u'\n').toStdString(), "");
    const QTreeWidgetItem* heading = p->lstSrcKeyList->headerItem();
    // The headings are compared byte for byte in Latin-1.
    EXPECT_EQ(heading->text(0).toLatin1(), QByteArray("C. \xB8\xC0" "AS\xC9\xE5"));
    EXPECT_EQ(heading->text(1).toLatin1(), QByteArray("\xBA\xC9\xB8\xC0g\xC0\xC4"));
    EXPECT_EQ(heading->text(2).toLatin1(), QByteArray("v\xC0" "Az\xC9"));
    EXPECT_EQ(p->cmdCancel->text(), QStringLiteral("Cacncel"));
    EXPECT_EQ(p->cmdOK->text(), QStringLiteral("Select"));
}

}  // namespace
