// The information sheet: its key-list values, parameters and selection, and the sheet laid out
// with logo and photo (a golden page dump and a PDF read back).
#include "DetailFixture.h"

#include "../reports/GoldenReference.h"
#include "platform/report/PagePainter.h"
#include "records/StudentReports.h"
#include "reports/ReportOpening.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

using namespace records;
using detail_test::DetailTest;

namespace reports_test {

// Each test starts with the StudentInfo.rpt template installed in the program folder.
class InfoSheetTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        installTemplate(QStringLiteral("StudentInfo.rpt"));
    }
    QString parameter(ReportOpening& o, const char* name) {
        const QVariantList values = o.report()->parameterValues(QString::fromLatin1(name));
        return values.isEmpty() ? QStringLiteral("<none>") : values.first().toString();
    }
    void writePicture(const QString& path, QColor colour) {
        QDir().mkpath(QFileInfo(path).path());
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path, "JPG"));
    }
};

// The roll number comes back as text with a leading blank (" 7"). The year "-" and a year with no
// row both give an empty roll and an empty class.
TEST_F(InfoSheetTest, KeyListPlaceByYear) {
    struct Case {
        qint32 sid;
        const char* year;
        const char* roll;
        const char* cls;
    };
    const Case cases[] = {
        {1, "2016-17", " 7", "2-A"},
        {1, "2015-16", " 4", "1-A"},
        {1, "-", "", ""},
        {5, "2016-17", "", ""},  // no row for the year
        {40000, "2016-17", " 1", "1-A"},
    };
    for (const Case& c : cases) {
        const KeyListPlace p = KeyListPlaceOf(db(), c.sid, QString::fromLatin1(c.year));
        EXPECT_EQ(p.rollNo, QString::fromLatin1(c.roll)) << c.sid << c.year;
        EXPECT_EQ(p.cls, QString::fromLatin1(c.cls)) << c.sid << c.year;
    }
}

// The college values, the key-list place of the year and a record selection on Students.id are all
// set on the report, and the laid-out sheet has one page.
TEST_F(InfoSheetTest, ParametersAndSelection) {
    ReportOpening o(app_, folders_.programFolder(), QString());
    OpenBasicInfoReport(o, app_, 1, QStringLiteral("2016-17"));
    EXPECT_EQ(app_.gReportName, u"StudentInfo.rpt");
    EXPECT_EQ(parameter(o, "Address"), u"B H Road, Tarikere");
    EXPECT_EQ(parameter(o, "Razuvo"), u"Government PU College");
    EXPECT_EQ(parameter(o, "AcYear"), u"2016-17");
    EXPECT_EQ(parameter(o, "RollNo"), u" 7");
    EXPECT_EQ(parameter(o, "cClass"), u"2-A");
    EXPECT_EQ(parameter(o, "cod"), u"1234");
    EXPECT_EQ(o.report()->selectionFormula(), u"{Students.id}=1");
    EXPECT_EQ(o.layout().pageCount(), 1);

    // For a student without a key-list row, AcYear passes "-" through unchanged, and the roll
    // number and class are set to empty strings rather than left unset.
    ReportOpening none(app_, folders_.programFolder(), QString());
    OpenBasicInfoReport(none, app_, 5, QStringLiteral("-"));
    EXPECT_EQ(parameter(none, "AcYear"), u"-");
    EXPECT_EQ(parameter(none, "RollNo"), u"");
    EXPECT_EQ(parameter(none, "cClass"), u"");
    EXPECT_EQ(none.report()->selectionFormula(), u"{Students.id}=5");
}

// The sheet is checked twice: the page model against the stored golden dump, and the exported PDF
// read back as text.
TEST_F(InfoSheetTest, SheetWithLogoAndPhoto) {
    db().exec(QStringLiteral("UPDATE Students SET mName='LATHA', DOB='2000-02-29', Sex=1, Religion='Hindu', "
                             "pAdd='12 Main Road', pTaluk='Kadur', pPin='577548', pDist='Chikmagalur', "
                             "pState='Karnataka' WHERE sid=1"));
    // The logo is read from the data folder and the photo from <photo folder>/<admission
    // year>/<sid>.JPG.
    writePicture(app_.gDataFolder + QStringLiteral("/logo.jpg"), Qt::blue);
    writePicture(app_.gPhotoFolder + QStringLiteral("/2015/1.JPG"), Qt::red);
    ReportOpening o(app_, folders_.programFolder(), QString());
    OpenBasicInfoReport(o, app_, 1, QStringLiteral("2016-17"));
    const report::PageModel pages = o.layout();
    EXPECT_EQ(o.photoPath(), app_.gPhotoFolder + QStringLiteral("/2015/1.jpg"));
    golden_test::compareWithReference(QStringLiteral("StudentInfo"), pages);

    const QString pdf = folders_.root() + QStringLiteral("/sheet.pdf");
    report::exportPdf(pages, pdf);
    // pdftotext writes to standard output because "-" is given as the output file. The test fails
    // if it has not finished within 30 seconds.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The date of birth is expected as dd/MM/yyyy, so 2000-02-29 appears as 29/02/2000.
    for (const char* expected : {"Government PU College", "STUDENT INFORMATION", "ANAND KUMAR", "LATHA", "2-A",
                                 "29/02/2000", "Chikmagalur"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

}  // namespace reports_test
