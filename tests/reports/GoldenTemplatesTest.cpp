// The templates of the program laid out over the sample college, compared page by page with the
// reference dumps in tests/data/reports. A deliberate layout change updates the reference in the
// same commit: run with TARNEVA_UPDATE_GOLDEN=1 to rewrite them, then review the difference.
#include "StatisticsCollege.h"

#include "reports/AdmissionStatistics.h"

#include "admission/SelectionList.h"

#include "AddressRoom.h"
#include "GoldenReference.h"
#include "exams/HallTickets.h"
#include "platform/report/PagePainter.h"
#include "shell/DatabaseUpgrade.h"

#include <QProcess>
#include <QRegularExpression>

using college_test::CollegeTest;
using college_test::StatisticsCollegeTest;
using golden_test::compareWithReference;

namespace {

// AdmReg(0) lays out the register of every year, against AdmReg(2013) below. The status text is
// asserted empty first, so a failing run reports the window's message rather than a line
// difference.
TEST_F(CollegeTest, AdmissionRegisterOfAllYears) {
    auto w = window();
    w->AdmReg(0);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("AdmReg"), w->pages());
}

// 2013 holds students 6 and 40000, whose admission numbers are 001 and 002.
TEST_F(CollegeTest, AdmissionRegisterOfOneYear) {
    auto w = window();
    w->AdmReg(2013);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("AdmReg-2013"), w->pages());
}

TEST_F(CollegeTest, VerificationList) {
    auto w = window();
    // The same command serves the approval list below; only the template and the flag differ.
    w->ShowSpecialRep(QStringLiteral("OMREntry.rpt"), false);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("OMREntry"), w->pages());
}

TEST_F(CollegeTest, ApprovalList) {
    auto w = window();
    w->ShowSpecialRep(QStringLiteral("Approval.rpt"), true);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("Approval"), w->pages());
}

// The examination time table of both years: dated subjects in date and time order, times in the
// hall tickets' form; the empty rows the time-table window makes are not printed.
TEST_F(CollegeTest, ExaminationTimeTable) {
    // The upgrade runs before any insert into timetable, as in every test here that fills
    // timetable or the fee tables.
    UpgradeDatabase(*app_.gCn);
    // The rows are not in time order: 28 at 14:00 comes before 29 at 09:30 on the same date, so
    // the reference fixes the ordering. 30 has no date at all, 32 has no end time, and the
    // second-year 01 starts at midnight.
    const struct {
        const char* code;
        int puc;
        const char* date;
        const char* start;
        const char* end;
    } rows[] = {
        {"28", 1, "2013-03-04", "14:00:00", "17:15:00"}, {"01", 1, "2013-03-01", "09:05:00", "12:20:00"},
        {"02", 1, "2013-03-02", "10:00:00", "13:15:00"}, {"29", 1, "2013-03-04", "09:30:00", "12:45:00"},
        {"30", 1, nullptr, nullptr, nullptr},             {"01", 2, "2013-03-11", "00:00:00", "12:00:00"},
        {"32", 2, "2013-03-12", "11:59:00", nullptr},
    };
    for (const auto& r : rows) {
        // A null text becomes a null QVariant, and so SQL NULL.
        auto value = [](const char* text) { return text ? QVariant(QString::fromLatin1(text)) : QVariant(); };
        app_.gCn->exec(QStringLiteral("INSERT INTO timetable (code, puc, edate, etime1, etime2) VALUES (?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(r.code), r.puc, value(r.date), value(r.start), value(r.end)});
    }
    auto w = window();
    w->MyReport(QStringLiteral("timetable.rpt"), QString());
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("timetable"), w->pages());
}

// Hall tickets of three students of a first-year class as the hall-ticket window writes them:
// one with a photo of 2012, one without a photo, one with a photo of 2013.
TEST_F(CollegeTest, HallTickets) {
    UpgradeDatabase(*app_.gCn);
    db::Database& db = *app_.gCn;
    int roll = 0;
    // Roll numbers 1 to 3 follow the order given, with the student of 2013 last.
    for (const int sid : {1, 5, 40000})
        db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES ('2012-13', ?, '1-A', ?)"),
                {sid, ++roll});
    // Five first-year subjects, 02 among them without a date, and one second-year subject.
    db.exec(QStringLiteral("INSERT INTO timetable (code, puc, edate, etime1, etime2) VALUES "
                           "('01', 1, '2013-03-01', '09:05:00', '12:20:00'), ('02', 1, NULL, NULL, NULL), "
                           "('06', 1, '2013-03-04', '14:00:00', '17:15:00'), ('07', 1, '2013-03-05', '10:00:00', '13:15:00'), "
                           "('09', 1, '2013-03-07', '10:00:00', '13:15:00'), ('08', 2, '2013-03-06', '10:00:00', '13:15:00')"));
    // The expected 15 is three students times the five first-year rows, the undated one included
    // and the second-year row left out.
    EXPECT_EQ(exams::WriteHallTicketRows(db, {1, 5, 40000}, QStringLiteral("1-A"), app_.gAcademicYear, app_.gCollegeCode),
              15);
    auto w = window();
    w->HallTicket(QStringLiteral("FEB - 2013"));
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    // The show seam is called exactly once, and modally.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].modal);
    // Three pages for the three students.
    EXPECT_EQ(w->pages().pageCount(), 3);
    compareWithReference(QStringLiteral("hallticket"), w->pages());
}

// The transfer certificate of one student, as the issue window saved it, with the photo of 2012;
// a later row of the same student is not the certificate. Its PDF reads back with its entries.
TEST_F(CollegeTest, TransferCertificate) {
    db::Database& db = *app_.gCn;
    // fld13 and fld16 hold 2013-03-30 and 2013-04-05, which the PDF check below finds as
    // 30-Mar-2013 and 05-Apr-2013.
    db.exec(QStringLiteral(
                "INSERT INTO regTC (TCNo, StudentID, slno, fld1, fld2, fld3, fld4, fld5, fld6, fld7, fld8, fld9, fld10, "
                "fld11, fld12, fld13, fld14, fld15, fld16, fld17, ext) VALUES ('007/2012-13', 1, 12, 'CR-0412-7', "
                "'- Yes -', 'Fifteen March One Thousand Nine Hundred Ninety  Six', 'Second PUC', 'English, Kannada', "
                "'Physics, Chemistry, Mathematics, Biology', '2012-06-04', 'Paid', '- No -', 'Nil', '- No -', "
                "'2013-03-30', '2013-04-02', '2013-04-05', '220', '198', 'Good', 0)"));
    // A second regTC row of the same student, with only a number and fld14; the PDF must not
    // contain that number.
    db.exec(QStringLiteral("INSERT INTO regTC (TCNo, StudentID, fld14) VALUES ('099/2012-13', 1, '2013-05-01')"));
    auto w = window();
    w->ShowTC(1);
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].modal);
    EXPECT_EQ(w->pages().pageCount(), 1);
    compareWithReference(QStringLiteral("tc"), w->pages());

    // The PDF goes in the temporary root; pdftotext, found on PATH, writes its text in layout mode
    // to standard output, the final argument -.
    const QString pdf = folders_.root() + QStringLiteral("/tc.pdf");
    report::exportPdf(w->pages(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // waitForFinished returns false when the tool cannot be started or runs past 30 seconds, and
    // the test stops here.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Some of these come from the fixture rather than the row: the college code, and the name and
    // place joined by a comma. TRANSFER CERTIFICATE, Conducted and the signature line are in
    // neither the row nor the fixture.
    for (const char* expected : {"TRANSFER CERTIFICATE", "Government PU College,Tarikere", "PU0412", "007/2012-13",
                                 "ANAND KUMAR", "Physics, Chemistry", "05-Apr-2013", "30-Mar-2013", "Conducted",
                                 "220", "198", "Signature of the Principal"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("099/2012-13")));
}

// The selection list of 2012 as the main window's command shows it: built, then the template
// with no formula; also as a PDF read back as text.
TEST_F(CollegeTest, SelectionList) {
    db::Database& db = *app_.gCn;
    db.exec(QStringLiteral("UPDATE MSSysInfo SET F24 = 0 WHERE ID = 1"));
    // Intake = SCH + 2 gives 3 seats to Science, 4 to Arts and 5 to Commerce.
    db.exec(QStringLiteral("UPDATE Schemes SET Intake = SCH + 2"));
    const struct {
        int id, mo, mm, admitted;
    } marks[] = {{1, 480, 600, 0}, {2, 510, 600, 1}, {3, 390, 600, 0}, {4, 450, 600, 0}, {5, 400, 600, 0}};
    // Only ids 1 to 5 get marks, and only student 2 has AdmType 1.
    for (const auto& m : marks)
        db.exec(QStringLiteral("UPDATE Students SET MO = ?, MM = ?, AdmType = ? WHERE ID = ?"), {m.mo, m.mm, m.admitted, m.id});
    admission::BuildSelectionList(app_);
    auto w = window();
    w->MyReport(QStringLiteral("SelectionList.rpt"), QString());
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    compareWithReference(QStringLiteral("SelectionList"), w->pages());

    const QString pdf = folders_.root() + QStringLiteral("/selection.pdf");
    report::exportPdf(w->pages(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("STUDENT SELECTION LIST")));
    EXPECT_TRUE(text.contains(QStringLiteral("PU0412")));
    EXPECT_TRUE(text.contains(QStringLiteral("General (Balance Seats)")));
    // 80 is student 1's 480 of 600 as a percentage; \s+ lets pdftotext put any spacing between the
    // name and the figure.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("ANAND KUMAR\\s+80"))));
}

// The fee receipt of one id (a cancelled one of another year keeps its own year), and the
// collection statements: paid receipts of the year, and every status of the year in groups.
TEST_F(CollegeTest, FeeReceiptsAndCollections) {
    UpgradeDatabase(*app_.gCn);
    db::Database& db = *app_.gCn;
    // The heads are replaced, so their ids and fees are exactly those below: 1, 2 and 3 at 100,
    // 1500 and 50.
    db.exec(QStringLiteral("DELETE FROM heads"));
    db.exec(QStringLiteral("INSERT INTO heads (id, Head, fee) VALUES (1, 'Admission Fee', 100), (2, 'Tuition Fee', 1500), "
                           "(3, 'Library Fee', 50)"));
    // Receipt number 1 occurs twice, once in 2012-13 and once in 2011-12; the labels after the
    // first separate their lines with LF alone.
    const struct {
        int number;
        const char* date;
        const char* label;
        double amount;
        const char* year;
        int status;
    } receipts[] = {
        // Stored as a receipt is saved: CR LF between the lines.
        {2, "2012-06-02 10:30:00", "Mr. Ravi Kumar\r\nS/o Kumar\r\n1 Year - Science (1,  General)", 1600, "2012-13", 2},
        {1, "2012-06-01 09:00:00", "Miss. Asha\nD/o Gowda\n2 Year - Arts", 150, "2012-13", 1},
        {3, "2012-06-03 16:45:00", "Mr. Manju\nS/o Ramu", 1650, "2012-13", 3},
        {4, "2012-06-03 11:00:00", "Miss. Kavya\nD/o Shankar", 100, "2012-13", 2},
        {1, "2011-06-01 09:00:00", "Mr. Old\nS/o Older", 50, "2011-12", 3},
    };
    for (const auto& r : receipts)
        db.exec(QStringLiteral("INSERT INTO feereciept (studentid, feecode, recieptno, recieptdate, recieptlabel, amount, "
                               "remarks, accyear, status) VALUES (1, 1, ?, ?, ?, ?, 'By cash', ?, ?)"),
                {r.number, QString::fromLatin1(r.date), QString::fromLatin1(r.label), r.amount, QString::fromLatin1(r.year),
                 r.status});
    // Taken in the order the receipts were inserted, the heads under recieptid 1 to 5 add up to
    // each receipt's amount: 100 + 1500 = 1600, 50 + 100 = 150, 100 + 1500 + 50 = 1650, then 100
    // and 50.
    db.exec(QStringLiteral("INSERT INTO feecollection (recieptid, feehead, amount) VALUES (1, 1, 100), (1, 2, 1500), "
                           "(2, 3, 50), (2, 1, 100), (3, 1, 100), (3, 2, 1500), (3, 3, 50), (4, 1, 100), (5, 3, 50)"));

    auto receipt = window();
    // The id is passed as text; 5 below is the fifth receipt inserted, the 2011-12 one numbered 1.
    receipt->FeeReceipt(QStringLiteral("1"));
    ASSERT_TRUE(receipt->statusText().isEmpty()) << receipt->statusText().toStdString();
    compareWithReference(QStringLiteral("feercpt"), receipt->pages());
    auto old = window();
    old->FeeReceipt(QStringLiteral("5"));
    compareWithReference(QStringLiteral("feercpt-canceled"), old->pages());

    auto paid = window();
    // Of the 2012-13 receipts only numbers 2 and 4 have status 2, hence 2 records.
    paid->MyReport(QStringLiteral("feepayment.rpt"), QStringLiteral("{feereciept.accyear}='2012-13' AND {feereciept.status}=2"));
    ASSERT_TRUE(paid->statusText().isEmpty()) << paid->statusText().toStdString();
    EXPECT_EQ(paid->pages().records, 2);
    compareWithReference(QStringLiteral("feepayment"), paid->pages());
    auto all = window();
    // Every status of 2012-13 counts, but not the 2011-12 receipt, hence 4 records.
    all->MyReport(QStringLiteral("feestatement.rpt"), QStringLiteral("{feereciept.accyear}='2012-13'"));
    ASSERT_TRUE(all->statusText().isEmpty()) << all->statusText().toStdString();
    EXPECT_EQ(all->pages().records, 4);
    compareWithReference(QStringLiteral("feestatement"), all->pages());
}

// The statistics as their builders leave them: the report window they open, laid out.
TEST_F(StatisticsCollegeTest, AdmissionStatisticsTemplates) {
    struct Case {
        const char* reference;
        bool byCaste;
        const char* year;
        bool detailed;
    };
    const Case cases[] = {{"AdmStatCat", false, "2016", true},
                          {"AdmStatCat-summary", false, "2016", false},
                          {"AdmStatCast", true, "2016-17", true}};
    for (const Case& c : cases) {
        // Cleared so that each builder's single show call is checked on its own.
        shown_.clear();
        if (c.byCaste) BuildAdmStatByCaste(app_, QString::fromLatin1(c.year), c.detailed, nullptr, 0);
        else BuildAdmStatByCategory(app_, QString::fromLatin1(c.year), c.detailed, nullptr, 0);
        ASSERT_EQ(shown_.size(), 1u) << c.reference;
        // The test takes ownership of the window the seam recorded. Deleting it at the end of the
        // iteration empties the QPointer, so TearDown does not delete it again.
        std::unique_ptr<frmRepBase> w(shown_[0].window);
        ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
        // 297 by 210 millimetres is A4 landscape.
        EXPECT_EQ(w->pages().pageSize, QSizeF(297, 210)) << c.reference;
        compareWithReference(QString::fromLatin1(c.reference), w->pages());
    }
}

// The monthly attendance templates over the feed of a class with practical subjects: at0.rpt for
// one subject (also read back from its PDF) and the attendance sections of at.rpt, each figure
// under its own heading.
TEST_F(CollegeTest, AttendanceTemplates) {
    auto& cn = *app_.gCn;
    // tmprp2 carries the heading row and tmprp1 the student rows; both are emptied first.
    cn.exec(QStringLiteral("DELETE FROM tmprp1"));
    cn.exec(QStringLiteral("DELETE FROM tmprp2"));
    cn.exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1, T2, T3, T4, T5, M1) VALUES (1, 'Government PU College, "
                           "Tarikere', 'B H Road', 'Attendance Shortage (Below 75%) - July, 2016', 'Science - 1-A', "
                           "'Subject: 29, Physics', '40L')"));
    // F1 and F2 are what the PDF check expects after each name: 29 and 72 for BHAVYA, 0 and 0 for
    // CHANDAN.
    cn.exec(QStringLiteral("INSERT INTO tmprp1 (RF, NO, NM, AN, F1, F2) VALUES (1, 2, 'BHAVYA', 12, '29', 72), "
                           "(1, 3, 'CHANDAN', 13, '0', 0)"));
    {
        auto w = window();
        w->MyReport(QStringLiteral("at0.rpt"), QString());
        ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
        compareWithReference(QStringLiteral("at0"), w->pages());
        const QString pdf = folders_.root() + QStringLiteral("/at0.pdf");
        report::exportPdf(w->pages(), pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("Attendance Shortage (Below 75%) - July, 2016"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Subject: 29, Physics")));
        // The space runs allow any column width; only the order of the figures is checked.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("BHAVYA +29 +72"))));
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("CHANDAN +0 +0"))));
    }

    cn.exec(QStringLiteral("DELETE FROM tmprp1"));
    cn.exec(QStringLiteral("DELETE FROM tmprp2"));
    // char(13, 10) puts CR LF inside a heading, so SL3 and SL5 to SL10 hold two-line headings, T
    // or L above the subject; SL4 is left empty.
    cn.exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1, T2, T3, T4, SL1, SL2, SL3, SL5, SL6, SL7, SL8, SL9, SL10, "
                           "M1, M2, M3, M4, M5, M6) VALUES (1, 'Government PU College, Tarikere', 'B H Road', "
                           "'Attendance Report - July, 2016', 'Science - 1-A', 'LNG 1', 'LNG 2', 'T' || char(13, 10) || "
                           "'MAT', 'T' || char(13, 10) || 'PHY', 'L' || char(13, 10) || 'PHY', 'T' || char(13, 10) || "
                           "'CHE', 'L' || char(13, 10) || 'CHE', 'T' || char(13, 10) || 'BIO', 'L' || char(13, 10) || "
                           "'BIO', '40', '42', '50', '40', '40L', '36')"));
    // F7 is left out of both rows, and '-' fills several fields, so the reference covers absent
    // figures too.
    cn.exec(QStringLiteral("INSERT INTO tmprp1 (RF, NO, NM, TN, AN, F1, F2, F3, F4, F5, F6, F8, F9, F10, F11, F12, "
                           "F13) VALUES (1, 1, 'ANAND', '9845000011', 11, '30', '75', '29', '69', '45', '90', '36', "
                           "'90', '75', '10', '25', '-'), (1, 2, 'BHAVYA', '-', 12, '-', '-', '40', '95', '50', '100', "
                           "'40', '100', '100', '40', '100', '100')"));
    auto w = window();
    w->MyReport(QStringLiteral("at.rpt"), QString());
    ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
    EXPECT_EQ(w->pages().pageSize, QSizeF(297, 210));
    compareWithReference(QStringLiteral("at-attendance"), w->pages());
}

// Both attendance templates with a college address of three lines: it has its room and pushes
// the headings below it rather than run into them.
TEST_F(CollegeTest, AttendanceTemplatesGiveAThreeLineAddressItsRoom) {
    auto& cn = *app_.gCn;
    const struct {
        const char* templateFile;
        const char* header;  // tmprp2's row, the address bound
        const char* rows;
    } cases[] = {
        {"at0.rpt",
         "INSERT INTO tmprp2 (RF, T1, T2, T3, T4, T5, M1) VALUES (1, 'Government PU College, Tarikere', ?, "
         "'Attendance Shortage (Below 75%) - July, 2016', 'Science - 1-A', 'Subject: 29, Physics', '40L')",
         "INSERT INTO tmprp1 (RF, NO, NM, AN, F1, F2) VALUES (1, 2, 'BHAVYA', 12, '29', 72)"},
        {"at.rpt",
         "INSERT INTO tmprp2 (RF, T1, T2, T3, T4, SL1, M1) VALUES (1, 'Government PU College, Tarikere', ?, "
         "'Attendance Report - July, 2016', 'Science - 1-A', 'LNG 1', '40')",
         "INSERT INTO tmprp1 (RF, NO, NM, TN, AN, F1, F2) VALUES (1, 1, 'ANAND', '9845000011', 11, '30', '75')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateFile);
        // Emptied for each case, so the other template's rows never mix in.
        cn.exec(QStringLiteral("DELETE FROM tmprp1"));
        cn.exec(QStringLiteral("DELETE FROM tmprp2"));
        // The address is bound rather than spliced into the SQL, so its line breaks reach T2
        // unchanged.
        cn.exec(QString::fromLatin1(c.header), {address_room::kCollegeAddress});
        cn.exec(QString::fromLatin1(c.rows));
        auto w = window();
        w->MyReport(QString::fromLatin1(c.templateFile), QString());
        ASSERT_TRUE(w->statusText().isEmpty()) << w->statusText().toStdString();
        address_room::expectRoomForAddresses(w->pages());
    }
}

}  // namespace
