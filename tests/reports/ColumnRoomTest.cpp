// The column lists of the admission register and the key lists, laid out with values as long as
// the program stores them: every text whole in its box (long values wrap onto more lines of a
// growing row) and no two texts overlapping.
#include "CollegeFixture.h"
#include "TextRoom.h"

#include "classlists/KeyListReports.h"
#include "records/StudentReports.h"
#include "reports/ReportOpening.h"

using college_test::CollegeTest;

namespace {

const QString kAdmissionNumber = QStringLiteral("0001/2026-27/SCIENCE-PCMB");           // 25 characters
const QString kStudentName = QStringLiteral("MOHAMMED ABDUL RAHEEM KHAN SYED NIZAMUDDIN QURESHI");  // 50
const QString kFatherName = QStringLiteral("VENKATASUBRAMANYA ANANTHAPADMANABHA KRISHNA MURTHY");   // 50
const QString kSslcNumber = QStringLiteral("202512345678");                                        // 12
const QString kArtsSubjects = QStringLiteral("Political Science,Hindustani Music,Optional Kannada,Karnataka Music");
const QString kCommerceSubjects = QStringLiteral("Business Studies,Accountancy,Basic Mathematics,Computer Science");
// The lists print the subjects of a combination apart, so that lines break between them.
QString spaced(const QString& subjects) { return QString(subjects).replace(u',', QStringLiteral(", ")); }

class ColumnRoomTest : public CollegeTest {
protected:
    void SetUp() override {
        CollegeTest::SetUp();
        db::Database& db = *app_.gCn;
        db.exec(QStringLiteral("UPDATE Schemes SET Com = ? WHERE SCH = 2"), {kArtsSubjects});
        db.exec(QStringLiteral("UPDATE Schemes SET Com = ? WHERE SCH = 3"), {kCommerceSubjects});
        // The first-year students of 2012 with the longest values; the others keep short ones.
        db.exec(QStringLiteral("UPDATE Students SET AdmitNo = ?, Name = ?, fName = ?, mName = ?, SSLCRg = ? "
                               "WHERE sid IN (1, 2, 4)"),
                {kAdmissionNumber, kStudentName, kFatherName, kFatherName, kSslcNumber});
        int roll = 0;
        // An arts student in the first year too, for the longest combination.
        db.exec(QStringLiteral("UPDATE Students SET Core = 2, Comb = '14151617' WHERE sid = 5"));
        for (const int sid : {1, 2, 3, 5})
            db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES ('2012-13', ?, '1-A', ?)"),
                    {sid, ++roll});
    }

    static void expectWholeTexts(const report::PageModel& pages, const QStringList& values) {
        ASSERT_GT(pages.pageCount(), 0);
        QString all;
        for (int p = 0; p < pages.pageCount(); ++p) all += pages.texts(p).join(u'\n') + u'\n';
        for (const QString& v : values) EXPECT_TRUE(all.contains(v)) << "not printed: " << v.toStdString();
        const QStringList found = text_room::faults(pages);
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }

    ReportOpening opening() { return {app_, folders_.programFolder(), QStringLiteral("Nudi 01 e")}; }
};

TEST_F(ColumnRoomTest, AdmissionListsShowTheLongestValuesWhole) {
    const QStringList values = {kAdmissionNumber, kStudentName, kFatherName, kSslcNumber};
    {
        SCOPED_TRACE("admission register");
        auto w = window();
        w->AdmReg(0);
        expectWholeTexts(w->pages(), {kAdmissionNumber, kStudentName, kFatherName, spaced(kArtsSubjects), spaced(kCommerceSubjects)});
    }
    for (const char* file : {"OMREntry.rpt", "Approval.rpt"}) {
        SCOPED_TRACE(file);
        auto w = window();
        w->ShowSpecialRep(QString::fromLatin1(file), false);
        expectWholeTexts(w->pages(), values);
    }
}

TEST_F(ColumnRoomTest, TheVerificationListWrapsTheCourseWithinItsRow) {
    auto w = window();
    w->ShowSpecialRep(QStringLiteral("OMREntry.rpt"), false);
    const report::PageModel& pages = w->pages();
    expectWholeTexts(pages, {QStringLiteral("Arts ") + spaced(kArtsSubjects), QStringLiteral("Commerce ") + spaced(kCommerceSubjects)});
    // The row grows with its course: the rule under a long course lies below the course's text.
    int longCourses = 0;
    for (const report::PageItem& course : pages.pages.first().items) {
        if (course.object != u"Course" || !course.text.contains(spaced(kArtsSubjects))) continue;
        ++longCourses;
        EXPECT_GT(course.rect.height(), 10) << "the course is not wrapped onto several lines";
        bool ruled = false;
        for (const report::PageItem& rule : pages.pages.first().items)
            ruled |= rule.object == u"Rule" && rule.rect.top() >= course.rect.bottom() - 0.05 &&
                     rule.rect.top() < course.rect.bottom() + 2;
        EXPECT_TRUE(ruled) << "no rule under the grown row";
    }
    EXPECT_EQ(longCourses, 1);
}

TEST_F(ColumnRoomTest, KeyListsAndTheStudentSheetShowTheLongestValuesWhole) {
    for (const char* file : {"Keylist.rpt", "KeyListAddress.rpt"}) {
        SCOPED_TRACE(file);
        ReportOpening opening = this->opening();
        opening.openTemplate(QString::fromLatin1(file));
        opening.setParameter(QStringLiteral("AccYear"), app_.gAcademicYear);
        opening.setParameter(QStringLiteral("Class"), classlists::ClassParameter(QStringLiteral("1-A"), QStringLiteral("Commerce")));
        opening.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        opening.setParameter(QStringLiteral("Razuvo"), app_.gCollegeName);
        opening.setParameter(QStringLiteral("Comb"), kCommerceSubjects);
        expectWholeTexts(opening.layout(), {kAdmissionNumber, kStudentName, kFatherName});
    }
    SCOPED_TRACE("student information");
    ReportOpening sheet = opening();
    records::OpenBasicInfoReport(sheet, app_, 1, QStringLiteral("2012-13"));
    expectWholeTexts(sheet.layout(), {kAdmissionNumber, kStudentName, kFatherName});
}

}  // namespace
