// The report window: the report procedures, their opening steps and failures, the section
// handlers, and the Print, Export and Printer Settings commands.
#include "CollegeFixture.h"
#include "WholeTexts.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"
#include "reports/ReportLaunchers.h"
#include "reports/ReportViewer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTest>

using college_test::CollegeTest;


namespace {

// The items of one section object on a page, in layout order.
QVector<const report::PageItem*> itemsOf(const report::PageModel& m, const QString& object) {
    // The pointers point into m, so they stay valid only while m lives unchanged.
    QVector<const report::PageItem*> out;
    for (const report::Page& p : m.pages)
        for (const report::PageItem& i : p.items)
            if (i.object == object) out << &i;
    return out;
}

// A transfer certificate template: a StudentID parameter selects one student, the header carries
// the logo and two text parameters, and the detail carries the photo.
const QString kTcTemplate = QStringLiteral(R"(
  <parameters><parameter name="StudentID" type="number"/><parameter name="Razuvo"/>
    <parameter name="Place"/><parameter name="cod"/></parameters>
  <data table="Students"><query>SELECT sid, Name, AdmitDate FROM Students WHERE sid = :StudentID</query></data>
  <section kind="PH" height="20"><picture name="LOGO" x="0" y="0" w="20" h="20"/>
    <field name="Razuvo" parameter="Razuvo" x="20" y="0" w="100" h="6"/>
    <field name="Place" parameter="Place" x="20" y="6" w="100" h="6"/></section>
  <section kind="D" height="40"><field name="sid" column="sid" x="0" y="0" w="20" h="6"/>
    <field name="AdmitDate" column="AdmitDate" x="20" y="0" w="30" h="6"/>
    <field name="Name" column="Name" x="50" y="0" w="60" h="6"/>
    <picture name="StdPhoto" x="150" y="0" w="30" h="40"/></section>
)");

// The selection built into this template keeps rows with ext 0. MyReport may replace it with its
// own formula.
const QString kListTemplate = QStringLiteral(R"(
  <parameters><parameter name="college"/><parameter name="cod"/><parameter name="accyear"/></parameters>
  <data table="Students"><query>SELECT sid, Name, AdmitDate, ext FROM Students ORDER BY sid</query>
    <selection>{Students.ext}=0</selection></data>
  <section kind="PH" height="20"><picture name="LOGO" x="0" y="0" w="20" h="20"/>
    <field name="college" parameter="college" x="20" y="0" w="80" h="6"/>
    <field name="cod" parameter="cod" x="100" y="0" w="30" h="6"/>
    <field name="accyear" parameter="accyear" x="130" y="0" w="30" h="6"/></section>
  <section kind="D" height="6"><field name="Name" column="Name" x="0" y="0" w="60" h="6"/></section>
)");

TEST_F(CollegeTest, AdmRegWithAMissingTemplateReportsAndShowsNoWindow) {
    QFile::remove(folders_.programFolder() + QStringLiteral("/Reports.pua/AdmReg.rpt"));
    auto w = window();
    // Even though the template is missing, the progress indicator is shown and hidden, the name is
    // recorded in gReportName, and the message has the exact text, title and exclamation icon
    // checked below.
    w->AdmReg(2012);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_EQ(prompter_.last().text, QStringLiteral("<#7530>The report template AdmReg.rpt is missing."));
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Admission Register"));
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(app_.gReportName, QStringLiteral("AdmReg.rpt"));
}

TEST_F(CollegeTest, AdmRegSelectsTheYearAndShowsModeless) {
    auto w = window();
    w->AdmReg(2012);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_FALSE(shown_[0].modal);
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    // Year 2012 becomes the selection formula, which keeps 5 of the 7 register records.
    EXPECT_EQ(w->opening().report()->selectionFormula(), QStringLiteral("Year({Students.AdmitDate})=2012"));
    EXPECT_EQ(w->pages().records, 5);
    // The window's viewer shows the report from its first page, and says where it is.
    ASSERT_EQ(w->viewer()->objectName(), QStringLiteral("repCrystal"));
    EXPECT_EQ(w->viewer()->pageCount(), w->pages().pageCount());
    auto* where = w->findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->text(), QStringLiteral(" Page 1 of %1 ").arg(w->pages().pageCount()));
    w->viewer()->lastPage();
    EXPECT_EQ(where->text(), QStringLiteral(" Page %1 of %1 ").arg(w->pages().pageCount()));
    EXPECT_EQ(w->opening().report()->parameterValues(QStringLiteral("Razuvo")),
              QVariantList{QStringLiteral("Government PU College, Tarikere")});
    EXPECT_TRUE(prompter_.shown().isEmpty());

    // Year 0: no formula, the whole register.
    auto all = window();
    all->AdmReg(0);
    // Year 0 sets no formula, so all 7 records are laid out.
    EXPECT_TRUE(all->opening().report()->selectionFormula().isEmpty());
    EXPECT_EQ(all->pages().records, 7);
}

TEST_F(CollegeTest, AdmRegHandlersFillPageNumberPhotoAndDateInWordsPerRecord) {
    auto w = window();
    w->AdmReg(0);
    const report::PageModel& m = w->pages();
    const auto pageNo = itemsOf(m, QStringLiteral("PageNo"));
    ASSERT_EQ(pageNo.size(), 3);
    // Page numbers are zero-padded to three digits: pages 1 and 3 show "001" and "003". The
    // opening's own counter ends at 3.
    EXPECT_EQ(pageNo[0]->text, QStringLiteral("001"));
    EXPECT_EQ(pageNo[2]->text, QStringLiteral("003"));
    EXPECT_EQ(w->opening().pageNumber(), 3);
    EXPECT_TRUE(itemsOf(m, QStringLiteral("Page")).isEmpty());  // read by the handler, not printed

    const auto logos = itemsOf(m, QStringLiteral("LOGO"));
    ASSERT_EQ(logos.size(), 3);
    // The logo comes from LOGO.JPG in the data folder, once per page.
    EXPECT_EQ(logos[0]->pictureFile, app_.gDataFolder + QStringLiteral("/LOGO.JPG"));

    // Photos in register order: 1 has one (stored as 1.JPG), 2..5 and 6 none, 40000 has one.
    const auto photos = itemsOf(m, QStringLiteral("StdPhoto"));
    ASSERT_EQ(photos.size(), 7);
    // A photo file is the photo folder, the admission year and the id with ".JPG". photoPath,
    // which holds the last record's path, ends in ".jpg" instead.
    EXPECT_EQ(photos[0]->pictureFile, app_.gPhotoFolder + QStringLiteral("/2012/1.JPG"));
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(photos[i]->pictureFile.isEmpty()) << i;
    EXPECT_EQ(photos[6]->pictureFile, app_.gPhotoFolder + QStringLiteral("/2013/40000.JPG"));  // an id above 32767
    // AdmReg asks for no placeholder, so students without photos get an empty file name and no
    // fallback.
    for (const report::PageItem* p : photos) EXPECT_TRUE(p->pictureFallback.isEmpty());  // no placeholder asked for
    EXPECT_EQ(w->opening().studentId(), 40000);
    EXPECT_TRUE(w->opening().photoPath().endsWith(QStringLiteral("/Photo/2013/40000.jpg")));

    // Record 2 has no date of birth: no words, never the previous record's.
    const auto words = itemsOf(m, QStringLiteral("DOBWords"));
    // Seven records give six sets of words, because record 2 has no date of birth.
    ASSERT_EQ(words.size(), 6);
    EXPECT_EQ(words[0]->text, QStringLiteral("Fifteen March One Thousand Nine Hundred Ninety Six"));
    const auto names = itemsOf(m, QStringLiteral("Name"));
    EXPECT_EQ(names[1]->text, QStringLiteral("BHAVYA S"));
    // The second set of words lies more than 10 below record 2's name, so it is record 3's and
    // record 2 got none.
    EXPECT_GT(words[1]->rect.top(), names[1]->rect.top() + 10);  // the next words belong to record 3
}

TEST_F(CollegeTest, ShowTCUsesThePlaceholderForAMissingPhoto) {
    writeTemplate(QStringLiteral("tc.rpt"), kTcTemplate);
    auto w = window();
    w->ShowTC(3);
    ASSERT_EQ(shown_.size(), 1u);
    // ShowTC shows its window modal. Student 3 has no photo, so the item names blank.jpg in the
    // Tools folder.
    EXPECT_TRUE(shown_[0].modal);
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    const auto photo = itemsOf(w->pages(), QStringLiteral("StdPhoto"));
    ASSERT_EQ(photo.size(), 1);
    EXPECT_EQ(photo[0]->pictureFile, folders_.programFolder() + QStringLiteral("/Tools/blank.jpg"));
    // The first header text joins the college and place with a comma and no space.
    EXPECT_EQ(w->pages().texts(0).mid(0, 2), (QStringList{"Government PU College,Tarikere", "Tarikere"}));

    auto withPhoto = window();
    withPhoto->ShowTC(1);
    const auto found = itemsOf(withPhoto->pages(), QStringLiteral("StdPhoto"));
    EXPECT_EQ(found[0]->pictureFile, app_.gPhotoFolder + QStringLiteral("/2012/1.JPG"));
    // With a photo present, the placeholder is still set as the fallback.
    EXPECT_EQ(found[0]->pictureFallback, folders_.programFolder() + QStringLiteral("/Tools/blank.jpg"));
}

TEST_F(CollegeTest, AMissingOrUnreadablePhotoIsThePlaceholderWhenAskedForAndEmptyOtherwise) {
    writeTemplate(QStringLiteral("tc.rpt"), kTcTemplate);
    // A magenta placeholder tells it apart from the white page and from student 1's blue photo.
    saveImage(folders_.programFolder() + QStringLiteral("/Tools/blank.jpg"), QSize(30, 40), Qt::magenta);
    {
        QFile broken(app_.gPhotoFolder + QStringLiteral("/2012/5.jpg"));  // exists, but is no picture
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a photo");
    }
    struct Case {
        qint32 student;
        bool placeholder;
        QColor expected;
    };
    // Student 3 has no file and student 5 has an unreadable one: both show the placeholder when
    // asked for, and white otherwise. Student 1's photo shows blue either way.
    const Case cases[] = {{3, true, Qt::magenta}, {3, false, Qt::white}, {5, true, Qt::magenta},
                          {5, false, Qt::white},  {1, true, Qt::blue},   {1, false, Qt::blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("student %1, placeholder %2").arg(c.student).arg(c.placeholder).toStdString());
        ReportOpening opening(app_, folders_.programFolder(), QString());
        opening.usePlaceholderPhoto = c.placeholder;
        opening.openTemplate(QStringLiteral("tc.rpt"));
        // The details handler is bound for section D, and the page header is not bound.
        opening.bindDetails(QStringLiteral("D"), false);
        opening.setParameter(QStringLiteral("StudentID"), c.student);
        const report::PageModel m = opening.layout();
        const auto photo = itemsOf(m, QStringLiteral("StdPhoto"));
        ASSERT_EQ(photo.size(), 1);
        // An A4 page is 210 x 297 mm, i.e. about 827 x 1170 pixels at 100 dpi.
        QImage page(827, 1170, QImage::Format_RGB32);  // A4 at 100 dpi
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            report::paintPage(painter, m.pages.at(0), 100, 100);
        }
        // Item rects are in millimetres, so they are scaled by 100/25.4. The photo's x centre of
        // 165 mm lands near pixel 650.
        const QPointF centre = photo[0]->rect.center() * (100 / 25.4);
        const QColor seen = page.pixelColor(centre.toPoint());
        // The summed channel difference must stay below 40, which allows for JPEG and scaling
        // blur.
        EXPECT_LT(std::abs(seen.red() - c.expected.red()) + std::abs(seen.green() - c.expected.green()) +
                      std::abs(seen.blue() - c.expected.blue()),
                  40)
            << seen.name().toStdString();
    }
}

TEST_F(CollegeTest, TheLogoBindsInTheDetailsAndTheKeyColumnIsNamedByTheWindow) {
    // A study certificate: the logo and the photo in the details, the id in "StudentID".
    writeTemplate(QStringLiteral("Study.rpt"), QStringLiteral(R"(
      <data table="Students"><query>SELECT sid AS StudentID, AdmitDate, Name FROM Students
        WHERE sid IN (1, 40000) ORDER BY sid</query></data>
      <section kind="D" height="60"><picture name="LOGO" x="0" y="0" w="20" h="20"/>
        <field name="StudentID" column="StudentID" x="20" y="0" w="20" h="6"/>
        <field name="AdmitDate" column="AdmitDate" x="40" y="0" w="30" h="6"/>
        <picture name="StdPhoto" x="150" y="0" w="30" h="40"/></section>)"));
    ReportOpening opening(app_, folders_.programFolder(), QString());
    opening.openTemplate(QStringLiteral("Study.rpt"));
    // The second argument binds the logo in section D instead of the page header. The third
    // argument of bindDetails names StudentID as the column holding the id.
    opening.bindPageHeader(false, QStringLiteral("D"));
    opening.bindDetails(QStringLiteral("D"), false, QStringLiteral("StudentID"));
    const report::PageModel m = opening.layout();
    const auto logos = itemsOf(m, QStringLiteral("LOGO"));
    ASSERT_EQ(logos.size(), 2);
    // Both records get the logo and their own photo, including id 40000.
    for (const report::PageItem* logo : logos) EXPECT_EQ(logo->pictureFile, app_.gDataFolder + QStringLiteral("/LOGO.JPG"));
    const auto photos = itemsOf(m, QStringLiteral("StdPhoto"));
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0]->pictureFile, app_.gPhotoFolder + QStringLiteral("/2012/1.JPG"));
    EXPECT_EQ(photos[1]->pictureFile, app_.gPhotoFolder + QStringLiteral("/2013/40000.JPG"));
    EXPECT_EQ(opening.studentId(), 40000);
}

// The first template is bound and laid out for student 1. Reopening the same file must drop those
// bindings.
TEST_F(CollegeTest, TheBindingsOfAFirstTemplateDoNotFireOnASecond) {
    writeTemplate(QStringLiteral("tc.rpt"), kTcTemplate);
    ReportOpening opening(app_, folders_.programFolder(), QString());
    opening.openTemplate(QStringLiteral("tc.rpt"));
    opening.bindPageHeader(false);
    opening.bindDetails(QStringLiteral("D"), false);
    opening.setParameter(QStringLiteral("StudentID"), 1);
    const report::PageModel first = opening.layout();
    EXPECT_FALSE(itemsOf(first, QStringLiteral("LOGO"))[0]->pictureFile.isEmpty());
    EXPECT_FALSE(itemsOf(first, QStringLiteral("StdPhoto"))[0]->pictureFile.isEmpty());
    EXPECT_EQ(opening.studentId(), 1);

    // The same sections and objects in a second template that binds nothing.
    opening.openTemplate(QStringLiteral("tc.rpt"));
    opening.setParameter(QStringLiteral("StudentID"), 40000);
    const report::PageModel second = opening.layout();
    EXPECT_TRUE(itemsOf(second, QStringLiteral("LOGO"))[0]->pictureFile.isEmpty());
    EXPECT_TRUE(itemsOf(second, QStringLiteral("StdPhoto"))[0]->pictureFile.isEmpty());
    // studentId keeps 1 from the first layout, which shows the details handler did not run.
    EXPECT_EQ(opening.studentId(), 1);  // the details handler did not run

    // A template that fails to open leaves no report behind to lay out.
    EXPECT_THROW(opening.openTemplate(QStringLiteral("NoSuch.rpt")), report::ReportError);
    // After the failed open, isOpen() is false, so nothing from the earlier template can be laid
    // out.
    EXPECT_FALSE(opening.isOpen());
}

TEST_F(CollegeTest, AnEmptyOrRelativePhotoFolderMeansThePhotosInTheDataFolder) {
    writeTemplate(QStringLiteral("tc.rpt"), kTcTemplate);
    // An empty photo folder and the relative "Photo" both resolve to "Photo" under the data
    // folder.
    for (const QString& folder : {QString(), QStringLiteral("Photo")}) {
        app_.gPhotoFolder = folder;
        auto w = window();
        w->ShowTC(1);
        EXPECT_EQ(w->opening().photoPath(), folders_.dataFolder() + QStringLiteral("/Photo/2012/1.jpg"));
        EXPECT_EQ(itemsOf(w->pages(), QStringLiteral("StdPhoto"))[0]->pictureFile,
                  folders_.dataFolder() + QStringLiteral("/Photo/2012/1.JPG"));
    }
}

TEST_F(CollegeTest, MyReportWithAMissingTemplateShowsAnEmptyViewer) {
    auto w = window();
    // MyReport shows a modal window even when the template is missing. It has no pages, the
    // failure goes to the status text, and no message is shown.
    w->MyReport(QStringLiteral("NoSuchReport.rpt"), QString());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].modal);
    EXPECT_EQ(w->pages().pageCount(), 0);
    EXPECT_EQ(w->statusText(), QStringLiteral("The report template NoSuchReport.rpt is missing."));
    EXPECT_TRUE(prompter_.shown().isEmpty());
    EXPECT_EQ(app_.gReportName, QStringLiteral("NoSuchReport.rpt"));
}

TEST_F(CollegeTest, MyReportSetsItsParametersAndReplacesTheSelection) {
    writeTemplate(QStringLiteral("SelectionList.rpt"), kListTemplate);
    auto own = window();
    own->MyReport(QStringLiteral("SelectionList.rpt"), QString());
    // With no formula given, the template's ext=0 selection keeps 6 records. The first three texts
    // are the college, code and year parameters.
    EXPECT_EQ(own->pages().records, 6);  // the template's own selection: regular students
    EXPECT_EQ(own->pages().texts(0).mid(0, 3), (QStringList{"Government PU College", "PU0412", "2012-13"}));
    EXPECT_TRUE(itemsOf(own->pages(), QStringLiteral("LOGO"))[0]->pictureFile.endsWith(QStringLiteral("/LOGO.JPG")));

    auto replaced = window();
    replaced->MyReport(QStringLiteral("SelectionList.rpt"), QStringLiteral("{Students.sid}=40000"));
    // A replacing formula selects only student 40000. mid(3) skips the three header texts.
    EXPECT_EQ(replaced->pages().texts(0).mid(3), QStringList{"GIRISH H"});
}

TEST_F(CollegeTest, AFormulaThatDoesNotParseIsShownAndSelectsNothing) {
    writeTemplate(QStringLiteral("SelectionList.rpt"), kListTemplate);
    auto w = window();
    // "{Students.sid}=1 OR" is 19 characters long, so the error at character 20 lies just past its
    // end, where an operand was expected.
    w->MyReport(QStringLiteral("SelectionList.rpt"), QStringLiteral("{Students.sid}=1 OR"));
    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_TRUE(prompter_.last().text.contains(QStringLiteral("character 20"))) << prompter_.last().text.toStdString();
    // The window still opens, but it has no pages and shows the error in its status text.
    EXPECT_EQ(w->pages().pageCount(), 0);  // never every record
    EXPECT_FALSE(w->statusText().isEmpty());
    EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(CollegeTest, SpecialReportsSelectTheYearsFirstYearAdmissions) {
    auto w = window();
    w->ShowSpecialRep(QStringLiteral("OMREntry.rpt"), false);
    // The formula joins the admission year, first-year admission class and the gExt value, which
    // is 0 here.
    EXPECT_EQ(w->opening().report()->selectionFormula(),
              QStringLiteral("Year({Students.AdmitDate})=2012 AND {Students.AdmitClass}='1' AND {Students.ext}=0"));
    EXPECT_TRUE(w->opening().report()->parameterValues(QStringLiteral("AccYear")).isEmpty());
    EXPECT_FALSE(shown_.back().modal);

    // With gExt set to 1, the ext term follows. Approval.rpt, opened with true, gets the academic
    // year in AccYear, where OMREntry.rpt with false got none.
    app_.gExt = 1;
    auto external = window();
    external->ShowSpecialRep(QStringLiteral("Approval.rpt"), true);
    EXPECT_TRUE(external->opening().report()->selectionFormula().endsWith(QStringLiteral("{Students.ext}=1")));
    EXPECT_EQ(external->opening().report()->parameterValues(QStringLiteral("AccYear")), QVariantList{QStringLiteral("2012-13")});
    EXPECT_EQ(itemsOf(external->pages(), QStringLiteral("Name")).size(), 1);  // DEEPA M
}

TEST_F(CollegeTest, FeeReceiptSelectsOneReceiptAndHallTicketLoadsNoLogo) {
    writeTemplate(QStringLiteral("feercpt.rpt"), QStringLiteral(R"(
      <parameters><parameter name="college"/><parameter name="cod"/><parameter name="accyear"/></parameters>
      <data table="feereciept"><query>SELECT 1 AS id UNION ALL SELECT 2</query></data>
      <section kind="D" height="6"><field name="id" column="id" x="0" y="0" w="20" h="6"/></section>)"));
    auto all = window();
    // An empty receipt number sets no formula, so both rows are laid out.
    all->FeeReceipt(QString());
    EXPECT_EQ(all->pages().records, 2);
    auto one = window();
    one->FeeReceipt(QStringLiteral("2"));
    EXPECT_EQ(one->opening().report()->selectionFormula(), QStringLiteral("{feereciept.id}=2"));
    EXPECT_EQ(one->pages().texts(0), QStringList{"2"});
    auto odd = window();
    // A receipt text that is more than one number selects no record at all.
    odd->FeeReceipt(QStringLiteral("2 OR 1=1"));
    EXPECT_EQ(odd->pages().records, 0);
    // The fee receipt window is shown modal.
    EXPECT_TRUE(shown_.back().modal);

    writeTemplate(QStringLiteral("hallticket.rpt"), QStringLiteral(R"(
      <parameters><parameter name="exam"/></parameters>
      <data table="Students"><query>SELECT sid, AdmitDate FROM Students WHERE sid = 1</query></data>
      <section kind="PH" height="20"><picture name="LOGO" x="0" y="0" w="20" h="20"/></section>
      <section kind="GH" group="sid" height="30"><field name="sid" column="sid" x="0" y="0" w="10" h="6"/>
        <field name="AdmitDate" column="AdmitDate" x="10" y="0" w="10" h="6" visible="no"/>
        <picture name="StdPhoto" x="20" y="0" w="20" h="30"/>
        <field name="exam" parameter="exam" x="50" y="0" w="60" h="6"/></section>)"));
    // The hall ticket leaves the page header logo unloaded. It binds the photo in the group
    // header, by sid and admission year.
    auto ticket = window();
    ticket->HallTicket(QStringLiteral("Annual Examination"));
    EXPECT_TRUE(itemsOf(ticket->pages(), QStringLiteral("LOGO"))[0]->pictureFile.isEmpty());
    EXPECT_EQ(itemsOf(ticket->pages(), QStringLiteral("StdPhoto"))[0]->pictureFile,
              app_.gPhotoFolder + QStringLiteral("/2012/1.JPG"));
    EXPECT_EQ(app_.gReportName, QStringLiteral("hallticket.rpt"));
}

TEST_F(CollegeTest, PrinterSettingsSaveUnderTheWindowsOwnTemplateOnlyWhenConfirmed) {
    // The newer window sets gReportName to OMREntry.rpt. Settings made in the older window must
    // still be saved under AdmReg.rpt.
    auto older = window();
    older->AdmReg(0);
    auto newer = window();
    newer->ShowSpecialRep(QStringLiteral("OMREntry.rpt"), false);
    ASSERT_EQ(app_.gReportName, QStringLiteral("OMREntry.rpt"));

    reports::seams().pageSetupDialog = [](QPrinter& p, QWidget*) {
        p.setPageOrientation(QPageLayout::Landscape);
        return false;  // cancelled
    };
    // A cancelled dialog saves nothing. The report is laid out again on the unchanged A4 page.
    older->printerSettings();
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt = 'AdmReg.rpt'")).toInt(), 0);
    EXPECT_EQ(older->pages().pageSize, QSizeF(210, 297));  // refreshed, unchanged

    reports::seams().pageSetupDialog = [](QPrinter& p, QWidget*) {
        p.setPageSize(QPageSize(QPageSize::A3));
        p.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    older->printerSettings();
    // A confirmed A3 landscape is stored as paper code 8 and orientation 2, and the page becomes
    // 420 x 297 mm.
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT rpt || ',' || psz || ',' || por FROM prndef WHERE rpt = 'AdmReg.rpt'"))
                  .toString(),
              QStringLiteral("AdmReg.rpt,8,2"));
    EXPECT_EQ(older->pages().pageSize, QSizeF(420, 297));  // laid out again on the new page

    // The next opening of the template applies them.
    auto again = window();
    again->AdmReg(0);
    // A fresh opening of AdmReg.rpt reads back the saved paper code.
    EXPECT_EQ(again->opening().report()->printerCodes().paperSize, 8);
}

TEST_F(CollegeTest, PrintGoesThroughThePrintDialog) {
    auto w = window();
    w->AdmReg(2013);
    const QString out = folders_.root() + QStringLiteral("/printed.pdf");
    bool asked = false;
    // The print dialog seam stands in for the dialog. It sends the output to a PDF file and
    // confirms.
    reports::seams().printDialog = [&](QPrinter& p, QWidget*) {
        asked = true;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        return true;
    };
    w->printReport();
    EXPECT_TRUE(asked);
    // More than 1000 bytes shows that pages were actually printed.
    EXPECT_GT(QFileInfo(out).size(), 1000);
}

TEST_F(CollegeTest, ExportWritesPdfOrCsvAsTheUserChooses) {
    auto w = window();
    w->AdmReg(0);
    const QString pdf = folders_.root() + QStringLiteral("/register");
    // A file name without an extension is exported as PDF with ".pdf" added, and pdftotext checks
    // its text.
    prompter_.setNextFileName(pdf);  // no extension: a PDF
    w->exportReport();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf + QStringLiteral(".pdf"), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("ADMISSION REGISTER")));
    EXPECT_TRUE(text.contains(QStringLiteral("GIRISH H")));

    const QString csv = folders_.root() + QStringLiteral("/register.csv");
    prompter_.setNextFileName(csv);
    w->exportReport();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The CSV has CRLF line ends: a header and 7 records make 8 lines, ordered by sid, so id 40000
    // comes last.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("sid,AdmitNo,AdmitDate")));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("40000,002,2013-06-04")));

    // Cancelled: nothing written, nothing said.
    prompter_.clear();
    w->exportReport();
    EXPECT_TRUE(prompter_.messageTexts().isEmpty());
}

TEST_F(CollegeTest, LaunchersMakeAWindowPerReport) {
    // Each launcher call makes its own window. The first holds the 5 records of 2012.
    ShowAdmRegReport(app_, 2012);
    ShowSpecialReport(app_, QStringLiteral("Approval.rpt"), true);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_NE(shown_[0].window, shown_[1].window);
    EXPECT_EQ(shown_[0].window->pages().records, 5);
    for (const auto& s : shown_) s.window->close();  // they delete themselves
    // close() only schedules deletion, and posting the DeferredDelete events runs it before the
    // test goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QFile::remove(folders_.programFolder() + QStringLiteral("/Reports.pua/AdmReg.rpt"));
    // A missing template shows only the message: the count of shown windows stays at two.
    ShowAdmRegReport(app_, 0);
    EXPECT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(prompter_.last().text.startsWith(QStringLiteral("<#7530>")));
}

TEST_F(CollegeTest, TheReportWindowShowsItsCaptionsWhole) {
    auto w = window();
    w->AdmReg(0);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // CutTexts returns the captions that do not fit their widgets. Any entry fails the test and is
    // listed.
    const QStringList cuts = testing_support::CutTexts(w.get());
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

}  // namespace
