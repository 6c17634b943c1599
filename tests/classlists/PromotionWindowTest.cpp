// The class-list window driven offscreen: opening, the source and target lists, Add, Transfer,
// the supplementary mode, Delete, Details, Exit and closing, the roll-number frame and the
// register numbers.
#include "ClassListFixture.h"

#include "classlists/frmPromotion.h"
#include "platform/runtime/UserStore.h"
#include "shell/mdiMain.h"
#include "WholeTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using classlists_test::ClassListTest;
using classlists_test::kArts;
using classlists_test::kScience;
using classlists_test::NewStudent;

namespace promotion_window_test {

// Drives frmPromotion through its named child widgets; window_, child and choose come from the
// window-controls base, and the database helpers come from the class-list fixture.
class PromotionWindowTest : public ClassListTest, protected testing_support::WindowControls<frmPromotion> {
protected:
    // The window is deleted and deferred deletions are flushed before the fixture's own teardown,
    // so no widget outlives the database it reads.
    void TearDown() override {
        delete window_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClassListTest::TearDown();
    }
    // The window is shown so that the tests' visibility checks on frames and buttons mean
    // something.
    frmPromotion& open() {
        window_ = new frmPromotion(app_);
        window_->show();
        return *window_;
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    QStringList items(const char* list) { return classlists_test::ListItems(window_, list); }
    // The names of the source rows, in the order shown.
    QStringList sourceNames() {
        QStringList names;
        auto* list = child<QTreeWidget>("lstSrcKeyList");
        for (int n = 0; n < list->topLevelItemCount(); ++n) names << list->topLevelItem(n)->text(2);
        return names;
    }
    // The selection is cleared first; names that match no row are ignored, and every row carrying
    // a listed name is selected.
    void selectSource(const QStringList& names) {
        auto* list = child<QTreeWidget>("lstSrcKeyList");
        list->clearSelection();
        for (int n = 0; n < list->topLevelItemCount(); ++n)
            if (names.contains(list->topLevelItem(n)->text(2))) list->topLevelItem(n)->setSelected(true);
    }
    // Each target line reads as the roll padded to three digits, a comma, two spaces and the name,
    // e.g. "003,  Asha".
    QStringList targetLines() {
        QStringList lines;
        auto* list = child<QListWidget>("lstKeyList");
        for (int n = 0; n < list->count(); ++n) lines << list->item(n)->text();
        return lines;
    }
    // The admission register of 2016 for Science, whole course.
    void chooseRegisterYear(const QString& year = QStringLiteral("2016")) {
        choose("lstCourse", QStringLiteral("Science"));
        choose("lstAdmReg", year);
    }
    // optRegister_1 switches the source to a year's key list, which enables the year and class
    // boxes that are disabled on opening.
    void chooseKeyList(const QString& year, const QString& cls) {
        child<QRadioButton>("optRegister_1")->click();
        choose("lstAccYear", year);
        choose("lstClass", cls);
    }
    // A section listed in the box is selected; any other text, such as "Bio", is typed into the
    // editable box instead.
    void chooseTarget(const QString& year, const QString& section) {
        choose("lstcClass", year);
        auto* box = child<QComboBox>("lstcSection");
        const int listed = box->findText(section, Qt::MatchExactly);
        if (listed >= 0)
            box->setCurrentIndex(listed);
        else
            box->setEditText(section);
    }

};

}  // namespace promotion_window_test

using promotion_window_test::PromotionWindowTest;

// Asha (Arts) is placed in class 1 with roll 3, one student is admitted in the default year and
// one in 2014, so the register list shows 2016 then 2014, newest first.
TEST_F(PromotionWindowTest, OpensOnTheFirstCourseWithNoYearChosen) {
    const qint32 a = admit(QStringLiteral("Asha"), 0, kArts);
    place(a, QStringLiteral("1"), 3);
    admit(QStringLiteral("Later"));
    NewStudent old;
    old.name = QStringLiteral("Old");
    old.admitYear = 2014;
    admit(old);

    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Promotions.."));
    EXPECT_EQ(child<QComboBox>("lstExternal")->currentIndex(), 0);
    // The ADMIT setting is written from the register box on opening, even when nothing was stored
    // before.
    EXPECT_EQ(settings::text(QStringLiteral("ADMIT")), QStringLiteral("0"));  // stored again on opening
    EXPECT_EQ(items("lstAdmReg"), QStringList({"2016", "2014"}));
    EXPECT_EQ(child<QComboBox>("lstAdmReg")->currentIndex(), -1);
    EXPECT_EQ(child<QComboBox>("lstCourse")->currentText(), QStringLiteral("Arts"));
    EXPECT_EQ(items("lstScheme"), QStringList({"-", "11121314, HEPS"}));
    EXPECT_EQ(child<QComboBox>("lstScheme")->currentText(), QStringLiteral("-"));
    EXPECT_TRUE(child<QRadioButton>("optRegister_0")->isChecked());
    EXPECT_FALSE(child<QComboBox>("lstClass")->isEnabled());
    EXPECT_FALSE(child<QComboBox>("lstAccYear")->isEnabled());
    EXPECT_EQ(child<QComboBox>("lstcClass")->currentText(), QStringLiteral("1st Year"));
    EXPECT_EQ(child<QComboBox>("lstcSection")->currentText(), QStringLiteral("-"));
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItemCount(), 0);
    // The target shows class 1 of Arts because Arts is the first course and is chosen on opening.
    EXPECT_EQ(targetLines(), QStringList({"003,  Asha"}));  // class 1 of the first course
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("Add to List"));
    EXPECT_TRUE(child<QPushButton>("cmdRollNo")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdSetRegNo")->isVisible());
    EXPECT_FALSE(child<QGroupBox>("Frame3")->isVisible());
    EXPECT_EQ(child<QGroupBox>("Frame2")->title(), QStringLiteral("Key List of the Year"));
    EXPECT_EQ(child<QGroupBox>("Frame1")->toolTip(), QStringLiteral("Student List from Admission Register or Key list"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
    // The first window is deleted so the second opening reads the stored ADMIT value afresh.
    delete window_.data();

    // The register last chosen.
    settings::setText(QStringLiteral("ADMIT"), QStringLiteral("1"));
    // With ADMIT stored as "1" the window opens on register index 1, and changing the box stores
    // the new index back.
    open();
    EXPECT_EQ(child<QComboBox>("lstExternal")->currentIndex(), 1);
    child<QComboBox>("lstExternal")->setCurrentIndex(0);
    EXPECT_EQ(settings::text(QStringLiteral("ADMIT")), QStringLiteral("0"));
}

// Three Science students in two combinations, plus one student flagged ext 1 who must not appear
// in the ordinary register.
TEST_F(PromotionWindowTest, SourceFollowsCourseCombinationYearRegisterAndOrder) {
    for (const auto& [name, sex, comb] : {std::tuple{"Ravi", 1, "21222324"}, std::tuple{"Asha", 0, "21222325"},
                                          std::tuple{"Bharath", 1, "21222325"}}) {
        NewStudent s;
        s.name = QString::fromLatin1(name);
        s.sex = sex;
        s.comb = QString::fromLatin1(comb);
        admit(s);
    }
    NewStudent outside;
    outside.name = QStringLiteral("Outsider");
    outside.ext = 1;
    admit(outside);
    open();
    chooseRegisterYear();
    // The source is sorted by name, and the strength label counts the rows listed.
    EXPECT_EQ(sourceNames(), QStringList({"Asha", "Bharath", "Ravi"}));
    EXPECT_EQ(child<QLabel>("lblStrength")->text(), QStringLiteral("Student Strength : 3"));
    // The first column of the source rows is padded to three digits, as in the target lines.
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItem(2)->text(0), QStringLiteral("003"));
    // Choosing the PCMC combination keeps only the two students admitted with it.
    choose("lstScheme", QStringLiteral("21222325, PCMC"));
    EXPECT_EQ(sourceNames(), QStringList({"Asha", "Bharath"}));
    // Register index 1 shows none of these three students, and the strength label drops to 0 with
    // the list.
    child<QComboBox>("lstExternal")->setCurrentIndex(1);
    EXPECT_EQ(sourceNames(), QStringList());
    EXPECT_EQ(child<QLabel>("lblStrength")->text(), QStringLiteral("Student Strength : 0"));
    child<QComboBox>("lstExternal")->setCurrentIndex(0);
    choose("lstScheme", QStringLiteral("-"));
    // Order SEX takes effect at the next refresh.
    child<QCheckBox>("chkSex")->setChecked(true);
    choose("lstScheme", QStringLiteral("21222324, PCMB"));
    choose("lstScheme", QStringLiteral("-"));
    EXPECT_EQ(sourceNames(), QStringList({"Asha", "Bharath", "Ravi"}));
    // A header click sorts by that column as text, each click the other way round.
    auto* header = child<QTreeWidget>("lstSrcKeyList")->header();
    emit header->sectionClicked(2);
    EXPECT_EQ(sourceNames(), QStringList({"Ravi", "Bharath", "Asha"}));
    emit header->sectionClicked(4);  // ties keep their order
    EXPECT_EQ(sourceNames(), QStringList({"Ravi", "Bharath", "Asha"}));
    // Another course narrows the target too and empties the combination list's choice to "-".
    choose("lstCourse", QStringLiteral("Arts"));
    EXPECT_EQ(items("lstScheme"), QStringList({"-", "11121314, HEPS"}));
    EXPECT_EQ(sourceNames(), QStringList());
}

// Admitted as Chetan, Anil, Bina, Dinesh; the source list sorts them by name, so the order of
// admission does not decide the rolls.
TEST_F(PromotionWindowTest, AddAsksTheStartOfAnEmptyClassAndContinuesAfterTheLastLine) {
    const qint32 c = admit(QStringLiteral("Chetan"));
    const qint32 a = admit(QStringLiteral("Anil"));
    const qint32 b = admit(QStringLiteral("Bina"), 0);
    const qint32 d = admit(QStringLiteral("Dinesh"));
    open();
    chooseRegisterYear();
    chooseTarget(QStringLiteral("1st Year"), QStringLiteral("A"));

    // Cancel: nothing added, no message.
    selectSource({"Anil", "Bina", "Chetan"});
    // A null answer stands for Cancel on the input box; nothing is written and no message follows.
    prompts_.setNextInput(std::nullopt);
    click("cmdAdd");
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().kind, testing_support::Shown::Kind::Input);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Enter starting roll number for this class\r\nIgnore this entry if "
                                                   "you are planning to allot roll numbers automatically on alphabetic "
                                                   "order"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Roll Number"));
    // A bad answer: refused with a message, nothing added.
    for (const char* bad : {"", "ten", "99999999999"}) {
        prompts_.clear();
        prompts_.setNextInput(QString::fromLatin1(bad));
        click("cmdAdd");
        ASSERT_EQ(prompts_.shown().size(), 2) << bad;
        EXPECT_EQ(prompts_.last().text, QStringLiteral("The starting roll number must be a whole number. No student is added."));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Exclamation);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList")), 0);

    prompts_.clear();
    prompts_.setNextInput(QStringLiteral("1"));
    click("cmdAdd");
    EXPECT_EQ(rollOf(a).toInt(), 1);  // in the order of the source list
    EXPECT_EQ(rollOf(b).toInt(), 2);
    EXPECT_EQ(rollOf(c).toInt(), 3);
    // Target 1st Year with section A gives the class code 1-A.
    EXPECT_EQ(classOf(a), QStringLiteral("1-A"));
    EXPECT_EQ(targetLines(), QStringList({"001,  Anil", "002,  Bina", "003,  Chetan"}));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Total 3 students are added to keylist"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Promotion"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);

    // A class with lines: no question; Chetan is skipped, Dinesh continues after 003.
    prompts_.clear();
    // With lines already in 1-A no start is asked; Chetan, already listed, is counted as skipped,
    // and Dinesh takes 4, after the highest roll, 3.
    selectSource({"Chetan", "Dinesh"});
    click("cmdAdd");
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Total 1 students are added to keylist\r\nTotal 1 students are skipped"));
    EXPECT_EQ(rollOf(d).toInt(), 4);

    // Lines numbered 0 go on from 0.
    db().exec(QStringLiteral("UPDATE KeyList SET RollNo=0"));
    const qint32 e = admit(QStringLiteral("Esha"), 0);
    const qint32 f = admit(QStringLiteral("Farid"));
    // Choosing the register again and flipping the combination reloads both lists, so Esha and
    // Farid, admitted after opening, become selectable.
    choose("lstAdmReg", QStringLiteral("2016"));
    child<QComboBox>("lstScheme")->setCurrentIndex(1);
    child<QComboBox>("lstScheme")->setCurrentIndex(0);  // refresh source and target
    selectSource({"Esha", "Farid"});
    click("cmdAdd");
    EXPECT_EQ(rollOf(e).toInt(), 0);
    EXPECT_EQ(rollOf(f).toInt(), 1);

    // No source row, empty class: still asked, nothing changes, no message.
    chooseTarget(QStringLiteral("2nd Year"), QStringLiteral("D"));
    child<QTreeWidget>("lstSrcKeyList")->clearSelection();
    prompts_.clear();
    prompts_.setNextInput(QStringLiteral("1"));
    click("cmdAdd");
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE cClass='2-D'")), 0);
}

// Anil and Bina are in 1-A of 2015-16 with rolls 5 and 6; they are promoted into 2-B of the
// current year.
TEST_F(PromotionWindowTest, PromotingFromLastYearAndTransferringWithinTheYear) {
    const qint32 a = admit(QStringLiteral("Anil"));
    const qint32 b = admit(QStringLiteral("Bina"), 0);
    place(a, QStringLiteral("1-A"), 5, QStringLiteral("2015-16"));
    place(b, QStringLiteral("1-A"), 6, QStringLiteral("2015-16"));
    open();
    choose("lstCourse", QStringLiteral("Science"));
    // This target is wiped by choosing the key-list source below, as the checks that follow show.
    chooseTarget(QStringLiteral("2nd Year"), QStringLiteral("B"));
    child<QRadioButton>("optRegister_1")->click();
    EXPECT_EQ(items("lstAccYear"), QStringList({"2015-16"}));
    EXPECT_EQ(child<QComboBox>("lstAccYear")->currentText(), QStringLiteral("2015-16"));  // the newest chosen
    EXPECT_EQ(child<QComboBox>("lstClass")->currentText(), QStringLiteral("1-A"));
    EXPECT_FALSE(child<QComboBox>("lstAdmReg")->isEnabled());
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("Add to List"));
    // Choosing the year reset the target: first year, no listed section.
    EXPECT_EQ(child<QComboBox>("lstcClass")->currentText(), QStringLiteral("1st Year"));
    EXPECT_EQ(child<QComboBox>("lstcSection")->currentText(), QStringLiteral("-"));
    EXPECT_EQ(sourceNames(), QStringList({"Anil", "Bina"}));
    // From a key list the first column shows the student's old roll, 005 for Anil.
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->topLevelItem(0)->text(0), QStringLiteral("005"));

    // The target is chosen again after the reset made by choosing the source year.
    chooseTarget(QStringLiteral("2nd Year"), QStringLiteral("B"));
    selectSource({"Anil", "Bina"});
    prompts_.setNextInput(QStringLiteral("1"));
    // 2-B has no line yet, so the start is asked and answered 1.
    click("cmdAdd");
    EXPECT_EQ(classOf(a), QStringLiteral("2-B"));
    // The promoted student's status stays Admitted, and the earlier year's line in 1-A is left as
    // it was.
    EXPECT_EQ(statusOf(b), QStringLiteral("Admitted"));
    EXPECT_EQ(classOf(a, QStringLiteral("2015-16")), QStringLiteral("1-A"));

    // The current year as source: Transfer, one student at a time; a typed section stays.
    db().exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class) VALUES (?, '2016-17', '2-B')"), {a});
    // A typed section survives the switch to the key-list source, while the year box goes back to
    // 1st Year.
    chooseTarget(QStringLiteral("2nd Year"), QStringLiteral("Bio"));
    chooseKeyList(QStringLiteral("2016-17"), QStringLiteral("2-B"));
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("Transfer"));
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(child<QComboBox>("lstcSection")->currentText(), QStringLiteral("Bio"));
    EXPECT_EQ(child<QComboBox>("lstcClass")->currentText(), QStringLiteral("1st Year"));
    chooseTarget(QStringLiteral("2nd Year"), QStringLiteral("C"));
    selectSource({"Anil"});
    prompts_.clear();
    prompts_.setNextInput(QStringLiteral("1"));
    // The transfer into the empty 2-C asks the start and gives Anil 1; the closing message counts
    // the moved student among the skipped, not the added.
    click("cmdAdd");
    EXPECT_EQ(classOf(a), QStringLiteral("2-C"));
    EXPECT_EQ(rollOf(a).toInt(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ML WHERE Class='2-C'")), 1);
    // Anil leaves the 2-B source, and Bina, who was not moved, stays there.
    EXPECT_EQ(sourceNames(), QStringList({"Bina"}));
    EXPECT_EQ(targetLines(), QStringList({"001,  Anil"}));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Total 0 students are added to keylist\r\nTotal 1 students are skipped"));

    // Back to the register: Add to List again.
    child<QRadioButton>("optRegister_0")->click();
    EXPECT_EQ(child<QPushButton>("cmdAdd")->text(), QStringLiteral("Add to List"));
    EXPECT_EQ(child<QTreeWidget>("lstSrcKeyList")->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// The trigger refuses the insert of StudentID 2, the second student admitted, so Anil's line must
// be undone along with Bina's refused one.
TEST_F(PromotionWindowTest, AFailedAddSaysSoAndAddsNobody) {
    admit(QStringLiteral("Anil"));
    admit(QStringLiteral("Bina"));
    db().execScript(QStringLiteral(
        "CREATE TRIGGER refuse_bina BEFORE INSERT ON KeyList WHEN NEW.StudentID=2 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    open();
    chooseRegisterYear();
    selectSource({"Anil", "Bina"});
    prompts_.setNextInput(QStringLiteral("1"));
    click("cmdAdd");
    ASSERT_EQ(prompts_.shown().size(), 2);
    // The failure message starts with a fixed sentence and carries the database's own error text,
    // shown with the Critical icon.
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("No student was added: the class list could not be written.\r\n")));
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("refused")));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList")), 0);
    EXPECT_EQ(targetLines(), QStringList());
}

// Anil, Bina and Chetan are in class 1 with rolls 1, 2 and 3.
TEST_F(PromotionWindowTest, DeleteRemovesTheChosenLineAndChoosesTheOneAbove) {
    const qint32 a = admit(QStringLiteral("Anil"));
    const qint32 b = admit(QStringLiteral("Bina"));
    const qint32 c = admit(QStringLiteral("Chetan"));
    place(a, QStringLiteral("1"), 1);
    place(b, QStringLiteral("1"), 2);
    place(c, QStringLiteral("1"), 3);
    open();
    choose("lstCourse", QStringLiteral("Science"));
    // Delete does nothing while no line is current.
    click("cmdDel");  // no line chosen
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList")), 3);
    auto* list = child<QListWidget>("lstKeyList");
    list->setCurrentRow(1);
    click("cmdDel");
    // Deleting row 1 removes Bina's key-list line, so her roll reads back invalid, and the line
    // above her becomes current.
    EXPECT_FALSE(rollOf(b).isValid());
    EXPECT_EQ(targetLines(), QStringList({"001,  Anil", "003,  Chetan"}));
    EXPECT_EQ(list->currentRow(), 0);
    // Deleting row 0 leaves Chetan alone, and row 0 stays current because there is no line above.
    click("cmdDel");
    EXPECT_EQ(targetLines(), QStringList({"003,  Chetan"}));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(prompts_.shown().isEmpty());  // no confirmation
}

// Anil and Bina are in 2-C with rolls 1 and 2, and another student is in class 1; the window opens
// in supplementary mode because gPromoMode is set first.
TEST_F(PromotionWindowTest, SupplementaryModeMarksListsAndUnmarksCandidates) {
    const qint32 a = admit(QStringLiteral("Anil"));
    const qint32 b = admit(QStringLiteral("Bina"));
    const qint32 n = admit(QStringLiteral("Newcomer"));
    place(a, QStringLiteral("2-C"), 1);
    place(b, QStringLiteral("2-C"), 2);
    place(admit(QStringLiteral("First")), QStringLiteral("1"), 1);
    app_.gPromoMode = QStringLiteral("SUP_EXAM");
    open();
    choose("lstCourse", QStringLiteral("Science"));
    chooseTarget(QStringLiteral("2nd Year"), QStringLiteral("B"));
    chooseKeyList(QStringLiteral("2016-17"), QStringLiteral("1"));
    // The year's first class is chosen, then the target goes back to the first year.
    EXPECT_EQ(child<QComboBox>("lstcClass")->currentText(), QStringLiteral("1st Year"));
    EXPECT_EQ(child<QComboBox>("lstcSection")->currentText(), QStringLiteral("-"));
    // Choosing 2-C as the source sets the target to 2nd Year, section C, split from the class
    // code.
    choose("lstClass", QStringLiteral("2-C"));
    // The target follows the source class.
    EXPECT_EQ(child<QComboBox>("lstcClass")->currentText(), QStringLiteral("2nd Year"));
    EXPECT_EQ(child<QComboBox>("lstcSection")->currentText(), QStringLiteral("C"));
    EXPECT_EQ(targetLines(), QStringList());  // only candidates
    selectSource({"Bina"});
    prompts_.setNextInput(QStringLiteral("1"));  // no candidate yet: the start is asked, as for any empty list
    click("cmdAdd");  // marking
    // Marking stores S followed by the year as the student's status; Bina leaves the source and
    // appears in the target with her roll 2 kept.
    EXPECT_EQ(statusOf(b), QStringLiteral("S2016-17"));
    EXPECT_EQ(sourceNames(), QStringList({"Anil"}));
    EXPECT_EQ(targetLines(), QStringList({"002,  Bina"}));
    // From the register a new row is a candidate at once.
    child<QRadioButton>("optRegister_0")->click();
    choose("lstAdmReg", QStringLiteral("2016"));
    selectSource({"Newcomer"});
    // The candidate list has a line now, so no start is asked; Newcomer takes 3, following Bina's
    // 2.
    click("cmdAdd");
    EXPECT_EQ(statusOf(n), QStringLiteral("S2016-17"));
    EXPECT_EQ(rollOf(n).toInt(), 3);
    // Delete unmarks and keeps the row.
    chooseKeyList(QStringLiteral("2016-17"), QStringLiteral("2-C"));
    child<QListWidget>("lstKeyList")->setCurrentRow(0);
    click("cmdDel");
    // Delete sets the status back to Admitted and keeps the key-list row, so Bina returns to the
    // source list.
    EXPECT_EQ(statusOf(b), QStringLiteral("Admitted"));
    EXPECT_EQ(sourceNames(), QStringList({"Anil", "Bina"}));
    EXPECT_EQ(targetLines(), QStringList({"003,  Newcomer"}));
    // A class without a section sets "-".
    choose("lstClass", QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>("lstcClass")->currentText(), QStringLiteral("1st Year"));
    EXPECT_EQ(child<QComboBox>("lstcSection")->currentText(), QStringLiteral("-"));
    // Closing the window empties gPromoMode, so the next opening is in the ordinary mode.
    window_->close();
    EXPECT_TRUE(app_.gPromoMode.isEmpty());
}

TEST_F(PromotionWindowTest, DetailsExitAndClosingWithTheMainWindow) {
    // Stand-ins for the windows of the admission register and of the items Exit tests.
    for (const char* name : {"frmStudents", "frmRepKeyList", "frmAttendm"})
        mainWindowServices().windows.insert(QString::fromLatin1(name), [](AppState&, QWidget* parent) {
            auto* w = new QWidget(parent);
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    mainWindowServices().windows.insert(QStringLiteral("frmPromotion"),
                                        [](AppState& state, QWidget* parent) { return MakePromotionWindow(state, parent); });
    // With rights 2 at construction the key-list report item starts disabled.
    app_.gUserRights = 2;  // no right to marks entry
    mdiMain main(app_);
    // The main window is on the stack, so deleting itself on close is turned off.
    main.setAttribute(Qt::WA_DeleteOnClose, false);
    QAction* keyListReport = main.item(QStringLiteral("mnuRepKeyList"));
    QAction* marks = main.item(QStringLiteral("mnuTest"));
    ASSERT_FALSE(keyListReport->isEnabled());

    admit(QStringLiteral("Zeb"));
    const qint32 b = admit(QStringLiteral("Bina"));
    admit(QStringLiteral("Chetan"));
    app_.gUserRights = 1;
    main.SetUserRights(1);
    // The menu item opens the promotion window, which is then found by its object name.
    main.item(QStringLiteral("mnuPromotions"))->trigger();
    window_ = main.findChild<frmPromotion*>(QStringLiteral("frmPromotion"));
    ASSERT_TRUE(window_);
    chooseRegisterYear();
    selectSource({"Zeb", "Bina"});
    // Details opens gRsStudent with both selected students; its first record is Bina, who precedes
    // Zeb in the name-sorted source.
    click("cmdDetails");
    ASSERT_TRUE(app_.gRsStudent.isOpen());
    ASSERT_EQ(app_.gRsStudent.recordCount(), 2);
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("Name"), QString()), QStringLiteral("Bina"));
    // A double-click on a source row does the same.
    selectSource({"Chetan"});
    auto* list = child<QTreeWidget>("lstSrcKeyList");
    // Row 1 of the sorted source is Chetan, and the record set then holds only him.
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    EXPECT_EQ(app_.gRsStudent.recordCount(), 1);
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("Name"), QString()), QStringLiteral("Chetan"));
    // Bina is placed in class 1 so that a key list exists when Exit tests the data.
    place(b, QStringLiteral("1"), 1);

    // The title-bar close tests nothing; Exit tests the data under the user's rights.
    window_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_FALSE(keyListReport->isEnabled());
    main.item(QStringLiteral("mnuPromotions"))->trigger();
    window_ = main.findChild<frmPromotion*>(QStringLiteral("frmPromotion"));
    ASSERT_TRUE(window_);
    // Exit enables the report item and, under rights 1, the marks item.
    click("cmdExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_TRUE(keyListReport->isEnabled());
    EXPECT_TRUE(marks->isEnabled());
    // After the rights drop to 2 the marks item reads disabled again.
    main.SetUserRights(2);
    main.item(QStringLiteral("mnuAdmitNew"));
    EXPECT_FALSE(marks->isEnabled());

    // Supplimentry Candidates turns an open window round in place; closing it empties the mode and
    // the next Allot Students to Class finds the design captions again.
    main.SetUserRights(1);
    main.item(QStringLiteral("mnuPromotions"))->trigger();
    QPointer<frmPromotion> first = main.findChild<frmPromotion*>(QStringLiteral("frmPromotion"));
    // The supplementary command reuses the open window rather than opening another one.
    main.item(QStringLiteral("mnuSupExam"))->trigger();
    window_ = main.findChild<frmPromotion*>(QStringLiteral("frmPromotion"));
    EXPECT_EQ(window_.data(), first.data());
    EXPECT_EQ(app_.gPromoMode, QStringLiteral("SUP_EXAM"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Candidate List - Supplimentry Exam"));
    EXPECT_EQ(child<QGroupBox>("Frame2")->title(), QStringLiteral("Candidate List"));
    // Roll-number allotment is disabled in the candidate mode.
    EXPECT_FALSE(child<QPushButton>("cmdRollNo")->isEnabled());
    click("cmdExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exit in candidate mode empties gPromoMode before the next opening.
    EXPECT_TRUE(app_.gPromoMode.isEmpty());
    main.item(QStringLiteral("mnuPromotions"))->trigger();
    window_ = main.findChild<frmPromotion*>(QStringLiteral("frmPromotion"));
    ASSERT_TRUE(window_);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Promotions.."));
    EXPECT_EQ(child<QGroupBox>("Frame2")->title(), QStringLiteral("Key List of the Year"));
    EXPECT_TRUE(child<QPushButton>("cmdRollNo")->isEnabled());
    delete window_.data();
}

// Allot Students to Class turns a window open as the candidate list back into the ordinary class
// lists in place, and Supplimentry Candidates turns it round again; the lists follow the mode.
TEST_F(PromotionWindowTest, MenuCommandsSwitchTheOpenWindowBetweenItsModes) {
    mainWindowServices().windows.insert(QStringLiteral("frmPromotion"),
                                        [](AppState& state, QWidget* parent) { return MakePromotionWindow(state, parent); });
    app_.gUserRights = 1;
    mdiMain main(app_);
    main.setAttribute(Qt::WA_DeleteOnClose, false);
    // Anil and Bina are in 2-C with rolls 1 and 2; Newcomer is only in the register.
    const qint32 a = admit(QStringLiteral("Anil"));
    const qint32 b = admit(QStringLiteral("Bina"));
    const qint32 n = admit(QStringLiteral("Newcomer"));
    place(a, QStringLiteral("2-C"), 1);
    place(b, QStringLiteral("2-C"), 2);
    main.SetUserRights(1);
    main.show();
    // Events are processed after the command so posted work runs before the window is looked up
    // again.
    auto trigger = [&](const char* item) {
        main.item(QString::fromLatin1(item))->trigger();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        window_ = main.findChild<frmPromotion*>(QStringLiteral("frmPromotion"));
    };
    // The mode shows in four places at once: gPromoMode, the window title, the target frame's
    // title and whether cmdRollNo is enabled.
    auto expectMode = [&](bool candidates) {
        EXPECT_EQ(app_.gPromoMode, candidates ? QStringLiteral("SUP_EXAM") : QString());
        EXPECT_EQ(window_->windowTitle(),
                  candidates ? QStringLiteral("Candidate List - Supplimentry Exam") : QStringLiteral("Promotions.."));
        EXPECT_EQ(child<QGroupBox>("Frame2")->title(),
                  candidates ? QStringLiteral("Candidate List") : QStringLiteral("Key List of the Year"));
        EXPECT_EQ(child<QPushButton>("cmdRollNo")->isEnabled(), !candidates);
    };

    // The first command opens the window directly in candidate mode.
    trigger("mnuSupExam");
    ASSERT_TRUE(window_);
    QPointer<frmPromotion> first = window_;
    choose("lstCourse", QStringLiteral("Science"));
    chooseKeyList(QStringLiteral("2016-17"), QStringLiteral("2-C"));
    chooseTarget(QStringLiteral("2nd Year"), QStringLiteral("C"));
    EXPECT_EQ(targetLines(), QStringList());  // no candidate yet

    trigger("mnuPromotions");
    ASSERT_EQ(window_.data(), first.data());
    expectMode(false);
    // Back in the ordinary mode the target shows every line of 2-C, not just candidates.
    EXPECT_EQ(targetLines(), (QStringList{"001,  Anil", "002,  Bina"}));
    child<QRadioButton>("optRegister_0")->click();
    choose("lstAdmReg", QStringLiteral("2016"));
    selectSource({"Newcomer"});
    // The target has lines, so no start is asked; Newcomer gets 3 and stays Admitted because this
    // mode does not mark.
    click("cmdAdd");
    EXPECT_EQ(statusOf(n), QStringLiteral("Admitted"));
    EXPECT_EQ(rollOf(n).toInt(), 3);
    EXPECT_EQ(targetLines(), (QStringList{"001,  Anil", "002,  Bina", "003,  Newcomer"}));

    trigger("mnuSupExam");
    ASSERT_EQ(window_.data(), first.data());
    expectMode(true);
    // Switching back shows only candidates again, and none of the students was marked by the
    // switches.
    EXPECT_EQ(targetLines(), QStringList());  // the candidates again: none
    EXPECT_EQ(statusOf(b), QStringLiteral("Admitted"));
}

// Zara (a girl), Anil and an Arts student are all in class 1 with roll 0.
TEST_F(PromotionWindowTest, RollNumberFrameListsEditsAndAllots) {
    const qint32 z = admit(QStringLiteral("Zara"), 0);
    const qint32 a = admit(QStringLiteral("Anil"));
    const qint32 art = admit(QStringLiteral("Artist"), 1, kArts);
    place(z, QStringLiteral("1"), 0);
    place(a, QStringLiteral("1"), 0);
    place(art, QStringLiteral("1"), 0);
    open();
    choose("lstCourse", QStringLiteral("Science"));
    auto* frame = child<QGroupBox>("Frame3");

    // With no answer set, the question is answered No: the frame stays hidden and no start rows
    // are made.
    click("cmdRollNo");  // answered No
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Now roll number is alloted to student keylist automatically based on "
                                                   "alphabetic order\r\nIt will reset previously given roll numbers\r\n"
                                                   "Are you sure to allot roll numbers ?"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Roll Number allotment"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RNAllot")), 0);

    prompts_.setNextAnswer(ui::Answer::Yes);
    click("cmdRollNo");
    // After Yes the frame shows the distribution: one Arts row and two Science rows, one per
    // intake, while RNAllot gets only one row per course.
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
    auto* list = child<QTreeWidget>("lstRollNoDistro");
    ASSERT_EQ(list->topLevelItemCount(), 3);  // Arts; Science once per intake
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Arts"));
    // Column 3 of the Science row shows 2, its admitted count.
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("2"));
    EXPECT_TRUE(list->isColumnHidden(5));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RNAllot")), 2);
    EXPECT_FALSE(list->isEnabled());  // editable only with the custom option

    // The editor: Enter stores the leading number of its own row; leaving discards.
    child<QRadioButton>("optRollNo_1")->click();
    ASSERT_TRUE(list->isEnabled());
    list->setCurrentItem(list->topLevelItem(1));
    // A double-click opens the editor Text1 exactly over column 4 of the current row.
    window_->lstRollNoDistro_DblClick();
    auto* editor = child<QLineEdit>("Text1");
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), list->visualRect(list->model()->index(1, 4)));
    editor->setText(QStringLiteral("101 onwards"));
    // Return stores the typed text's leading number, 101, in Science's start row, while the cell
    // keeps the text as typed.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(list->topLevelItem(1)->text(4), QStringLiteral("101 onwards"));
    EXPECT_EQ(count(QStringLiteral("SELECT StartNo FROM RNAllot WHERE Core=3")), 101);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RNAllot WHERE StartNo IS NULL")), 1);
    list->setCurrentItem(list->topLevelItem(0));
    window_->lstRollNoDistro_DblClick();
    editor->setText(QStringLiteral("50"));
    // Focus leaving the editor hides it without storing, so the Arts start stays NULL.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(editor, &out);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RNAllot WHERE StartNo IS NULL")), 1);
    child<QRadioButton>("optRollNo_0")->click();
    EXPECT_FALSE(list->isEnabled());

    prompts_.clear();
    prompts_.setNextAnswer(ui::Answer::No);
    // Answering No to the girls question allots by name: Anil 101, then Zara 102 from Science's
    // start; the Arts student, whose start is NULL, gets 1.
    click("cmdAutoRoll");
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts_.shown()[0].text,
              QStringLiteral("Sort Girls and Boys Seperately ?\r\n'YES' to allot roll number for girls and boys seperately"));
    EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Roll No"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Roll Numbers alloted successfully"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Roll Numbers"));
    EXPECT_EQ(rollOf(a).toInt(), 101);
    EXPECT_EQ(rollOf(z).toInt(), 102);
    EXPECT_EQ(rollOf(art).toInt(), 1);
    // Cancel hides the frame, and the target then lists the new rolls.
    click("cmdCancel");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(targetLines(), QStringList({"101,  Anil", "102,  Zara"}));
}

TEST_F(PromotionWindowTest, RegisterNumbersForTheYearAfterTheQuestion) {
    const qint32 a = admit(QStringLiteral("Anil"));
    place(a, QStringLiteral("1"), 7);
    open();
    // With no answer set the question is answered No, and no register number is written.
    click("cmdRegNo");  // No
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Auto Generate Student register number Admition number for all "
                                                   "students clearing previous entries for 2016"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Admit no"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT RegNo FROM Students")).toString().isEmpty());
    prompts_.setNextAnswer(ui::Answer::Yes);
    click("cmdRegNo");
    EXPECT_EQ(prompts_.shown().size(), 2);  // no closing message
    // The register number joins the code, the year's first four characters and the roll 7 padded
    // to four digits.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT RegNo FROM Students")).toString(), QStringLiteral("PU7720160007"));
    EXPECT_TRUE(child<QPushButton>("cmdRegNo")->isEnabled());

    // The hidden Set RegNo rewrites admission numbers without a question.
    click("cmdSetRegNo");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AdmitNo FROM Students")).toString(), QStringLiteral("0001/2016-17"));
    EXPECT_EQ(prompts_.shown().size(), 2);
}
