// Templates found by name, parameters, key lists, record selection, the format handler, the
// Kannada font, CSV and PDF.
#include "EngineFixture.h"

#include "platform/report/CsvExport.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

using engine_test::EngineTest;

namespace {

// A detail section with a single field printing the Name column, appended to templates that need
// some visible output per record.
const QString kNameDetail = QStringLiteral(
    R"(<section kind="D" height="5"><field name="Name" column="Name" x="0" y="0" w="40" h="5"/></section>)");

// A data block that selects every student in sid order, so laid-out names follow the fixture's
// insertion order.
QString allStudents() {
    return QStringLiteral("<data table=\"Students\"><query>SELECT * FROM Students ORDER BY sid</query></data>");
}

// Creates missing parent folders first, because the template paths below sit in subfolders that do
// not exist yet. An ASSERT inside a void helper returns only from the helper, so the calling test
// keeps running after a failed open.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(EngineTest, TemplatesAreFoundWithoutRegardToCase) {
    const QString program = folders_.root() + QStringLiteral("/program");
    const QByteArray xml = ("<report>" + allStudents() + kNameDetail + "</report>").toUtf8();
    // Folder and file names are written in mixed case, reports.PUA/admreg.RPT and
    // Reports/TC_Format.rpt, so each lookup below has to match case-insensitively on both the
    // folder and the file name.
    writeFile(program + QStringLiteral("/reports.PUA/admreg.RPT"), xml);
    writeFile(program + QStringLiteral("/Reports/TC_Format.rpt"), xml);

    // A bare name is found in a subfolder of the program folder, and fileName() returns the name
    // as stored on disk rather than as requested.
    EXPECT_EQ(report::Report::open(QStringLiteral("AdmReg.rpt"), program).fileName(), QStringLiteral("admreg.RPT"));
    // An absolute path with the wrong case in both the folder and the file name still resolves to
    // the stored file.
    EXPECT_EQ(report::Report::open(program + QStringLiteral("/REPORTS/tc_format.rpt"), program).fileName(),
              QStringLiteral("TC_Format.rpt"));
    // A backslash separator is accepted as well.
    EXPECT_EQ(report::Report::open(QStringLiteral("reports\\TC_FORMAT.rpt"), program).fileName(),
              QStringLiteral("TC_Format.rpt"));  // relative to the program folder
    // A template that cannot be found raises ReportError, with a message naming the file exactly
    // as it was given.
    try {
        report::Report::open(QStringLiteral("Nothing.rpt"), program);
        FAIL();
    } catch (const report::ReportError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The report template Nothing.rpt is missing."));
    }
}

TEST_F(EngineTest, ATemplateThatIsNotValidNamesItsLine) {
    try {
        make(QStringLiteral("\n<page paper=\"A4\"/>\n<section kind=\"X\" height=\"5\"/>"));
        FAIL();
    } catch (const report::ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 3"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("X"))) << e.message().toStdString();
    }
}

TEST_F(EngineTest, ParametersBindToTheQueryAndShowInFields) {
    // The declared parameters bind to :year in the query and feed the page-header field that shows
    // college.
    report::Report r = make(QStringLiteral(R"(
      <parameters>
        <parameter name="year" type="number"/>
        <parameter name="college" type="text"/>
      </parameters>
      <data table="Students"><query>SELECT * FROM Students WHERE Year(AdmitDate) = :year ORDER BY sid</query></data>
      <section kind="PH" height="5"><field name="college" parameter="college" x="0" y="0" w="60" h="5"/></section>
    )") + kNameDetail);
    r.setParameter(QStringLiteral("YEAR"), QStringLiteral("2013"));  // names without case; text to number
    r.setParameter(QStringLiteral("college"), QStringLiteral("Govt PU College"));
    r.setParameter(QStringLiteral("NotInTheTemplate"), 5);  // ignored
    EXPECT_FALSE(r.hasParameter(QStringLiteral("NotInTheTemplate")));
    // The text "2013" given to a number parameter is stored as a 64-bit integer, and looking it up
    // as "year" finds the value that was set as "YEAR".
    EXPECT_EQ(r.parameterValues(QStringLiteral("year")), QVariantList{QVariant(qint64(2013))});
    // The page-header text comes first, then the three students admitted in 2013. Those are sids 6
    // to 8 in the fixture, printed in sid order.
    EXPECT_EQ(r.layout(*cn_).texts(0), (QStringList{"Govt PU College", "Farida", "Girish", "Harini"}));

    // A parameter that takes one value keeps the last one added.
    r.addParameterValue(QStringLiteral("college"), QStringLiteral("Second"));
    EXPECT_EQ(r.parameterValues(QStringLiteral("college")), QVariantList{QStringLiteral("Second")});
}

TEST_F(EngineTest, AKeyListOfAnyLengthSelectsInItsOrderWithValuesPerKey) {
    // keys="yes" feeds the list into a table rpt_keys_StudentID with key and pos columns; the
    // query joins on it and orders by k.pos, so records follow the list's order rather than sid
    // order. multiple="yes" lets Place hold one value per key.
    report::Report r = make(QStringLiteral(R"(
      <parameters>
        <parameter name="StudentID" type="number" keys="yes"/>
        <parameter name="Place" type="text" multiple="yes"/>
      </parameters>
      <data table="Students"><query>SELECT k.pos AS rpt_pos, s.sid, s.Name FROM rpt_keys_StudentID k
        JOIN Students s ON s.sid = k.key ORDER BY k.pos</query></data>
      <section kind="D" height="5">
        <field name="Name" column="Name" x="0" y="0" w="40" h="5"/>
        <field name="Place" parameter="Place" x="40" y="0" w="40" h="5"/>
      </section>
    )"));
    // 1,500 keys, more than SQLite takes as bound variables in one statement; only four exist.
    QVariantList keys, places;
    for (int i = 0; i < 1500; ++i) {
        // Only indices 3, 10, 700 and 1499 hold existing sids (5, 2, 6 and 4). Every other key is
        // 1000 + i, which no student has, and each place is "P" followed by its key.
        const int key = i == 700 ? 6 : i == 10 ? 2 : i == 1499 ? 4 : i == 3 ? 5 : 1000 + i;
        keys << key;
        places << QStringLiteral("P%1").arg(key);
    }
    r.setParameterValues(QStringLiteral("StudentID"), keys);
    r.setParameterValues(QStringLiteral("Place"), places);
    const report::PageModel m = r.layout(*cn_);
    // Only matching keys produce records, in list order: index 3 gives sid 5, index 10 sid 2,
    // index 700 sid 6 and index 1499 sid 4. Each record shows the Place at its own key's position.
    EXPECT_EQ(m.texts(0), (QStringList{"Eshwar", "P5", "Bhavya", "P2", "Farida", "P6", "Deepa", "P4"}));

    // A second run on the same connection starts from an empty key table.
    r.setParameterValues(QStringLiteral("StudentID"), {QVariant(3)});
    r.setParameterValues(QStringLiteral("Place"), {QStringLiteral("Only")});
    // Only sid 3 prints, so none of the 1,500 earlier keys remain in the key table.
    EXPECT_EQ(r.layout(*cn_).texts(0), (QStringList{"Chandan", "Only"}));
}

TEST_F(EngineTest, AFailedSelectionNeverWidensToAllRecords) {
    // The template's own selection keeps AdmitClass '2', which the fixture gives to the even sids,
    // hence 4 records.
    report::Report r = make(QStringLiteral(
        "<data table=\"Students\"><query>SELECT * FROM Students ORDER BY sid</query>"
        "<selection>{Students.AdmitClass}='2'</selection></data>") + kNameDetail);
    EXPECT_EQ(r.layout(*cn_).records, 4);               // the template's own selection
    r.setSelectionFormula(QString());                    // empty: the template's own stays
    EXPECT_EQ(r.layout(*cn_).records, 4);
    r.setSelectionFormula(QStringLiteral("{Students.sid}<3"));  // replaces it
    // sid<3 yields sids 1 and 2, and sid 1 is in class 1, so the template's class filter no longer
    // applies.
    EXPECT_EQ(r.layout(*cn_).texts(0), (QStringList{"Anand", "Bhavya"}));

    // An incomplete formula throws at once and is also kept as selectionError. The report stays
    // unusable rather than falling back to having no selection.
    EXPECT_THROW(r.setSelectionFormula(QStringLiteral("{Students.sid}<")), report::FormulaError);
    ASSERT_TRUE(r.selectionError().has_value());
    try {
        r.layout(*cn_);
        FAIL() << "a report whose selection failed was laid out";
    } catch (const report::ReportError& e) {
        // "{Students.sid}<" is 15 characters long, so character 16 is the position just past its
        // end, where an operand is missing.
        EXPECT_TRUE(e.message().contains(QStringLiteral("character 16"))) << e.message().toStdString();
    }
    // A formula naming a field the data lacks is refused at layout, not ignored.
    report::Report s = make(allStudents() + kNameDetail);
    s.setSelectionFormula(QStringLiteral("{Students.Missing}=1"));
    EXPECT_THROW(s.layout(*cn_), report::ReportError);
}

TEST_F(EngineTest, TheFormatHandlerSeesEachInstanceAfresh) {
    // A 30 by 40 pixel red image saved in the root folder, later assigned to one record's picture
    // object.
    const QString photo = folders_.root() + QStringLiteral("/3.jpg");
    QImage img(30, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(photo));
    report::Report r = make(allStudents() + QStringLiteral(R"(
      <section kind="PH" height="5"><field name="Page" special="page-number" x="0" y="0" w="10" h="5"/>
        <text name="PageNo" x="10" y="0" w="20" h="5"/></section>
      <section kind="D" height="20">
        <field name="sid" column="sid" x="0" y="0" w="10" h="5"/>
        <field name="AdmitDate" column="AdmitDate" x="10" y="0" w="20" h="5"/>
        <text name="Words" x="30" y="0" w="40" h="5">design text</text>
        <picture name="StdPhoto" x="80" y="0" w="15" h="20"/>
      </section>
    )"));
    QStringList seen;
    // The handler is called per section instance. For the page header it copies the page number
    // into PageNo. For each detail it records the kind, field name and value of object 0, and
    // checks that changes made for an earlier record did not carry over.
    r.setFormatHandler([&](report::SectionFormat& s) {
        if (s.name() == u"PH") {
            report::ReportObject* page = s.find(QStringLiteral("Page"));
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->kind(), report::kField);
            // Pads the page number to three digits with zeros, so page 1 becomes "001".
            s.find(QStringLiteral("PageNo"))->setText(QStringLiteral("%1").arg(page->value().toInt(), 3, 10, QChar(u'0')));
            return;
        }
        ASSERT_EQ(s.objectCount(), 4);
        const report::ReportObject& sid = s.object(0);
        // Builds an entry such as "1:sid=1" from the numeric kind, the field name and the value.
        seen << QStringLiteral("%1:%2=%3").arg(sid.kind()).arg(sid.fieldName(), sid.value().toString());
        EXPECT_EQ(s.object(1).fieldName(), QStringLiteral("AdmitDate"));
        EXPECT_EQ(s.object(2).text(), QStringLiteral("design text"));  // never the previous record's
        EXPECT_EQ(s.object(3).kind(), report::kPicture);
        // Only the record with sid 3 gets the changed text and the photo, so exactly one instance
        // should show them.
        if (sid.value().toInt() == 3) {
            s.object(2).setText(QStringLiteral("third"));
            s.object(3).setPicture(photo);
        }
    });
    const report::PageModel m = r.layout(*cn_);
    // Eight entries, one per student detail; the page-header call returns before recording
    // anything.
    EXPECT_EQ(seen.size(), 8);
    EXPECT_EQ(seen.first(), QStringLiteral("1:sid=1"));
    const QStringList texts = m.texts(0);
    // The page-number field prints "1" and the handler's PageNo prints "001".
    EXPECT_EQ(texts.mid(0, 2), (QStringList{"1", "001"}));
    EXPECT_EQ(texts.count(QStringLiteral("third")), 1);
    // Seven of the eight records keep the design text, which shows the "third" text was not reused
    // for the records after sid 3.
    EXPECT_EQ(texts.count(QStringLiteral("design text")), 7);
    int pictures = 0;
    // Picture items with an empty pictureFile are not counted; only the one given the photo should
    // carry a file.
    for (const auto& i : m.pages[0].items)
        if (i.kind == report::PageItem::Kind::Picture && !i.pictureFile.isEmpty()) {
            ++pictures;
            EXPECT_EQ(i.pictureFile, photo);
        }
    EXPECT_EQ(pictures, 1);
}

TEST_F(EngineTest, KannadaTextTakesTheHostsKannadaFont) {
    // sid 1 gets a value built from Latin-1 bytes and sid 2 plain English text, so the
    // kannada="auto" field is tried on both kinds of content.
    cn_->exec(QStringLiteral("UPDATE Students SET Hesaru=? WHERE sid=1"), {QString::fromLatin1("\xAB\xE6\xC3")});
    cn_->exec(QStringLiteral("UPDATE Students SET Hesaru='Plain' WHERE sid=2"));
    report::Report r = make(QStringLiteral(
        "<data table=\"Students\"><query>SELECT * FROM Students WHERE sid IN (1, 2) ORDER BY sid</query></data>"
        "<section kind=\"D\" height=\"5\">"
        "<field name=\"Hesaru\" column=\"Hesaru\" x=\"0\" y=\"0\" w=\"40\" h=\"5\" kannada=\"auto\"/>"
        "<text name=\"Fixed\" family=\"@Kannada\" x=\"40\" y=\"0\" w=\"40\" h=\"5\">x</text>"
        "</section>"));
    // Sets the font this host uses for Kannada text; both the auto field and the "@Kannada" family
    // resolve to it.
    r.setKannadaFont(QStringLiteral("Nudi 01 e"));
    const report::PageModel model = r.layout(*cn_);
    const auto& items = model.pages[0].items;
    // Two records with two objects each give four items, ordered by record and then by object.
    ASSERT_EQ(items.size(), 4);
    // Item 0 is the first record's auto field, whose content takes the host font; item 1 is its
    // "@Kannada" text.
    EXPECT_EQ(items[0].family, QStringLiteral("Nudi 01 e"));
    EXPECT_EQ(items[1].family, QStringLiteral("Nudi 01 e"));
    EXPECT_EQ(items[2].family, QStringLiteral("DejaVu Sans"));  // English text keeps the template's font
    // The "@Kannada" text takes the host font on every record, whatever its content.
    EXPECT_EQ(items[3].family, QStringLiteral("Nudi 01 e"));
}

TEST_F(EngineTest, CsvHoldsTheSelectedRecords) {
    // The name now holds a comma and double quotes, to exercise CSV quoting.
    cn_->exec(QStringLiteral("UPDATE Students SET Name='Rao, \"Anand\"' WHERE sid=1"));
    report::Report r = make(QStringLiteral(
        "<data table=\"Students\"><query>SELECT sid, Name, AdmitDate, Fee FROM Students ORDER BY sid</query></data>") +
        kNameDetail);
    r.setSelectionFormula(QStringLiteral("{Students.sid}<=2"));
    // toCsv writes a header row and the fetched columns in query order, with CRLF line ends. A
    // field holding a comma or quote is quoted, with inner quotes doubled. Fee for sid 2 is 100.5
    // * 2 = 201, printed without a decimal part.
    const QString csv = report::toCsv(r.select(r.fetch(*cn_)));
    EXPECT_EQ(csv, QStringLiteral("sid,Name,AdmitDate,Fee\r\n1,\"Rao, \"\"Anand\"\"\",2012-06-01,100.5\r\n"
                                  "2,Bhavya,2012-06-02,201\r\n"));
    const QString path = folders_.root() + QStringLiteral("/out.csv");
    // exportCsv writes the same text, which is read back as UTF-8 and compared with the toCsv
    // string.
    report::exportCsv(r.select(r.fetch(*cn_)), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), csv);
    // A destination whose folder does not exist throws ReportError instead of creating the path.
    EXPECT_THROW(report::exportCsv({}, folders_.root() + QStringLiteral("/no/such/folder/x.csv")), report::ReportError);
}

TEST_F(EngineTest, CsvWritesTextsThatSpreadsheetsWouldEvaluateAsTexts) {
    // Each pair is a stored name and its expected CSV cell. A value starting with = or @, or with
    // a control character before =, gets a leading apostrophe, and is also quoted when it holds
    // commas, quotes or a line break. A lone "-" and the numeric Fee of -5 are written unchanged.
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("=HYPERLINK(\"http://x.example/\",\"Click\")"),
         QStringLiteral("\"'=HYPERLINK(\"\"http://x.example/\"\",\"\"Click\"\")\"")},
        {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=cmd|' /C calc'!A0")},
        {QStringLiteral("@SUM(1,1)"), QStringLiteral("\"'@SUM(1,1)\"")},
        {QStringLiteral("\r=1+1"), QStringLiteral("\"'\r=1+1\"")},
        {QStringLiteral("-"), QStringLiteral("-")},
    };
    QString expected = QStringLiteral("sid,Name,Fee\r\n");
    int sid = 0;
    for (const auto& [name, written] : names) {
        // Writes one pair per student, sids 1 to 5, and builds the matching expected line
        // alongside.
        cn_->exec(QStringLiteral("UPDATE Students SET Name=?, Fee=-5 WHERE sid=?"), {name, ++sid});
        expected += QStringLiteral("%1,%2,-5\r\n").arg(sid).arg(written);
    }
    report::Report r = make(QStringLiteral(
        "<data table=\"Students\"><query>SELECT sid, Name, Fee FROM Students ORDER BY sid</query></data>") +
        kNameDetail);
    // Limits the output to the five rows changed above.
    r.setSelectionFormula(QStringLiteral("{Students.sid}<=5"));
    EXPECT_EQ(report::toCsv(r.select(r.fetch(*cn_))), expected);
}

TEST_F(EngineTest, PdfExportReadsBackWithPdftotext) {
    // With a 120 mm detail section, two records share a page, as the first page's check shows, so
    // eight students fill four pages, each repeating the page-header title.
    report::Report r = make(allStudents() + QStringLiteral(R"(
      <section kind="PH" height="10"><text name="T" x="0" y="0" w="100" h="8" size="14" bold="yes">Admission Register</text></section>
      <section kind="D" height="120"><field name="Name" column="Name" x="0" y="0" w="60" h="6"/>
        <box name="Frame" x="0" y="0" w="190" h="110"/><line name="Rule" x1="0" y1="7" x2="190" y2="7"/></section>
    )"));
    const report::PageModel m = r.layout(*cn_);
    ASSERT_EQ(m.pageCount(), 4);
    const QString pdf = folders_.root() + QStringLiteral("/register.pdf");
    report::exportPdf(m, pdf, QStringLiteral("Admission Register"));

    QProcess p;
    // pdftotext with -layout writes the text to standard output, and pages are separated by
    // form-feed characters, split below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The title is drawn once per page, so four pages give four occurrences.
    EXPECT_EQ(text.count(QStringLiteral("Admission Register")), 4);
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Anand")) && pages[0].contains(QStringLiteral("Bhavya")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("Harini")));

    // A destination that cannot be written is an error, not a silent success.
    const QString notAFolder = folders_.root() + QStringLiteral("/plain-file");
    // Creates a plain file where the export expects a folder, so writing beneath it must fail.
    writeFile(notAFolder, "x");
    // The title argument can be omitted; the failure must surface as ReportError.
    EXPECT_THROW(report::exportPdf(m, notAFolder + QStringLiteral("/x.pdf")), report::ReportError);
}

}  // namespace
