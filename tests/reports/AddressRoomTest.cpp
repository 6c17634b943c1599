// The templates that print the college's address or a student's address, laid out with
// addresses of three lines: each address object is as tall as its lines and no two texts
// overlap; an identity card written to PDF shows every line; an address that nearly fills its
// line keeps one line.
#include "AddressRoom.h"
#include "CertificateChoices.h"
#include "CollegeFixture.h"

#include "platform/report/PagePainter.h"
#include "records/Certificates.h"
#include "reports/ReportOpening.h"

#include <QProcess>

using college_test::CollegeTest;
using namespace address_room;

namespace {

class AddressRoomTest : public CollegeTest {
protected:
    // The base set-up runs first so that app_ and its database exist before the college's contact
    // details and the students' addresses are written into them.
    void SetUp() override {
        CollegeTest::SetUp();
        app_.gCollegeAddress = kCollegeAddress;
        app_.gCollegePin = QStringLiteral("562101");
        app_.gCollegePhone = QStringLiteral("08156-272727");
        db::Database& db = *app_.gCn;
        // Every student gets the same three-line address, so whichever students a report prints,
        // their pAdd spans several lines.
        db.exec(QStringLiteral("UPDATE Students SET pAdd = ?"), {kStudentAddress});
        // Pre-increment numbers the rolls 1, 2, 3 for students 1, 2, 3, all in class 1-A of
        // 2012-13, the year and class FirstYearScienceChoice asks for.
        int roll = 0;
        for (const int sid : {1, 2, 3})
            db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES ('2012-13', ?, '1-A', ?)"),
                    {sid, ++roll});
    }
    // Opens one certificates-window report for students 1, 2 and 3 and lays it out with a fixed
    // print date, so the pages do not depend on the day the test runs.
    report::PageModel layOut(void (*open)(ReportOpening&, AppState&, const records::CertificateChoice&), bool kannada = false) {
        open(opening_, app_, certificate_test::FirstYearScienceChoice({1, 2, 3}, kannada));
        opening_.report()->setPrintDate(QDate(2013, 3, 30));
        return opening_.layout();
    }
    ReportOpening opening_{app_, folders_.programFolder(), QStringLiteral("Nudi 01 e")};
};

TEST_F(AddressRoomTest, EveryAddressHasTheRoomOfItsLinesAndNothingOverlaps) {
    const struct {
        void (*open)(ReportOpening&, AppState&, const records::CertificateChoice&);
        const char* name;
    } reports[] = {
        {records::OpenIdentityCards, "identity cards"},
        {records::OpenAdmissionAbstract, "admission abstract"},
        {records::OpenCharacterCertificates, "character certificate"},
        {records::OpenStudyDobCertificates, "study and date of birth certificate"},
    };
    for (const auto& r : reports) {
        // Names the report in any failure message raised inside this iteration.
        SCOPED_TRACE(r.name);
        const report::PageModel pages = layOut(r.open);
        // ASSERT returns from the whole test, so a report that lays out no pages stops the reports
        // after it from being checked.
        ASSERT_GT(pages.pageCount(), 0);
        expectRoomForAddresses(pages);
    }
}

// Both key-list templates get a long single-line address: Address must keep the 5 mm height of one
// line and CodeLabel must start directly below it, so the header does not grow.
TEST_F(AddressRoomTest, AnAddressNearlyFillingItsLineKeepsTheKeyListHeaderOnOneLine) {
    // 97 % of the header's 144 mm at 9 pt: one line on the screen, on printers and in the PDF.
    const QString address =
        QStringLiteral("Near Bus Stand, B.H. Road, Tarikere Taluk, Chikkamagaluru District, Karnataka - 577228");
    for (const char* file : {"Keylist.rpt", "KeyListAddress.rpt"}) {
        SCOPED_TRACE(file);
        ReportOpening opening(app_, folders_.programFolder(), QStringLiteral("Nudi 01 e"));
        opening.openTemplate(QString::fromLatin1(file));
        opening.setParameter(QStringLiteral("AccYear"), QStringLiteral("2012-13"));
        opening.setParameter(QStringLiteral("Class"), QStringLiteral("1-A"));
        opening.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        opening.setParameter(QStringLiteral("Razuvo"), app_.gCollegeName);
        opening.setParameter(QStringLiteral("Address"), address);
        const report::PageModel pages = opening.layout();
        ASSERT_GT(pages.pageCount(), 0);
        QMap<QString, const report::PageItem*> at;
        // insert replaces an earlier entry of the same name, so the last item of each object on
        // the first page is the one checked.
        for (const report::PageItem& i : pages.pages.first().items) at.insert(i.object, &i);
        ASSERT_TRUE(at.contains(QStringLiteral("Address")) && at.contains(QStringLiteral("CodeLabel")));
        EXPECT_EQ(at[QStringLiteral("Address")]->text, address);
        EXPECT_DOUBLE_EQ(at[QStringLiteral("Address")]->rect.height(), 5.0);
        EXPECT_DOUBLE_EQ(at[QStringLiteral("CodeLabel")]->rect.top(), at[QStringLiteral("Address")]->rect.top() + 5.0);
        // Whole at 96, 300 and 600 dpi.
        const QStringList found = text_room::faults(pages);
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }
}

// Lays out the identity cards, writes them to PDF and reads back the text with pdftotext, which
// prints to standard output because of the "-" argument.
TEST_F(AddressRoomTest, AnIdentityCardInPdfShowsEveryLineOfBothAddresses) {
    const report::PageModel pages = layOut(records::OpenIdentityCards);
    const QString pdf = folders_.root() + QStringLiteral("/cards.pdf");
    report::exportPdf(pages, pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // If pdftotext cannot start or runs past 30 seconds, waitForFinished returns false and the
    // test stops here.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    // Joining the two addresses with CRLF and splitting on CRLF gives their six lines, and each
    // one must appear in the extracted text.
    for (const QString& line : (kCollegeAddress + QStringLiteral("\r\n") + kStudentAddress).split(QStringLiteral("\r\n")))
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n" << shown.toStdString();
}

}  // namespace
