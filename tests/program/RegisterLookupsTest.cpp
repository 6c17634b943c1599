// The office's actions that select by year, class, serial or admission number find their rows
// through indexes: no statement they run reads a whole table of the register (students, class
// lists, certificates), so that they cost the same in a college's tenth year as in its first.
// The plans are the database's own, the same for this small college as for a large one.
#include "admission/AdmissionNumber.h"
#include "admission/EntryAids.h"
#include "admission/PhotoImport.h"
#include "admission/SelectionList.h"
#include "admission/StudentPicker.h"
#include "admission/frmStudents.h"
#include "attendance/AttendanceReport.h"
#include "classlists/ClassLists.h"
#include "classlists/KeyListBrowser.h"
#include "classlists/QueryExport.h"
#include "exams/ResultSheet.h"
#include "fees/FeeBook.h"
#include "fees/FeeReceipts.h"
#include "maintenance/PortalForm.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "records/StudentSearch.h"
#include "records/TCImport.h"
#include "reports/AdmissionStatistics.h"
#include "shell/YearMenus.h"
#include "spreadsheets/AdmissionImport.h"
#include "spreadsheets/MarksImport.h"

#include "CollegeTest.h"
#include "WholeTableReads.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace register_lookups_test {

// The whole-table reads of the work, a line each, or nothing.
std::string WholeTableReads(db::Database& db, const std::function<void()>& work) {
    // Each whole-table read is one line of the joined text, so a failing EXPECT_EQ against ""
    // prints every offending read. An empty list joins to "", which is what each test expects when
    // all lookups go through an index.
    return testing_support::WholeTableReads(db, work).join(u'\n').toStdString();
}

// This is the academic year the college is opened at. It is also the AcYear of this year's class
// lists and the AccYear of the seeded marks and attendance rows.
const QString kYear = QStringLiteral("2025-26");

// Each test gets a fresh college that SetUp has seeded. Because every call to WholeTableReads
// wraps only its own lambda, work done outside the lambdas (seeding, saving a receipt, counting a
// result table) is not checked.
class RegisterLookupsTest : public testing_support::CollegeTest {
protected:
    void SetUp() override {
        openUpgradedCollege(kYear);
        // The college code PU77 is passed again to SetRegisterNumbersFromAdmission in a later
        // test.
        nameCollege(QStringLiteral("PU77"), QStringLiteral("Government PU College"), QStringLiteral("Tarikere"));
        signInAsAdministrator();
        // The photo importer is built from app_, which carries this folder.
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        // Two admission years in both registers, the class lists of both academic years, this
        // year's marks and attendance of class 1-A with their maxima, and a certificate.
        db().execScript(QStringLiteral(
            "DELETE FROM Schemes;"
            "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Science', 3, '28293032', 'PCMB', 100);"
            "INSERT INTO Students (ID, sid, AdmitNo, slno, AdmitDate, AdmitClass, ext, Name, fName, Sex, Category, "
            "Religion, Caste, Core, Comb, Lang, RegNo) VALUES "
            "(1, 1, '0001/2024-25', 1, '2024-06-01', '1', 0, 'ASHA', 'RAMA', 0, 'SC', 'Hindu', 'Korag', 3, '28293032', '0102', 'R1'),"
            "(2, 2, '0001/2025-26', 1, '2025-06-01', '1', 0, 'RAVI', 'HARI', 1, 'IIA', 'Hindu', 'Vokkaliga', 3, '28293032', '0102', 'R2'),"
            "(3, 3, '0002/2025-26', 2, '2025-06-02', '1', 0, 'USHA', 'GOPI', 0, 'General', 'Muslim', 'None', 3, '28293032', '0102', 'R3'),"
            "(4, 4, '0001/2025-26', 1, '2025-06-03', '1', 1, 'ANIL', 'RAJU', 1, 'I', 'Hindu', 'Lingayat', 3, '28293032', '0102', 'R4');"
            "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2024-25', 1, '1-A', 1, 'Admitted'),"
            "('2025-26', 1, '2-A', 1, 'Admitted'), ('2025-26', 2, '1-A', 1, 'Admitted'), ('2025-26', 3, '1-A', 2, 'Admitted');"
            "INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2, s3, s4, s5, s6) VALUES "
            "('2025-26', '1-A', 2, 1, 6, '60', '70', '80', '55', '65', '75'), ('2025-26', '1-A', 3, 1, 6, '40', '50', '60', '45', '35', '30'),"
            "('2025-26', '1-A', 2, 0, 2511, '20', '21', '22', '23', '24', '25'), ('2025-26', '1-A', 3, 0, 2511, '10', '11', '12', '13', '14', '15');"
            "INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX) VALUES ('2025-26', '1-A', 3, '01', 6, 1, '100'),"
            "('2025-26', '1-A', 3, '02', 6, 1, '100'), ('2025-26', '1-A', 3, '28', 6, 1, '100'), ('2025-26', '1-A', 3, '29', 6, 1, '100'),"
            "('2025-26', '1-A', 3, '30', 6, 1, '100'), ('2025-26', '1-A', 3, '32', 6, 1, '100'),"
            "('2025-26', '1-A', 3, '01', 2511, 0, '25'), ('2025-26', '1-A', 3, '02', 2511, 0, '25'),"
            "('2025-26', '1-A', 3, '28', 2511, 0, '25'), ('2025-26', '1-A', 3, '29', 2511, 0, '25'),"
            "('2025-26', '1-A', 3, '30', 2511, 0, '25'), ('2025-26', '1-A', 3, '32', 2511, 0, '25');"
            "INSERT INTO regTC (TCNo, StudentID, fld1, ext) VALUES ('001/2024-25', 1, 'CR', 0);"));
    }

    // A workbook of one sheet with the texts (row, column, text) and the numbers, read back.
    workbook::Sheet sheetOf(const QString& name, const std::vector<std::tuple<int, int, QString>>& texts,
                            const std::vector<std::tuple<int, int, double>>& numbers = {}) {
        // Each sheet gets its own file under the test's root, named after the sheet. The tests use
        // three different names, so no file is written twice.
        const QString path = folders_.root() + u'/' + name + QStringLiteral(".xlsx");
        {
            // The writer lives in this inner block, so it is destroyed before the Workbook below
            // opens the same path.
            workbook::WorkbookWriter writer(path);
            writer.addSheet(name);
            for (const auto& [row, column, text] : texts) writer.writeText(row, column, text);
            for (const auto& [row, column, number] : numbers) writer.writeNumber(row, column, number);
            writer.save();
        }
        // The workbook is kept in books_ until the fixture is destroyed, so the sheet returned
        // from it stays usable for the whole test.
        books_.push_back(std::make_unique<workbook::Workbook>(path));
        // Sheet 0 is the only sheet the writer added.
        return books_.back()->sheet(0);
    }

    // Adds the students of a source to class 2-A of next year, course by course, as the window
    // lists, adds and shows them.
    void addToNextYear(const classlists::SourceQuery& source) {
        // The caller's query is copied so its fields are left as they were. Course 3 is the
        // Science scheme seeded in Schemes, whose SCH is 3, and every seeded student has Core 3.
        classlists::SourceQuery q = source;
        q.course = 3;
        classlists::AddRequest add{QStringLiteral("2026-27"), QStringLiteral("2-A"), {}, 1, false, false};
        // The request starts with no students and takes the sid of every row the source lists for
        // course 3.
        for (const auto& row : classlists::SourceRows(db(), q)) add.sids << row.sid;
        // An empty source would let the add and the listing read nothing at all, and the test
        // would pass without checking anything. ASSERT_FALSE in a void helper ends only this
        // helper, and the failure is still recorded.
        ASSERT_FALSE(add.sids.isEmpty());
        classlists::AddToClass(db(), add);
        // Listing 2-A of 2026-27 for the same course must show exactly one line per student just
        // added.
        EXPECT_EQ(classlists::TargetLines(db(), {QStringLiteral("2026-27"), QStringLiteral("2-A"), 3, QString(), false}).size(),
                  add.sids.size());
    }

    std::vector<std::unique_ptr<workbook::Workbook>> books_;
};

// Each import runs inside its own watched call. The sheets are written beforehand, so building
// them is not checked.
TEST_F(RegisterLookupsTest, TheImportsFindEachRowsStudentThroughAnIndex) {
    // The admission import: a new student and one of the register again, by year, serial and register.
    std::vector<std::tuple<int, int, QString>> register_{{1, 1, QStringLiteral("H")}};
    // Rows 4 and 5 carry serials 2 and 3 (row minus 2). The serial appears in column 1, in the
    // name ("NEW 2", "NEW 3") and in column 27; column 2 holds 2025 and column 22 holds "S".
    for (int row : {4, 5}) {
        const QString serial = QString::number(row - 2);
        for (const auto& [column, text] : std::vector<std::pair<int, QString>>{
                 {1, serial}, {2, QStringLiteral("2025")}, {3, QStringLiteral("NEW %1").arg(serial)}, {22, QStringLiteral("S")}, {27, serial}})
            register_.emplace_back(row, column, text);
    }
    const workbook::Sheet admissions = sheetOf(QStringLiteral("Register"), register_);
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  const auto rows = admission_import::RecordRows(admissions, admission_import::kFirstDataRow);
                  // Both passes run inside the watched work. The second pass imports the same rows
                  // again, so its lookups of rows already in the register are checked as well, and
                  // every row must report stored in both passes.
                  for (int pass = 0; pass < 2; ++pass)
                      for (const auto& r : admission_import::ImportRows(db(), admissions, rows, 0)) EXPECT_TRUE(r.stored) << r.status.toStdString();
              }),
              "");

    // The photo import, by serial and by admission number.
    const QString camera = folders_.root() + QStringLiteral("/camera");
    // The camera folder holds two files named 1.jpg and 2.jpg.
    QDir().mkpath(camera);
    for (const char* name : {"1.jpg", "2.jpg"}) {
        QFile f(camera + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The contents begin with the two bytes every JPEG file starts with.
        f.write("\xFF\xD8 photo");
    }
    // The same two files are imported once matching by serial and once matching by admission
    // number, and each run is labelled in any failure.
    for (bool byAdmissionNumber : {false, true}) {
        SCOPED_TRACE(byAdmissionNumber ? "by admission number" : "by serial");
        EXPECT_EQ(WholeTableReads(db(), [&] {
                      // The importer is built inside the watched work, so any query its
                      // construction runs is checked too.
                      admission::PhotoImporter importer(app_, camera, {byAdmissionNumber, 0, 2025, true});
                      for (const QString& name : admission::PhotoImportFiles(camera)) importer.importFile(name);
                      // Both files must be copied in each mode, which means every lookup found a
                      // student.
                      EXPECT_EQ(importer.copied(), 2);
                  }),
                  "");
    }

    // The TC import: by certificate number, admission number and student.
    const workbook::Sheet certificates =
        sheetOf(QStringLiteral("Sheet1"),
                {{1, 1, QStringLiteral("H")}, {3, 2, QStringLiteral("0002/2025-26")}, {3, 10, QStringLiteral("002/2025-26")}},
                {{3, 1, 1}});
    // The sheet's row 3 gives admission number 0002/2025-26 (USHA, student 3) and certificate
    // 002/2025-26. regTC holds only 001/2024-25, so exactly one certificate is added.
    EXPECT_EQ(WholeTableReads(db(), [&] { EXPECT_EQ(records::ImportTCSheet(db(), certificates).added, 1); }), "");

    // The marks import: by admission number and combination.
    std::vector<std::tuple<int, int, QString>> marks;
    // Row 1 is a header across 14 columns, and the single data row is row 3.
    for (int c = 1; c <= 14; ++c) marks.emplace_back(1, c, QStringLiteral("H%1").arg(c));
    // Admission number 0001/2025-26 belongs to both student 2 (ext 0) and student 4 (ext 1). The
    // row's class 1-A, name RAVI, languages 0102 and combination 28293032 are student 2's.
    for (const auto& [column, text] : std::vector<std::pair<int, QString>>{
             {1, QStringLiteral("1-A")}, {2, QStringLiteral("0001/2025-26")}, {5, QStringLiteral("RAVI")},
             {6, QStringLiteral("0102")}, {7, QStringLiteral("28293032")}, {8, QStringLiteral("18")}})
        marks.emplace_back(3, column, text);
    const workbook::Sheet marksSheet = sheetOf(QStringLiteral("Marks"), marks, {{2, 8, 25}});
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  // Rows are read from row 3, for academic year kYear.
                  const auto outcome = marks_import::ImportMarks(db(), marksSheet, SheetKind::MarksList,
                                                                 admission_import::RecordRows(marksSheet, 3), kYear, 1);
                  // The only data row must be stored, and its status is printed if it is not.
                  EXPECT_TRUE(outcome.rows.at(0).stored) << outcome.rows.at(0).status.toStdString();
              }),
              "");
}

TEST_F(RegisterLookupsTest, TheAdmissionWindowsYearNumberAndSaveFindTheYearsStudentsThroughAnIndex) {
    std::unique_ptr<frmStudents> opened;
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  // Year 2025 with 0 yields 2 records: students 2 and 3 have ext 0. Student 4 (ext
                  // 1) and student 1 (admitted 2024) are not among them.
                  OpenStudentsOfYear(app_, 2025, 0, QStringLiteral("Name"));
                  EXPECT_EQ(app_.gRsStudent.recordCount(), 2);
                  // The window is made inside the watched work, so its opening queries are
                  // checked. The pointer lives outside the lambda so the window can still be used
                  // afterwards.
                  opened = std::make_unique<frmStudents>(app_);
                  // Year 2025's ext-0 students hold serials 1 and 2, so the next number proposed
                  // is 0003/2025-26.
                  EXPECT_EQ(admission::ProposeAdmissionNumber(db(), 2025, 0), QStringLiteral("0003/2025-26"));
              }),
              "");
    frmStudents& window = *opened;
    window.setProperty("Tag", QStringLiteral("2025"));
    // Edit is clicked outside the watched work, so the following check covers only the save.
    window.cmdEdit->click();
    EXPECT_EQ(WholeTableReads(db(), [&] { EXPECT_TRUE(window.SaveStudentRecord()); }), "");
}

TEST_F(RegisterLookupsTest, ThePickerClassListsAndExportFindAYearOrAClassThroughAnIndex) {
    // With gExt 0, year 2025 gives 2 picker rows below. This matches students 2 and 3, leaving out
    // student 4, who has ext 1.
    app_.gExt = 0;
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  admission::OpenPickerYearStudents(app_, 2025, 3);
                  EXPECT_EQ(admission::PickerRows(app_).size(), 2);
                  // Class 1-A of 2025-26 has KeyList rows for students 2 and 3, so the picker
                  // shows 2 rows.
                  admission::OpenPickerClassStudents(app_, kYear, QStringLiteral("1-A"), 3);
                  EXPECT_EQ(admission::PickerRows(app_).size(), 2);
              }),
              "");

    // Class-list Add of an admission year, and the promotion of a class.
    classlists::SourceQuery year;
    // The first source is the admission register's year 2025.
    year.kind = classlists::SourceKind::AdmissionRegister;
    year.admissionYear = 2025;
    EXPECT_EQ(WholeTableReads(db(), [&] { addToNextYear(year); }), "");
    // This removes the rows the first add put in 2026-27. The promotion then starts from an empty
    // 2-A, and the helper's count of target lines again equals the number of students just added.
    db().exec(QStringLiteral("DELETE FROM KeyList WHERE AcYear = '2026-27'"));
    classlists::SourceQuery promoted;
    // The second source is class 1-A of 2025-26 in the class lists, which holds students 2 and 3.
    promoted.kind = classlists::SourceKind::KeyList;
    promoted.keyListYear = kYear;
    promoted.keyListClass = QStringLiteral("1-A");
    EXPECT_EQ(WholeTableReads(db(), [&] { addToNextYear(promoted); }), "");

    // The export of an admission year and of a class.
    for (bool keyListView : {false, true}) {
        classlists::ExportChoice choice;
        choice.keyListView = keyListView;
        choice.admissionYear = QStringLiteral("2025");
        choice.academicYear = kYear;
        choice.classCode = QStringLiteral("1-A");
        choice.course = 3;
        // Every field is exported, so each column the query can select is part of the checked
        // plan.
        choice.fields.fill(true);
        EXPECT_EQ(WholeTableReads(db(), [&] {
                      // The statement is stepped to its last row, so every row is actually read
                      // and not just prepared.
                      db::Statement rows = classlists::ExportQuery(choice).prepare(db());
                      int count = 0;
                      while (rows.step()) ++count;
                      // In the register view, 2025's admissions are students 2, 3 and 4, across
                      // ext 0 and 1. In the class view, the rows are the two KeyList rows of 1-A
                      // in 2025-26.
                      EXPECT_EQ(count, keyListView ? 2 : 3);  // a year of both registers
                  }),
                  "");
    }
}

// Every other list of a year's admissions finds them through the index of admission dates.
TEST_F(RegisterLookupsTest, TheOtherListsOfAYearFindItsStudentsThroughAnIndex) {
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  // The register year counts both registers: students 2, 3 and 4, giving 3.
                  OpenAdmissionRegisterYear(app_, 2025);
                  EXPECT_EQ(app_.gRsStudent.recordCount(), 3);
                  // For year 2025 with 0, the pattern "R%" matches RAVI, so stepping must yield at
                  // least one row.
                  const admission::StudentQuery named = admission::NameSearchQuery(QStringLiteral("R%"), 2025, 0, QStringLiteral(" ORDER BY Name"));
                  db::Statement st = db().prepare(named.sql);
                  st.bindAll(named.values);
                  EXPECT_TRUE(st.step());
                  // The call returns 3, one for each of the three 2025 admissions.
                  EXPECT_EQ(admission::SetRegisterNumbersFromAdmission(db(), 2025, QStringLiteral("PU77")), 3);
                  // The count is not checked here; only the reads it makes are.
                  admission::CountAdmitted(db(), 2025, 3, QStringLiteral("IIA"));
                  EXPECT_EQ(PortalAdmittedCount(db(), 2025, 3), 3);
                  // The selection list is built for the academic year held in app_, so that year
                  // is set first.
                  app_.gAcademicYear = kYear;
                  admission::BuildSelectionList(app_);
              }),
              "");
    classlists::BrowserChoice browser;
    browser.course = 3;
    browser.comb = QString();
    browser.admissionYear = QStringLiteral("2025");
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  // The 2 rows match the 2025 admissions that have KeyList rows, students 2 and 3.
                  // Student 4 has none.
                  EXPECT_EQ(classlists::BrowserRows(db(), *classlists::KeyListQuery(browser)).size(), 2);
                  EXPECT_EQ(classlists::BrowserRows(db(), *classlists::SexFilterQuery(browser, true)).size(), 2);
                  // Only RAVI's name starts with R among these rows, so one row is found.
                  EXPECT_EQ(classlists::BrowserRows(db(), *classlists::NameSearchQuery(browser, QStringLiteral("R%"), false)).size(), 1);
              }),
              "");
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  // Year 2025 with 0 gives students 2 and 3.
                  EXPECT_EQ(records::YearStudents(db(), 2025, 3, 0).size(), 2);
                  QVector<records::FoundStudent> found;
                  // Searching the admission register of 2025, course 3, for the name USHA finds
                  // one student, student 3.
                  const records::SearchRequest byName{records::SearchMode::AdmissionReg, records::SearchField::Name,
                                                      QStringLiteral("USHA"), 2025, 3, QString(), QString()};
                  EXPECT_EQ(records::SearchStudents(db(), byName, found), records::SearchOutcome::Done);
                  EXPECT_EQ(found.size(), 1);
              }),
              "");
}

// A class found through its index lists the students its order leaves equal (no roll numbers
// yet) in register order, as reading the register student by student listed them.
TEST_F(RegisterLookupsTest, StudentsOfAClassThatItsOrderLeavesEqualComeInRegisterOrder) {
    // The three students share a name and an admission date, and all have roll number 0, so the
    // class's order cannot tell them apart. They are put into KeyList in the order 13, 11, 12 so
    // that insertion order and register order differ.
    db().execScript(QStringLiteral(
        "INSERT INTO Students (ID, sid, AdmitNo, AdmitDate, ext, Name, Core, Comb) VALUES "
        "(11, 11, '0011/2025-26', '2025-06-01', 0, 'KIRAN', 3, '28293032'), (12, 12, '0012/2025-26', '2025-06-01', 0, "
        "'KIRAN', 3, '28293032'), (13, 13, '0013/2025-26', '2025-06-01', 0, 'KIRAN', 3, '28293032');"
        "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES ('2025-26', 13, '1-B', 0, 'Admitted'),"
        "('2025-26', 11, '1-B', 0, 'Admitted'), ('2025-26', 12, '1-B', 0, 'Admitted');"));
    classlists::SourceQuery q;
    q.kind = classlists::SourceKind::KeyList;
    q.keyListYear = kYear;
    q.keyListClass = QStringLiteral("1-B");
    q.course = 3;
    QList<qint32> sids;
    for (const auto& row : classlists::SourceRows(db(), q)) sids << row.sid;
    // The class list must follow register order (11, 12, 13) and not the insertion order 13, 11,
    // 12.
    EXPECT_EQ(sids, (QList<qint32>{11, 12, 13}));
}

TEST_F(RegisterLookupsTest, TheStatisticsResultSheetAndAttendanceReportFindTheirYearOrClassThroughAnIndex) {
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  // Category statistics are filled for admission year "2025", and caste statistics
                  // for academic year kYear. Each must fill at least one row.
                  EXPECT_GT(admstat::FillAdmStatTable(app_, admstat::Form::Category, QStringLiteral("2025"), true), 0);
                  EXPECT_GT(admstat::FillAdmStatTable(app_, admstat::Form::Caste, kYear, true), 0);
              }),
              "");

    // Class 1-A and item 6 select the seeded marks rows whose Item is 6.
    const exams::MarksChoice choice{.course = 3, .courseName = QStringLiteral("Science"), .classCode = QStringLiteral("1-A"),
                                    .classes = {QStringLiteral("1-A")}, .combination = QStringLiteral("-"),
                                    .combinationPosition = 0, .item = 6, .itemText = QStringLiteral("Annual Examination"),
                                    .subject = {}, .subjects = {}, .english = true};
    exams::MarksBuildState built;
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  // The progress callback is ignored because only the reads are checked.
                  EXPECT_TRUE(exams::BuildResultSheet(app_, choice, exams::ResultSheetMode::Report, built, [](int, int) {}));
              }),
              "");

    attendance::ReportChoice report;
    report.year = kYear;
    report.course = 3;
    report.courseText = QStringLiteral("Science");
    report.classText = QStringLiteral("1-A");
    report.classChosen = true;
    report.classList = {QStringLiteral("1-A")};
    // Month 2511 is the Item of the seeded attendance rows.
    report.month = 2511;
    report.monthText = attendance::MonthItemText(2511);
    EXPECT_EQ(WholeTableReads(db(), [&] { attendance::BuildClassAttendance(db(), report, false); }), "");
    // The result table is counted outside the watched work. Its 2 rows are the two students of 1-A
    // that have attendance rows, students 2 and 3.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tmprp1")).toInt(), 2);
}

// A student's receipt book and a receipt's fee heads: the receipts of every year stay in their
// tables.
TEST_F(RegisterLookupsTest, AStudentsReceiptsAndAReceiptsHeadsAreFoundThroughAnIndex) {
    using namespace fees;
    ReceiptDraft draft;
    draft.studentId = 2;
    draft.number = QStringLiteral("0001");
    draft.date = QDateTime(QDate(2025, 7, 1), QTime(10, 0));
    draft.label = QStringLiteral("Mr. Ravi");
    draft.total = QStringLiteral("150");
    draft.academicYear = kYear;
    draft.feeCode = 1;
    draft.rows = {{QStringLiteral("1"), QStringLiteral("Admission Fee"), QStringLiteral("150"), QStringLiteral("1")}};
    // The receipt is saved before the watched work, so its inserts are not checked; only the
    // loading and deleting are.
    const std::optional<qint32> id = SaveReceipt(db(), draft);
    ASSERT_TRUE(id);
    EXPECT_EQ(WholeTableReads(db(), [&] {
                  const std::optional<StoredReceipt> receipt = LoadReceipt(db(), *id);
                  ASSERT_TRUE(receipt);
                  EXPECT_EQ(receipt->lines.size(), 1u);
                  // Student 2's whole book, with null dates and BookFilter::All, holds the one
                  // receipt just saved.
                  EXPECT_EQ(LoadBook(db(), 2, BookFilter::All, QDate(), QDate()).size(), 1u);
                  // Deleting the receipt is inside the watched work, so the statements that find
                  // its rows are checked too.
                  DeleteReceipt(db(), *id);
              }),
              "");
}

}  // namespace register_lookups_test
