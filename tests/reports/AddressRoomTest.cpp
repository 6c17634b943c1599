// The templates that print the college's address or a student's address, laid out with
// addresses of three lines: each address object is as tall as its lines and no two texts
// overlap; an identity card written to PDF shows every line.
#include "CollegeFixture.h"

#include "platform/report/PagePainter.h"
#include "records/Certificates.h"
#include "reports/ReportOpening.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>

using college_test::CollegeTest;

namespace {

const QString kCollegeAddress = QStringLiteral("Station Road\r\nNear Bus Stand\r\nChikkaballapura");
const QString kStudentAddress = QStringLiteral("House 12, Temple Street\r\nGandhi Nagar\r\nSidlaghatta");
const QStringList kAddressObjects = {QStringLiteral("Address"), QStringLiteral("pAdd"), QStringLiteral("T2")};

// The height of n lines of the item's font, in millimetres.
double linesHeight(const report::PageItem& item, int lines) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(11811);  // 300 dpi
    device.setDotsPerMeterY(11811);
    QFont font(item.family);
    font.setPointSizeF(item.pointSize);
    font.setBold(item.bold);
    const QFontMetricsF fm(font, &device);
    return (fm.height() + (lines - 1) * fm.lineSpacing()) * 25.4 / 300.0;
}

// What is wrong with the pages: overlapping texts and addresses lower than their lines.
QStringList faults(const report::PageModel& pages) {
    QStringList found;
    for (int p = 0; p < pages.pages.size(); ++p) {
        QVector<const report::PageItem*> texts;
        for (const report::PageItem& i : pages.pages[p].items)
            if (i.kind == report::PageItem::Kind::Text && !i.text.trimmed().isEmpty()) texts << &i;
        for (int a = 0; a < texts.size(); ++a) {
            const report::PageItem& item = *texts[a];
            if (kAddressObjects.contains(item.object)) {
                const int lines = static_cast<int>(QString(item.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n').size());
                if (item.rect.height() + 0.05 < linesHeight(item, lines))
                    found << QStringLiteral("page %1 %2: %3 lines in %4 mm").arg(p + 1).arg(item.object).arg(lines).arg(item.rect.height());
            }
            for (int b = a + 1; b < texts.size(); ++b) {
                const QRectF common = item.rect.intersected(texts[b]->rect);
                if (common.width() > 0.05 && common.height() > 0.05)
                    found << QStringLiteral("page %1: %2 overlaps %3").arg(p + 1).arg(item.object, texts[b]->object);
            }
        }
    }
    return found;
}

class AddressRoomTest : public CollegeTest {
protected:
    void SetUp() override {
        CollegeTest::SetUp();
        app_.gCollegeAddress = kCollegeAddress;
        app_.gCollegePin = QStringLiteral("562101");
        app_.gCollegePhone = QStringLiteral("08156-272727");
        db::Database& db = *app_.gCn;
        db.exec(QStringLiteral("UPDATE Students SET pAdd = ?"), {kStudentAddress});
        int roll = 0;
        for (const int sid : {1, 2, 3})
            db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES ('2012-13', ?, '1-A', ?)"),
                    {sid, ++roll});
    }
    report::PageModel layOut(records::CertificateReport which, bool kannada = false) {
        records::CertificateChoice choice;
        choice.course = QStringLiteral("Science");
        choice.academicYear = QStringLiteral("2012-13");
        choice.cls = QStringLiteral("1-A");
        choice.kannada = kannada;
        choice.students = {1, 2, 3};
        records::OpenCertificateReport(which, opening_, app_, choice);
        opening_.report()->setPrintDate(QDate(2013, 3, 30));
        return opening_.layout();
    }
    ReportOpening opening_{app_, folders_.programFolder(), QStringLiteral("Nudi 01 e")};
};

TEST_F(AddressRoomTest, EveryAddressHasTheRoomOfItsLinesAndNothingOverlaps) {
    const struct {
        records::CertificateReport which;
        const char* name;
    } reports[] = {
        {records::CertificateReport::IdentityCard, "identity cards"},
        {records::CertificateReport::AdmissionAbstract, "admission abstract"},
        {records::CertificateReport::Character, "character certificate"},
        {records::CertificateReport::StudyDob, "study and date of birth certificate"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        const report::PageModel pages = layOut(r.which);
        ASSERT_GT(pages.pageCount(), 0);
        int addresses = 0;
        for (const report::Page& p : pages.pages)
            for (const report::PageItem& i : p.items) addresses += kAddressObjects.contains(i.object) && i.text.contains(u'\n');
        EXPECT_GT(addresses, 0) << "no address of several lines printed";
        const QStringList found = faults(pages);
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    }
}

TEST_F(AddressRoomTest, AnIdentityCardInPdfShowsEveryLineOfBothAddresses) {
    const report::PageModel pages = layOut(records::CertificateReport::IdentityCard);
    const QString pdf = folders_.root() + QStringLiteral("/cards.pdf");
    report::exportPdf(pages, pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& line : (kCollegeAddress + QStringLiteral("\r\n") + kStudentAddress).split(QStringLiteral("\r\n")))
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n" << shown.toStdString();
}

}  // namespace
