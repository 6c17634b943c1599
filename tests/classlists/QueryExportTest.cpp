// The workbook export of the key-list browser, read back by openpyxl: the query of the field
// groups and orders, the titles of both views, the course and combination, dates and empty
// cells, the Nudi columns and Kannada bytes, no rows, the file name and failed writes.
#include "ClassListFixture.h"

#include "../platform/workbook/OpenPyxl.h"
#include "classlists/QueryExport.h"
#include "platform/workbook/WorkbookError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using classlists_test::ClassListTest;
using classlists_test::kScience;
using classlists_test::NewStudent;
using namespace classlists;

namespace query_export_test {

// What openpyxl reads: every row's values as texts (None as null), the fonts of the columns
// that carry one, the rows that are bold as a whole, and each cell's font.
QJsonObject readSheet(const QString& path) {
    // Runs the script with the workbook path as its only argument and takes its printed JSON;
    // boldRows counts a row only when its row-level font is both bold and Arial, and columnFonts
    // lists only the columns whose column-level font has a name.
    const QString json = workbook_testing::RunPython(QStringLiteral(R"(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
def text(v):
    return None if v is None else str(v)
print(json.dumps({
  'title': ws.title,
  'rows': [[text(c.value) for c in r] for r in ws.iter_rows()],
  'fonts': [[c.font.name for c in r] for r in ws.iter_rows()],
  'bold': [[bool(c.font.b) for c in r] for r in ws.iter_rows()],
  'columnFonts': {k: d.font.name for k, d in ws.column_dimensions.items() if d.font is not None and d.font.name},
  'boldRows': sorted(r for r, d in ws.row_dimensions.items() if d.font is not None and d.font.b and d.font.name == 'Arial'),
}))
)"),
                                                             {path});
    // A script that prints no valid JSON gives a null document, whose object() is empty, so the
    // checks then fail on missing keys rather than throwing here.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Takes a 1-based row as the sheet counts it; a row past the end yields an empty list because at()
// on a JSON array out of range gives an undefined value. Null cells become "<empty>" so inner gaps
// keep their place and header indexes still line up with data cells.
QStringList rowTexts(const QJsonObject& sheet, int row) {
    QStringList out;
    for (const QJsonValue& v : sheet[QStringLiteral("rows")].toArray().at(row - 1).toArray())
        out << (v.isNull() ? QStringLiteral("<empty>") : v.toString());
    // openpyxl gives every row as many cells as the widest row has.
    while (!out.isEmpty() && out.last() == u"<empty>") out.removeLast();
    return out;
}

// Every export in a test writes to the same out.xlsx, so each exportOf call replaces the previous
// file before reading it back.
class QueryExportTest : public ClassListTest {
protected:
    void SetUp() override {
        ClassListTest::SetUp();
        // The target sits directly in the folder root, which lets the failed-write test look there
        // for leftover temporary files.
        path_ = folders_.root() + QStringLiteral("/out.xlsx");
    }
    // Admits through the fixture, then sets RegNo and DOB by SQL; an empty argument is stored as
    // NULL, not as an empty text, which is what makes a missing date come out as an empty cell.
    qint32 student(const QString& name, const QString& comb, const QString& regNo, const QString& dob, int ext = 0) {
        NewStudent s;
        s.name = name;
        s.comb = comb;
        s.ext = ext;
        const qint32 sid = admit(s);
        db().exec(QStringLiteral("UPDATE Students SET RegNo=?, DOB=? WHERE sid=?"),
                  {regNo.isEmpty() ? QVariant() : QVariant(regNo), dob.isEmpty() ? QVariant() : QVariant(dob), sid});
        return sid;
    }
    // Leaves keyListView at its default, so this is the admission-register view for 2016 and
    // science with no field box ticked; such sheets carry one title row, then the header in row 2.
    ExportChoice registerChoice() {
        ExportChoice c;
        c.admissionYear = QStringLiteral("2016");
        c.course = kScience;
        return c;
    }
    // Follows the same path as a real export: titles and bound query from the choice, a statement
    // prepared on the test database, the write to path_, then the read back.
    QJsonObject exportOf(const ExportChoice& c) {
        const ExportTitles titles = ExportTitlesOf(c);
        const BoundQuery q = ExportQuery(c);
        db::Statement s = q.prepare(db());
        ExportToExcel(s, path_, titles.first, titles.second);
        return readSheet(path_);
    }
    QString path_;
};

// Asha is set to Sex=0; the export's CASE shows any value but 1 as Girl. Her ISO dates come back
// as day-month-year, e.g. 2000-03-05 becomes 05-Mar-2000.
TEST_F(QueryExportTest, EveryFieldGroupInPanelOrderUnderTheKeyListTitles) {
    const qint32 a = student(QStringLiteral("Asha"), QStringLiteral("21222324"), QStringLiteral("R2"), QStringLiteral("2000-03-05"));
    db().exec(QStringLiteral("UPDATE Students SET Sex=0, TCDate='2016-05-30', pDist='Udupi', cDist='Mysuru', "
                             "income='12000', AdmitClass='1' WHERE sid=?"),
              {a});
    // Bhim has register number R1 and no date of birth, so with no order chosen he comes first and
    // his DOB cell stays empty.
    const qint32 b = student(QStringLiteral("Bhim"), QStringLiteral("21222324"), QStringLiteral("R1"), QString());
    place(a, QStringLiteral("1-A"), 1);
    place(b, QStringLiteral("1-A"), 2);
    // Setting the medium for every student fills the last column, so no cell of the first data row
    // is trimmed away as trailing.
    db().exec(QStringLiteral("UPDATE Students SET CMOI='English'"));
    ExportChoice c;
    c.keyListView = true;
    c.academicYear = QStringLiteral("2016-17");
    c.classCode = QStringLiteral("1-A");
    c.course = kScience;
    // Ticking every group gives the full header; in the key-list view there are two title rows, so
    // the header is row 3 and data starts at row 4.
    c.fields.fill(true);
    const QJsonObject sheet = exportOf(c);
    EXPECT_EQ(sheet[QStringLiteral("title")].toString(), QStringLiteral("Sheet1"));
    EXPECT_EQ(rowTexts(sheet, 1), (QStringList{QStringLiteral("Academic Year :2016-17")}));
    EXPECT_EQ(rowTexts(sheet, 2), (QStringList{QStringLiteral("cClass :1-A")}));
    const QStringList header = rowTexts(sheet, 3);
    const QStringList expected = QStringLiteral(
        "Sl No,Name,AdmitNo,AdmitDate,AdmitClass,Registration No,Hesaru,Sex,DOB,Father,Mother,Tande,Taayi,income,"
        "Religion,Caste,Category,Permanent_Address,District,Taluk,State,Pin_Code,Phone_No,Email,"
        "Correspondance_Address,District,Taluk,State,Pin_Code,Phone_No,Email,Previous_School,TCNumber,TCDate,"
        "Medium,Current_Instr_Medium").split(u',');
    EXPECT_EQ(header, expected) << "the two address groups keep their repeated names";
    // No order chosen: register number, then admission number.
    const QStringList first = rowTexts(sheet, 4);
    // Equal length also proves the trimming in rowTexts removed nothing; the ASSERT stops the
    // indexing below from running past the end.
    ASSERT_EQ(first.size(), expected.size());
    EXPECT_EQ(first.last(), QStringLiteral("English"));
    EXPECT_EQ(first[0], QStringLiteral("1"));
    EXPECT_EQ(first[1], QStringLiteral("Bhim"));
    const QStringList second = rowTexts(sheet, 5);
    EXPECT_EQ(second[0], QStringLiteral("2"));
    EXPECT_EQ(second[1], QStringLiteral("Asha"));
    EXPECT_EQ(second[expected.indexOf(QStringLiteral("AdmitDate"))], QStringLiteral("01-Jun-2016"));
    EXPECT_EQ(second[expected.indexOf(QStringLiteral("DOB"))], QStringLiteral("05-Mar-2000"));
    EXPECT_EQ(second[expected.indexOf(QStringLiteral("TCDate"))], QStringLiteral("30-May-2016"));
    EXPECT_EQ(second[expected.indexOf(QStringLiteral("Sex"))], QStringLiteral("Girl"));
    EXPECT_EQ(first[expected.indexOf(QStringLiteral("Sex"))], QStringLiteral("Boy"));
    // indexOf finds the first District, from the permanent address group (pDist), while
    // lastIndexOf below finds the correspondence one (cDist).
    EXPECT_EQ(second[expected.indexOf(QStringLiteral("District"))], QStringLiteral("Udupi"));
    EXPECT_EQ(second[expected.lastIndexOf(QStringLiteral("District"))], QStringLiteral("Mysuru"));
    EXPECT_EQ(first[expected.indexOf(QStringLiteral("DOB"))], QStringLiteral("<empty>")) << "a missing date";
    EXPECT_EQ(first[expected.indexOf(QStringLiteral("Caste"))], QStringLiteral("<empty>"));
    EXPECT_EQ(first[expected.indexOf(QStringLiteral("Registration No"))], QStringLiteral("R1"));
    // The title and header rows are bold Arial, as whole rows and in their cells.
    EXPECT_EQ(sheet[QStringLiteral("boldRows")].toVariant().toList(), (QVariantList{1, 2, 3}));
    // The arrays are 0-based, so at(2) is the header row and at(3) the first data row.
    EXPECT_EQ(sheet[QStringLiteral("fonts")].toArray().at(2).toArray().at(5).toString(), QStringLiteral("Arial"));
    EXPECT_TRUE(sheet[QStringLiteral("bold")].toArray().at(2).toArray().at(5).toBool());
    EXPECT_FALSE(sheet[QStringLiteral("bold")].toArray().at(3).toArray().at(1).toBool());
}

// Asha alone has combination 21222325 and ext 1; Arun is admitted under the arts course and must
// never appear, since the export filters by course.
TEST_F(QueryExportTest, OrdersCourseAndCombinationUnderTheRegisterTitle) {
    student(QStringLiteral("Chetan"), QStringLiteral("21222324"), QStringLiteral("R1"), QStringLiteral("2001-01-01"));
    student(QStringLiteral("Asha"), QStringLiteral("21222325"), QStringLiteral("R3"), QStringLiteral("1999-01-01"), 1);
    student(QStringLiteral("Bhim"), QStringLiteral("21222324"), QStringLiteral("R2"), QStringLiteral("2000-01-01"));
    NewStudent arts;
    arts.name = QStringLiteral("Arun");
    arts.core = classlists_test::kArts;
    admit(arts);
    const struct {
        int order;
        QString comb;
        QStringList names;
    } cases[] = {
        {0, QString(), {QStringLiteral("Asha"), QStringLiteral("Bhim"), QStringLiteral("Chetan")}},
        {1, QString(), {QStringLiteral("Asha"), QStringLiteral("Bhim"), QStringLiteral("Chetan")}},
        {2, QString(), {QStringLiteral("Chetan"), QStringLiteral("Bhim"), QStringLiteral("Asha")}},
        {-1, QString(), {QStringLiteral("Chetan"), QStringLiteral("Bhim"), QStringLiteral("Asha")}},
        {0, QStringLiteral("21222324"), {QStringLiteral("Bhim"), QStringLiteral("Chetan")}},
    };
    // Order 0 and 1 both give name order here, because birth dates happen to rise with the names;
    // order 2 and -1 follow register numbers R1, R2, R3.
    for (const auto& c : cases) {
        ExportChoice choice = registerChoice();
        choice.order = c.order;
        choice.comb = c.comb;
        const QJsonObject sheet = exportOf(choice);
        EXPECT_EQ(rowTexts(sheet, 1), (QStringList{QStringLiteral("Admission Register :2016")}));
        EXPECT_EQ(rowTexts(sheet, 2), (QStringList{QStringLiteral("Sl No"), QStringLiteral("Name")})) << "no box ticked";
        QStringList names;
        // The row count includes the title and header, so data rows run from 3 and the serial
        // number is r - 2.
        const int rows = sheet[QStringLiteral("rows")].toArray().size();
        for (int r = 3; r <= rows; ++r) {
            const QStringList cells = rowTexts(sheet, r);
            EXPECT_EQ(cells[0], QString::number(r - 2)) << "the position follows the order";
            names << cells[1];
        }
        EXPECT_EQ(names, c.names) << "order " << c.order << " comb " << c.comb.toStdString();
    }
    // With the date of birth chosen in the same order.
    ExportChoice byDob = registerChoice();
    byDob.order = 1;
    // Giving Asha the latest birth date separates order 1 from name order: a date sort now yields
    // Bhim (2000), Chetan (2001), Asha (2002).
    db().exec(QStringLiteral("UPDATE Students SET DOB='2002-01-01' WHERE Name='Asha'"));
    QStringList names;
    const QJsonObject sheet = exportOf(byDob);
    // Exactly three data rows are read, since the arts student is left out.
    for (int r = 3; r <= 5; ++r) names << rowTexts(sheet, r)[1];
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bhim"), QStringLiteral("Chetan"), QStringLiteral("Asha")}));
}

TEST_F(QueryExportTest, NudiColumnsAreDecidedByTheFirstTwoRecordsAndKeepTheirBytes) {
    // Hesaru of the first record English, of the second Kannada (with the bytes 0x80 and 0x9F);
    // Tande Kannada only from the third record on; Taayi Kannada in the first.
    const QString kannada = QString::fromLatin1("\xC0\x80" "a\x9F\xA4");
    const QString later = QString::fromLatin1("\xAB\xC9");
    const struct {
        const char* name;
        QString hesaru, tande, taayi;
    } students[] = {
        {"A", QStringLiteral("asha"), QString(), later},
        {"B", kannada, QString(), QString()},
        {"C", later, later, QStringLiteral("plain")},
    };
    for (const auto& s : students) {
        const qint32 sid = student(QString::fromLatin1(s.name), QStringLiteral("21222324"), QString(), QString());
        // Hesaru is always bound; an empty Tande or Taayi is stored as NULL.
        db().exec(QStringLiteral("UPDATE Students SET Hesaru=?, Tande=?, Taayi=? WHERE sid=?"),
                  {s.hesaru, s.tande.isEmpty() ? QVariant() : QVariant(s.tande), s.taayi.isEmpty() ? QVariant() : QVariant(s.taayi), sid});
    }
    // Order 0 puts A, B, C in data rows 3, 4 and 5; the two ticked groups together give the
    // Hesaru, Tande and Taayi columns.
    ExportChoice c = registerChoice();
    c.order = 0;
    c.fields[4] = c.fields[8] = true;
    const QJsonObject sheet = exportOf(c);
    EXPECT_EQ(rowTexts(sheet, 2), (QStringList{QStringLiteral("Sl No"), QStringLiteral("Name"), QStringLiteral("Hesaru"),
                                               QStringLiteral("Tande"), QStringLiteral("Taayi")}));
    const QVariantMap columns = sheet[QStringLiteral("columnFonts")].toObject().toVariantMap();
    // Only C (Hesaru, Kannada in B) and E (Taayi, Kannada in A) get the column font; D (Tande)
    // does not, because its only Kannada value is in the third record.
    EXPECT_EQ(columns, (QVariantMap{{QStringLiteral("C"), kNudiFontName}, {QStringLiteral("E"), kNudiFontName}}));
    // 0x80 and 0x9F as the windows-1252 characters the font shows; the other bytes as they are.
    EXPECT_EQ(rowTexts(sheet, 4)[2], QString(QChar(0xC0)) + QChar(0x20AC) + u'a' + QChar(0x0178) + QChar(0xA4));
    EXPECT_EQ(rowTexts(sheet, 5)[3], later) << "written as it is, in the default font";
    const QJsonArray fonts = sheet[QStringLiteral("fonts")].toArray();
    // at(3).at(2) is B's Hesaru cell; at(4).at(4) is C's "plain" Taayi cell, which still takes the
    // column's font.
    EXPECT_EQ(fonts.at(3).toArray().at(2).toString(), kNudiFontName);
    EXPECT_EQ(fonts.at(4).toArray().at(4).toString(), kNudiFontName) << "the whole column, English or not";
    EXPECT_NE(fonts.at(4).toArray().at(3).toString(), kNudiFontName);
    EXPECT_EQ(fonts.at(1).toArray().at(2).toString(), QStringLiteral("Arial")) << "the header keeps bold Arial";
}

// No student was admitted in 2030, so only the title and the header (here with AdmitNo from the
// first group) are written.
TEST_F(QueryExportTest, NoRowsGiveTitlesAndHeaderOnly) {
    ExportChoice c = registerChoice();
    c.admissionYear = QStringLiteral("2030");
    c.fields[0] = true;
    const QJsonObject sheet = exportOf(c);
    EXPECT_EQ(sheet[QStringLiteral("rows")].toArray().size(), 2);
    EXPECT_EQ(rowTexts(sheet, 2), (QStringList{QStringLiteral("Sl No"), QStringLiteral("Name"), QStringLiteral("AdmitNo")}));
}

// Sorting by order 0 appears as Name, fName, mName. In the readable form each bound value is
// spliced in as a quoted literal with its quote doubled ('1-''A'), while values() keeps the raw
// texts and sql() carries none of them, so they reach the database as parameters.
TEST_F(QueryExportTest, TheReadableQueryShowsWhatIsBound) {
    ExportChoice c;
    c.keyListView = true;
    c.academicYear = QStringLiteral("2016-17");
    c.classCode = QStringLiteral("1-'A");
    c.course = kScience;
    c.comb = QStringLiteral("21222324");
    c.fields[5] = true;
    c.order = 0;
    const BoundQuery q = ExportQuery(c);
    EXPECT_EQ(q.readable(),
              QStringLiteral("SELECT Students.Name, CASE WHEN Students.Sex=1 THEN 'Boy' ELSE 'Girl' END as Sex"
                             " FROM KeyList INNER JOIN Students ON KeyList.StudentID = students.sid"
                             " WHERE KeyList.AcYear='2016-17' AND KeyList.cclass='1-''A' and students.core=3"
                             " and students.comb='21222324' ORDER BY Students.Name,Students.fName,Students.mName"));
    EXPECT_EQ(q.values(), (QVariantList{QStringLiteral("2016-17"), QStringLiteral("1-'A"), kScience,
                                        QStringLiteral("21222324")}));
    EXPECT_FALSE(q.sql().contains(QStringLiteral("2016-17")));
}

// The admission year is reported before the course, and the class is asked for only in the
// key-list view; a complete register choice yields an empty text.
TEST_F(QueryExportTest, MissingChoicesAndFileNames) {
    ExportChoice none;
    EXPECT_EQ(MissingExportChoice(none), QStringLiteral("the admission year"));
    ExportChoice noCourse = registerChoice();
    noCourse.course.reset();
    EXPECT_EQ(MissingExportChoice(noCourse), QStringLiteral("the course"));
    ExportChoice noClass;
    noClass.keyListView = true;
    noClass.academicYear = QStringLiteral("2016-17");
    noClass.course = kScience;
    EXPECT_EQ(MissingExportChoice(noClass), QStringLiteral("the class"));
    EXPECT_TRUE(MissingExportChoice(registerChoice()).isEmpty());

    // An .xls ending in any case just gains an "x", keeping its case (.XLS becomes .XLSx); .xlsx
    // in any case is kept; any other name, including one with another extension, gains ".xlsx"; an
    // empty choice stays empty.
    const struct {
        const char* chosen;
        const char* file;
    } names[] = {{"", ""},
                 {"/x/PU77.xls", "/x/PU77.xlsx"},
                 {"/x/PU77.XLS", "/x/PU77.XLSx"},
                 {"/x/PU77.xlsx", "/x/PU77.xlsx"},
                 {"/x/PU77.XLSX", "/x/PU77.XLSX"},
                 {"/x/list", "/x/list.xlsx"},
                 {"/x/list.csv", "/x/list.csv.xlsx"}};
    for (const auto& n : names)
        EXPECT_EQ(ExportFileName(QString::fromLatin1(n.chosen)), QString::fromLatin1(n.file)) << n.chosen;
    // Only these three cases are checked: a text with byte 0xA4 counts as Nudi, one with 0xE0 or
    // plain ASCII does not.
    EXPECT_TRUE(IsNudiText(QString::fromLatin1("ab\xA4")));
    EXPECT_FALSE(IsNudiText(QString::fromLatin1("ab\xE0")));
    EXPECT_FALSE(IsNudiText(QStringLiteral("Asha")));
}

// Each of the three targets must throw WorkbookError; afterwards the folder in the way keeps its
// content, the earlier out.xlsx keeps its bytes, and no hidden file named like an .xlsx with a
// suffix remains in the root.
TEST_F(QueryExportTest, AFailedWriteKeepsTheEarlierFile) {
    student(QStringLiteral("Asha"), QStringLiteral("21222324"), QString(), QString());
    QFile old(path_);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();
    // A folder that does not exist, a target that cannot be replaced (a folder of that name), and
    // a folder no one may write, whoever runs the test.
    const QString nowhere = folders_.root() + QStringLiteral("/missing/out.xlsx");
    const QString folderTarget = folders_.root() + QStringLiteral("/taken.xlsx");
    ASSERT_TRUE(QDir().mkpath(folderTarget + QStringLiteral("/inside")));
    for (const QString& target : {nowhere, folderTarget, QStringLiteral("/proc/keylist.xlsx")}) {
        // A fresh statement is prepared for each target.
        db::Statement s = ExportQuery(registerChoice()).prepare(db());
        EXPECT_THROW(ExportToExcel(s, target, QStringLiteral("t"), QString()), workbook::WorkbookError) << target.toStdString();
    }
    EXPECT_TRUE(QDir(folderTarget + QStringLiteral("/inside")).exists());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("earlier export"));
    EXPECT_EQ(QDir(folders_.root()).entryList(QStringList{QStringLiteral(".*.xlsx.*")}, QDir::Files | QDir::Hidden).size(), 0)
        << "no temporary file left";
}

}  // namespace query_export_test
