// The progress card and the student certificates laid out over the sample college and compared
// with their reference dumps; the English card and an English certificate also as PDFs read back.
#include "CollegeFixture.h"
#include "GoldenReference.h"
#include "ProgressCardChoices.h"

#include "platform/report/PagePainter.h"
#include "records/ProgressCard.h"
#include "records/StudentCertificates.h"
#include "reports/ReportOpening.h"

#include <QDate>
#include <QProcess>

using college_test::CollegeTest;
using golden_test::compareWithReference;

namespace {

// The font family handed to every report opening in these tests; the rural certificate check looks
// for this family name in the page dump.
const QString kCardKannadaFont = QStringLiteral("Nudi 01 e");

// Builds on the sample college fixture with Kannada college fields, a combination and register
// number for student 1, key list history for students 1 and 5, one marks row and the maximum marks
// of class 1-A in 2012-13.
class StudentCardTemplatesTest : public CollegeTest {
protected:
    void SetUp() override {
        CollegeTest::SetUp();
        // The English address that the CharCe2 PDF check expects to find as "B H Road, Tarikere".
        app_.gCollegeAddress = QStringLiteral("B H Road, Tarikere");
        // fromLatin1 turns each byte into the character with the same code, so the layouts and
        // reference dumps see exactly these codes in the Kannada fields.
        app_.gCollegeNameK = QString::fromLatin1("\xB8\xA5\xC3\xB8\xAA\xC0");
        app_.gCollegePlaceK = QString::fromLatin1("\xAE\xBE\xA3\xB8");
        app_.gCollegeAddressK = QString::fromLatin1("\xA1\xB8\xC0 \xA3\xC2\xB9");
        db::Database& db = *app_.gCn;
        // Anand: languages 01 and 02, Physics, Chemistry, Mathematics and Biology; in 1-A of 2012-13.
        db.exec(QStringLiteral("UPDATE Students SET Comb='29302832', RegNo='PU12001', Tande=? WHERE sid=1"),
                {QString::fromLatin1("\xAE\xC0\xA5\xB8")});
        // Student 1 appears only in 1-A of 2012-13, while student 5 appears in 1-A of 2012-13 and
        // 2-A of 2013-14. These rows pick certificate variant 1 or 2, and give the rural
        // certificate 2013-14 as the newest year.
        db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES "
                               "('2012-13', 1, '1-A', 1), ('2012-13', 5, '1-A', 2), ('2013-14', 5, '2-A', 2)"));
        // The numeric marks add up to 379 (72+68+55+48+81+28+27+0), which is the total the English
        // card's PDF expects as "Three Hundred Seventy Nine". The 'Ab' entry is the only absence
        // for the "Ab" and "Absent" checks.
        db.exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class, Item, S01, S02, S03, S04, S05, S06, S13, S14, S16) "
                               "VALUES (1, '2012-13', '1-A', 5, '72', '68', '55', '48', '81', 'Ab', '28', '27', '0')"));
        // These are the two language codes plus the four two-digit codes read from the combination
        // '29302832' that was set on student 1.
        const char* codes[] = {"01", "02", "29", "30", "28", "32"};
        for (const char* code : codes) {
            // Every code except 01, 02 and 28 counts as a practical subject. For example, "29"
            // gets maxima of 70 and 30, while "01" gets 100 and a NULL practical maximum.
            const bool lab = QString::fromLatin1(code) != u"01" && QString::fromLatin1(code) != u"02" &&
                             QString::fromLatin1(code) != u"28";
            // Writes one maximum-marks row per subject code for course 1 in 1-A of 2012-13.
            db.exec(QStringLiteral("INSERT INTO MM (AccYear, cclass, Course, SubCode, M5, M15) VALUES ('2012-13', '1-A', 1, ?, ?, ?)"),
                    {QString::fromLatin1(code), lab ? QStringLiteral("70") : QStringLiteral("100"),
                     lab ? QVariant(QStringLiteral("30")) : QVariant()});
        }
    }

    // Builds the final-exam progress card data for student 1 in the chosen language; it must
    // finish with no messages and with the card to be shown.
    void buildCard(bool english) {
        const records::ProgressCardBuild b =
            records::BuildProgressCard(app_, progress_card_test::FinalExamChoices(app_, 1, english));
        // gtest evaluates the streamed message only when the assertion fails, so first() is called
        // only on a non-empty list.
        ASSERT_TRUE(b.messages.isEmpty()) << b.messages.first().text.toStdString();
        ASSERT_TRUE(b.show);
    }

    // A fixed print date keeps the laid-out pages equal to their reference dumps on any day.
    report::PageModel lay(ReportOpening& opening) {
        opening.report()->setPrintDate(QDate(2013, 4, 10));
        return opening.layout();
    }

    // Exports the pages as a PDF under the fixture's root folder and returns the text that
    // pdftotext prints to standard output ("-") in layout mode. If the process does not finish
    // within 30 s, the expectation fails and whatever output was read is returned.
    QString pdfText(const report::PageModel& pages, const QString& name) {
        const QString pdf = folders_.root() + u'/' + name + QStringLiteral(".pdf");
        report::exportPdf(pages, pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Runs the English card and then the Kannada card; only the English one is also read back as PDF
// text.
TEST_F(StudentCardTemplatesTest, ProgressCards) {
    for (bool english : {true, false}) {
        buildCard(english);
        ReportOpening opening(app_, folders_.programFolder(), kCardKannadaFont);
        records::OpenProgressCard(opening, app_, english);
        const report::PageModel pages = lay(opening);
        ASSERT_EQ(pages.pageCount(), 1);
        // The reference name is the template name without its last four characters; a name ending
        // in ".rpt" loses that extension.
        compareWithReference(records::ProgressCardTemplate(english).chopped(4), pages);
        // The Kannada card is checked only against its reference dump.
        if (!english) continue;
        const QString text = pdfText(pages, QStringLiteral("ProgressCarde"));
        for (const char* expected : {"Government PU College, Tarikere", "Progress Report", "First PUC Final Exam (2012-13)",
                                     "ANAND KUMAR", "Kumar Swamy", "PU12001", "English", "Physics", "Biology", "Ab",
                                     "Absent", "Three Hundred Seventy Nine", "PU0412"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    }
}

// Covers character certificates in four variants, the study and date-of-birth certificates in both
// languages, and the rural certificate.
TEST_F(StudentCardTemplatesTest, Certificates) {
    struct Case {
        const char* golden;
        qint32 sid;
        bool english;
    };
    // Anand: admitted to the first year in 2012 and listed only then (variant 1); Eshwar listed
    // again in the second year of 2013-14 (variant 2).
    const Case cases[] = {{"CharCe1", 1, true}, {"CharCk1", 1, false}, {"CharCe2", 5, true}, {"CharCk2", 5, false}};
    // Asserting the template name first proves that the key list history chose the expected
    // variant before its layout is compared.
    for (const Case& c : cases) {
        const records::CertificateOpening certificate =
            records::CharacterCertificate(app_, folders_.programFolder(), c.sid, c.english);
        ASSERT_EQ(certificate.templateName, QString::fromLatin1(c.golden) + QStringLiteral(".rpt"));
        ReportOpening opening(app_, folders_.programFolder(), kCardKannadaFont);
        records::OpenCertificate(opening, certificate);
        const report::PageModel pages = lay(opening);
        ASSERT_EQ(pages.pageCount(), 1) << c.golden;
        compareWithReference(QString::fromLatin1(c.golden), pages);
        // Only the English second-year certificate is read back as PDF text; it checks both listed
        // years and their class years.
        if (QString::fromLatin1(c.golden) != u"CharCe2") continue;
        const QString text = pdfText(pages, QString::fromLatin1(c.golden));
        for (const char* expected : {"CHARACTER CERTIFICATE", "Government PU College, Tarikere", "B H Road, Tarikere",
                                     "ESHWAR P", "Prakash", "2012-13", "First", "2013-14", "Second", "PU0412"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    }
    // Study and date-of-birth certificates of student 1, one in each language, each compared with
    // its own reference.
    for (bool english : {true, false}) {
        ReportOpening opening(app_, folders_.programFolder(), kCardKannadaFont);
        records::OpenCertificate(opening, records::StudyDobCertificate(app_, 1, english));
        const report::PageModel pages = lay(opening);
        ASSERT_EQ(pages.pageCount(), 1);
        compareWithReference(english ? QStringLiteral("StDOBe") : QStringLiteral("StDOBk"), pages);
    }
    // The rural certificate shares its template (and its reference) with the certificates window:
    // here one student, the newest year and the Kannada place in the Kannada font.
    ReportOpening opening(app_, folders_.programFolder(), kCardKannadaFont);
    // The rural certificate of student 5 is checked through its dump contents instead of a
    // reference comparison.
    records::OpenCertificate(opening, records::RuralCertificate(app_, 5));
    const report::PageModel pages = lay(opening);
    ASSERT_EQ(pages.pageCount(), 1);
    const QString dump = pages.dump();
    // 2013-14 is the newest of student 5's key list years.
    EXPECT_TRUE(dump.contains(u"2013-14")) << dump.toStdString();
    EXPECT_TRUE(dump.contains(kCardKannadaFont)) << dump.toStdString();
}

}  // namespace
