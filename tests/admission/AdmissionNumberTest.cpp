// The admission number of a new student: the serial per year and register, the taken test in
// both forms over every year, the suffix, the proposal when the admission date is left, and the
// hidden register-number command.

#include "AdmissionFixture.h"

#include "admission/AdmissionNumber.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QTest>

namespace {

using admission_test::AdmissionFixture;

class AdmissionNumberTest : public AdmissionFixture {
protected:
    void admit(const QVariant& admitNo, const QString& date, int ext, const QString& name = QStringLiteral("X")) {
        addStudent({{QStringLiteral("Name"), name}, {QStringLiteral("AdmitNo"), admitNo},
                    {QStringLiteral("AdmitDate"), date}, {QStringLiteral("ext"), ext}});
    }
};

TEST(AdmissionNumberText, SerialYearAndSuffix) {
    const struct {
        qint32 serial;
        int year;
        const char* number;
        const char* shortForm;
    } cases[] = {
        {5, 2012, "0005/2012-13", "5/2012-13"},  {1, 1998, "0001/1998-99", "1/98-99"},
        {12, 1999, "0012/1999-00", "12/99-00"},  {1, 2000, "0001/2000-01", "1/2000-01"},
        {10000, 2012, "10000/2012-13", "10000/2012-13"}, {40000, 2099, "40000/2099-00", "40000/2099-00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(admission::AdmissionNumberText(c.serial, c.year), QString::fromLatin1(c.number));
        EXPECT_EQ(admission::AdmissionNumberShort(c.serial, c.year), QString::fromLatin1(c.shortForm));
    }
}

TEST_F(AdmissionNumberTest, ProposalCountsTheHighestSerialOfTheYearAndRegister) {
    // The first number of a year.
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 0), QStringLiteral("0001/2012-13"));
    // Gaps count by the highest serial, not the number of rows.
    admit(QStringLiteral("0001/2012-13"), QStringLiteral("2012-06-01"), 0);
    admit(QStringLiteral("0002/2012-13"), QStringLiteral("2012-06-02"), 0);
    admit(QStringLiteral("0010/2012-13"), QStringLiteral("2012-07-01"), 0);
    // Other registers and other years do not count.
    admit(QStringLiteral("0500/2012-13"), QStringLiteral("2012-06-01"), 1);
    admit(QStringLiteral("0900/2011-12"), QStringLiteral("2011-06-01"), 0);
    // Rows without a number count as 0 (empty) or not at all (Null).
    admit(QString(), QStringLiteral("2012-06-03"), 0);
    admit(QVariant(), QStringLiteral("2012-06-04"), 0);
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 0), QStringLiteral("0011/2012-13"));
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 1), QStringLiteral("0501/2012-13"));
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2011, 0), QStringLiteral("0901/2011-12"));
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2013, 0), QStringLiteral("0001/2013-14"));
    // A hand-typed number raises the next proposal.
    admit(QStringLiteral("150/2012-13"), QStringLiteral("2012-08-01"), 0);
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 0), QStringLiteral("0151/2012-13"));
}

TEST_F(AdmissionNumberTest, AYearOfEmptyNumbersStartsAtOneAndSerialsGoPast32767) {
    admit(QVariant(), QStringLiteral("2012-06-01"), 0);
    admit(QString(), QStringLiteral("2012-06-02"), 0);
    admit(QStringLiteral("no number"), QStringLiteral("2012-06-02"), 0);
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 0), QStringLiteral("0001/2012-13"));
    admit(QStringLiteral("32767/2012-13"), QStringLiteral("2012-06-03"), 0);
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 0), QStringLiteral("32768/2012-13"));
    // A serial at the end of 32 bits has no next one: no proposal.
    admit(QStringLiteral("2147483647/2012-13"), QStringLiteral("2012-06-04"), 0);
    EXPECT_EQ(admission::NextAdmissionSerial(db(), 2012, 0), std::nullopt);
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 0), QString());
}

TEST_F(AdmissionNumberTest, ANumberTakenInAnyYearOfTheRegisterEmptiesTheProposal) {
    admit(QStringLiteral("0010/2012-13"), QStringLiteral("2012-06-01"), 0);
    const struct {
        const char* takenNumber;
        const char* takenDate;
        int takenExt;
        const char* expected;
    } cases[] = {
        {"0011/2012-13", "2009-06-01", 0, ""},              // the full form, in another year
        {"11/2012-13", "2010-06-01", 0, ""},                // the short form
        {"0011/2012-13", "2012-06-01", 1, "0011/2012-13"},  // the other register does not take it
        {"11/12-13", "2010-06-01", 0, "0011/2012-13"},      // not a form of this number
    };
    for (const auto& c : cases) {
        db().exec(QStringLiteral("DELETE FROM Students WHERE AdmitNo<>'0010/2012-13'"));
        admit(QString::fromLatin1(c.takenNumber), QString::fromLatin1(c.takenDate), c.takenExt);
        EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2012, 0), QString::fromLatin1(c.expected)) << c.takenNumber;
    }
    // Before 2000 the short form carries the year less 1900.
    db().exec(QStringLiteral("DELETE FROM Students"));
    admit(QStringLiteral("1/98-99"), QStringLiteral("2005-06-01"), 0);
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 1998, 0), QString());
    EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 1999, 0), QStringLiteral("0001/1999-00"));
}

TEST_F(AdmissionNumberTest, LeavingTheAdmissionDateProposesOnlyInNewMode) {
    admit(QStringLiteral("0004/2012-13"), QStringLiteral("2012-06-01"), 0, QStringLiteral("Asha"));
    admit(QStringLiteral("0007/2010-11"), QStringLiteral("2010-06-01"), 0, QStringLiteral("Bala"));
    openRegister();
    frmStudents& w = openWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto leaveAdmitDate = [&] {
        w.tabInfo->setCurrentIndex(4);
        w.dtpDateAdmit->setFocus();
        w.txtAdmitNo->setFocus();
    };
    // Edit mode leaves the box as it was.
    click(QStringLiteral("cmdEdit"));
    w.dtpDateAdmit->setValue(QDate(2010, 7, 1));
    leaveAdmitDate();
    EXPECT_EQ(w.txtAdmitNo->text(), QStringLiteral("0004/2012-13"));
    click(QStringLiteral("cmdCancel"));

    click(QStringLiteral("cmdNew"));
    w.dtpDateAdmit->setValue(QDate(2012, 7, 1));
    w.txtAdmitNo->setText(QStringLiteral("typed"));
    leaveAdmitDate();
    EXPECT_EQ(w.txtAdmitNo->text(), QStringLiteral("0005/2012-13"));
    // Another date, another year.
    w.dtpDateAdmit->setValue(QDate(2010, 7, 1));
    leaveAdmitDate();
    EXPECT_EQ(w.txtAdmitNo->text(), QStringLiteral("0008/2010-11"));
    // The external register counts its own numbers.
    app_.gExt = 1;
    leaveAdmitDate();
    EXPECT_EQ(w.txtAdmitNo->text(), QStringLiteral("0001/2010-11"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AdmissionNumberTest, RegNoGivesRegisterNumbersFromTheAdmissionSerials) {
    app_.gCollegeCode = QStringLiteral("PU77");
    const qint32 b = addStudent({{"Name", "B"}, {"AdmitNo", "0012/2012-13"}, {"AdmitDate", "2012-06-01"}, {"ext", 1},
                                 {"RegNo", "old"}});
    const qint32 a = addStudent({{"Name", "A"}, {"AdmitNo", "7/2012-13"}, {"AdmitDate", "2012-06-01"}, {"ext", 0}});
    const qint32 other = addStudent({{"Name", "C"}, {"AdmitNo", "0003/2011-12"}, {"AdmitDate", "2011-06-01"},
                                     {"RegNo", "keep"}});
    openRegister();
    frmStudents& w = openWindow();
    EXPECT_TRUE(w.cmdAutoNo->isHidden());
    EXPECT_EQ(w.cmdAutoNo->text(), QStringLiteral("Reg No"));
    EXPECT_EQ(w.cmdAutoNo->toolTip(), QStringLiteral("Set Student Register Number"));
    click(QStringLiteral("cmdEdit"));  // its frame is locked while browsing
    w.dtpDateAdmit->setValue(QDate(2012, 9, 9));
    auto regno = [&](qint32 id) { return db().scalar(QStringLiteral("SELECT RegNo FROM Students WHERE ID=?"), {id}).toString(); };

    prompts_.setNextAnswer(ui::Answer::No);
    w.cmdAutoNo->click();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Auto Generate Student register number Admition number for all "
                                                   "students clearing previous entries for 2012"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Admit no"));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(regno(b), QStringLiteral("old"));

    prompts_.setNextAnswer(ui::Answer::Yes);
    w.cmdAutoNo->click();
    EXPECT_EQ(regno(a), QStringLiteral("PU7720120007"));
    EXPECT_EQ(regno(b), QStringLiteral("PU7720120012"));  // both registers
    EXPECT_EQ(regno(other), QStringLiteral("keep"));
    EXPECT_TRUE(w.cmdAutoNo->isEnabled());
    EXPECT_EQ(prompts_.shown().size(), 2);
}

}  // namespace
