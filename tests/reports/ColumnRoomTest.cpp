// The lists of the admission register, the key lists, the selection list, hall tickets and address
// labels, laid out with values as long as the program stores them: every text whole in its box
// (long values wrap onto more lines of a growing row or block) and no two texts overlapping.
#include "ColumnRoom.h"

#include "classlists/KeyListReports.h"
#include "exams/HallTickets.h"
#include "records/StudentReports.h"
#include "shell/DatabaseUpgrade.h"

using namespace column_room;

namespace {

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
    // The row holds its course, on as many lines as it takes (its box holds them: checked above),
    // and the rule under it lies below the course's text.
    int longCourses = 0;
    for (const report::PageItem& course : pages.pages.first().items) {
        if (course.object != u"Course" || !course.text.contains(spaced(kArtsSubjects))) continue;
        ++longCourses;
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

// The selection list of the admission year: the names of the candidates.
TEST_F(ColumnRoomTest, TheSelectionListShowsTheLongestValuesWhole) {
    expectWholeTexts(selectionList(), {kStudentName});
}

// Hall tickets, one block a student: name, register and admission numbers.
TEST_F(ColumnRoomTest, HallTicketsShowTheLongestValuesWhole) {
    UpgradeDatabase(*app_.gCn);
    app_.gCn->exec(QStringLiteral("INSERT INTO timetable (code, puc, edate, etime1, etime2) VALUES "
                                  "('01', 1, '2013-03-01', '09:05:00', '12:20:00'), ('06', 1, '2013-03-04', '14:00:00', '17:15:00')"));
    exams::WriteHallTicketRows(*app_.gCn, {1, 2, 3}, QStringLiteral("1-A"), app_.gAcademicYear, app_.gCollegeCode);
    auto w = window();
    w->HallTicket(QStringLiteral("FEB - 2013"));
    expectWholeTexts(w->pages(), {kStudentName, kRegisterNumber, kAdmissionNumber});
}

// Address labels, three across: the name and the address of three lines, the frame of a grown
// label around them.
TEST_F(ColumnRoomTest, AddressLabelsShowTheLongestValuesWhole) {
    ReportOpening labels = opening();
    labels.openTemplate(QStringLiteral("AddressLabel.rpt"));
    labels.setSelectionFormula(QStringLiteral("{KeyList.cclass}='1-A' AND {KeyList.AcYear}='2012-13'"));
    const report::PageModel pages = labels.layout();
    expectWholeTexts(pages, {kStudentName, kAddress});
    expectNone(shortRules(pages, QStringLiteral("D")));
}

}  // namespace
