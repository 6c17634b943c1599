// The office's actions on a college in its first year and on the same college in its tenth
// (bench/YearsCollege: 2,000 admissions a year, class lists of every year, the current year's
// marks, attendance and certificates), run side by side, and each import also on an empty
// college: the admission import of 5,000 rows (new students, then the same rows again as
// updates), the photo import of 5,000 photos, the TC and marks imports, the admission window
// opening a year, the searches by name and by admission number, the save of a record, the
// admission-number proposal, the student picker, class-list Add and the promotion of a class,
// the key-list export, the admission statistics and their year lists, the result sheet and the
// attendance report of a class, and the first start that brings a ten-year college of the
// earlier version up to date. The table at the end gives each action's figures, their ratio and
// its aim: an action that selects by year, class, serial or admission number within 1.5 times
// of the first year's figure (an import into the ten-year register within 1.5 times of the same
// into an empty one); an action that must read every year or match inside a text under 500 ms
// on the ten-year college. Run offscreen unless QT_QPA_PLATFORM names another platform.
// Built by scripts/test, run by hand: build/bench/register_years_bench

#include "BenchDatabase.h"
#include "BenchRun.h"
#include "ImportSheets.h"
#include "MarksCollege.h"
#include "QuietPrompter.h"
#include "YearsCollege.h"

#include "admission/AdmissionNumber.h"
#include "admission/PhotoImport.h"
#include "admission/StudentPicker.h"
#include "admission/frmStudents.h"
#include "attendance/AttendanceReport.h"
#include "classlists/ClassLists.h"
#include "classlists/QueryExport.h"
#include "common/AppState.h"
#include "exams/ResultSheet.h"
#include "platform/db/Database.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "records/TCImport.h"
#include "reports/AdmissionStatistics.h"
#include "shell/DatabaseUpgrade.h"
#include "shell/YearMenus.h"
#include "spreadsheets/AdmissionImport.h"
#include "spreadsheets/MarksImport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kImportRows = 5000;
constexpr int kTCRows = benchdb::kFirstCertified - 1;
constexpr int kImportYear = benchdb::kCurrentAdmissionYear + 1;
const QString kNextAcademicYear = QStringLiteral("2026-27");
const QString kClass = QStringLiteral("1-A");
constexpr int kScience = 3;

// One college of the comparison: its file as made, the same after the admission import of the
// next year's 5,000 students, and a working copy open in the program's state.
struct College {
    QString key;  // "empty", "one_year", "ten_year"
    QString file;
    QString imported;
    AppState app;
};

struct Fixture {
    QTemporaryDir dir;
    std::vector<std::unique_ptr<College>> colleges;
    QString admissionSheet;
    QString tcSheet;
    QString marksSheet;
    QString photos;
    std::unique_ptr<workbook::Workbook> admissionBook;
    std::unique_ptr<workbook::Workbook> tcBook;
    std::unique_ptr<workbook::Workbook> marksBook;
    double firstStartMs = 0;
    double laterStartMs = 0;
};

Fixture* g_fixture = nullptr;

// ---- the colleges and the files the imports read ----------------------------------------------

void importAdmissionSheet(db::Database& db) {
    const workbook::Sheet sheet = g_fixture->admissionBook->sheet(0);
    const auto rows = admission_import::RecordRows(sheet, admission_import::kFirstDataRow);
    const auto results = admission_import::ImportRows(db, sheet, rows, 0);
    int stored = 0;
    for (const auto& r : results) stored += r.stored ? 1 : 0;
    if (stored != kImportRows) throw db::Error(QStringLiteral("the admission import stored %1 rows").arg(stored), 1);
}

void openCollege(College& c, const QString& data) {
    QDir().mkpath(data);
    c.app.gCn = benchdb::OpenUpgradedCopy(c.file, data + QStringLiteral("/pua"));
    c.app.gDataFolder = data;
    c.app.gPhotoFolder = data + QStringLiteral("/Photo");
    c.app.gAcademicYear = benchdb::kCurrentAcademicYear;
    c.app.gCollegeName = QStringLiteral("Government PU College");
    c.app.gCollegePlace = QStringLiteral("Tarikere");
    c.app.gCollegeCode = QStringLiteral("PU77");
    c.app.gUserRights = 1;
    c.app.gExt = 0;
}

void makeColleges(Fixture& f) {
    f.admissionSheet = f.dir.filePath(QStringLiteral("register.xlsx"));
    benchdb::WriteAdmissionSheet(f.admissionSheet, kImportYear, kImportRows);
    f.admissionBook = std::make_unique<workbook::Workbook>(f.admissionSheet);

    for (const auto& [key, years] : std::vector<std::pair<QString, int>>{{QStringLiteral("empty"), 0},
                                                                          {QStringLiteral("one_year"), 1},
                                                                          {QStringLiteral("ten_year"), 10}}) {
        auto c = std::make_unique<College>();
        c->key = key;
        c->file = f.dir.filePath(key + QStringLiteral(".college"));
        QElapsedTimer made;
        made.start();
        if (years == 0) benchdb::OpenTemplateCopy(c->file);
        else benchdb::MakeYearsCollege(c->file, years);
        c->imported = f.dir.filePath(key + QStringLiteral(".imported"));
        {
            auto db = benchdb::OpenUpgradedCopy(c->file, c->imported);
            importAdmissionSheet(*db);
        }
        openCollege(*c, f.dir.filePath(key));
        std::printf("%s college: %lld students, %lld class rows, made in %.1f s\n", qPrintable(key),
                    c->app.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toLongLong(),
                    c->app.db().scalar(QStringLiteral("SELECT COUNT(*) FROM KeyList")).toLongLong(), made.elapsed() / 1000.0);
        f.colleges.push_back(std::move(c));
    }

    // The certificates of current-year students who have none yet.
    f.tcSheet = f.dir.filePath(QStringLiteral("tc.xlsx"));
    benchdb::WriteTCSheet(f.tcSheet, kTCRows, benchdb::kCurrentAcademicYear, [](int k) {
        return admission::AdmissionNumberText(1 + k, benchdb::kCurrentAdmissionYear);
    });
    f.tcBook = std::make_unique<workbook::Workbook>(f.tcSheet);

    // The First Test marks of class 1-A as the marks-entry sheet lists them.
    f.marksSheet = f.dir.filePath(QStringLiteral("marks.xlsx"));
    {
        workbook::WorkbookWriter writer(f.marksSheet);
        writer.addSheet(QStringLiteral("Marks"));
        for (int c = 1; c <= 14; ++c) writer.writeText(1, c, QStringLiteral("Heading %1").arg(c));
        for (int c = 0; c < 7; ++c) writer.writeNumber(2, 8 + c, 25);
        db::Statement rows = f.colleges.back()->app.db().prepare(QStringLiteral(
            "SELECT s.AdmitNo, s.Name, s.Lang, s.Comb FROM KeyList k INNER JOIN Students s ON s.sid = k.StudentID "
            "WHERE k.AcYear = ? AND k.cClass = ? ORDER BY k.RollNo"));
        rows.bindAll({benchdb::kCurrentAcademicYear, kClass});
        for (int row = 3; rows.step(); ++row) {
            writer.writeText(row, 1, kClass);
            writer.writeText(row, 2, rows.text(0));
            writer.writeNumber(row, 4, row - 2);
            writer.writeText(row, 5, rows.text(1));
            writer.writeText(row, 6, rows.text(2));
            writer.writeText(row, 7, rows.text(3));
            for (int c = 0; c < 6; ++c) writer.writeNumber(row, 8 + c, 5 + (row + c) % 20);
        }
        writer.save();
    }
    f.marksBook = std::make_unique<workbook::Workbook>(f.marksSheet);

    // The photos of the imported year, named by serial; small, so that the look-ups are measured.
    f.photos = f.dir.filePath(QStringLiteral("camera"));
    QDir().mkpath(f.photos);
    QByteArray bytes(4096, '\x5A');
    bytes[0] = '\xFF';
    bytes[1] = '\xD8';
    for (int i = 1; i <= kImportRows; ++i) {
        QFile file(f.photos + QStringLiteral("/%1.jpg").arg(i, 4, 10, QChar(u'0')));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
}

College& college(const QString& key) {
    for (auto& c : g_fixture->colleges)
        if (c->key == key) return *c;
    throw std::logic_error("no such college");
}

// A fresh working copy of one of a college's files, for an action that changes the college.
std::unique_ptr<db::Database> freshCopy(const College& c, const QString& file) {
    return benchdb::OpenFreshCopy(file, g_fixture->dir.filePath(c.key + QStringLiteral(".work")));
}

// ---- the actions ------------------------------------------------------------------------------

using Action = void (*)(benchmark::State&, College&);

// The admission sheet imported into a fresh copy of the college's file (as made: 5,000 new
// students; or after the import: the same rows again).
void admissionImport(benchmark::State& state, const College& c, const QString& file) {
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshCopy(c, file);
        state.ResumeTiming();
        importAdmissionSheet(*db);
    }
}

void admissionImportNew(benchmark::State& state, College& c) { admissionImport(state, c, c.file); }
void admissionImportAgain(benchmark::State& state, College& c) { admissionImport(state, c, c.imported); }

void photoImport(benchmark::State& state, College& c, bool byAdmissionNumber) {
    AppState app;
    app.gCn = freshCopy(c, c.imported);
    app.gDataFolder = g_fixture->dir.filePath(c.key);
    app.gPhotoFolder = app.gDataFolder + QStringLiteral("/Photo");
    const QStringList files = admission::PhotoImportFiles(g_fixture->photos);
    int copied = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(app.gPhotoFolder).removeRecursively();
        state.ResumeTiming();
        admission::PhotoImporter importer(app, g_fixture->photos, {byAdmissionNumber, 0, kImportYear, true});
        for (const QString& name : files) importer.importFile(name);
        copied = importer.copied();
    }
    if (copied != kImportRows) state.SkipWithError("not every photo found its student");
}

void photoImportBySerial(benchmark::State& state, College& c) { photoImport(state, c, false); }
void photoImportByAdmissionNumber(benchmark::State& state, College& c) { photoImport(state, c, true); }

void tcImport(benchmark::State& state, College& c) {
    const workbook::Sheet sheet = g_fixture->tcBook->sheet(records::TCSheetIndex(*g_fixture->tcBook));
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshCopy(c, c.file);
        state.ResumeTiming();
        const records::TCImportOutcome outcome = records::ImportTCSheet(*db, sheet);
        if (outcome.added != kTCRows) {
            state.SkipWithError(("not every TC added: " + outcome.rows.front().result.toStdString()).c_str());
            break;
        }
    }
}

void marksImport(benchmark::State& state, College& c) {
    const workbook::Sheet sheet = g_fixture->marksBook->sheet(0);
    const auto rows = admission_import::RecordRows(sheet, 3);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshCopy(c, c.file);
        state.ResumeTiming();
        const auto outcome =
            marks_import::ImportMarks(*db, sheet, SheetKind::MarksList, rows, benchdb::kCurrentAcademicYear, 1);
        if (outcome.anyFailed || !outcome.rows.front().stored) {
            state.SkipWithError("the marks were not imported");
            break;
        }
    }
}

void openYear(benchmark::State& state, College& c) {
    for (auto _ : state) {
        OpenStudentsOfYear(c.app, benchdb::kCurrentAdmissionYear, 0, QStringLiteral("Name"));
        frmStudents window(c.app);
        benchmark::DoNotOptimize(window.students().count());
    }
}

// The admission window on the current year's register, browsing, its year in the tag ("0" for
// the whole register).
std::unique_ptr<frmStudents> browsingWindow(AppState& app, const QString& tag) {
    OpenStudentsOfYear(app, benchdb::kCurrentAdmissionYear, 0, QStringLiteral("Name"));
    auto window = std::make_unique<frmStudents>(app);
    window->setProperty("Tag", tag);
    return window;
}

void search(benchmark::State& state, College& c, const QString& tag, bool byName, const QString& text) {
    auto window = browsingWindow(c.app, tag);
    QLineEdit* box = byName ? window->txtEName : window->txtAdmitNo;
    for (auto _ : state) {
        box->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        benchmark::DoNotOptimize(window->students().count());
    }
    if (window->students().count() == 0) state.SkipWithError("the search found nobody");
}

void nameSearchInYear(benchmark::State& state, College& c) {
    search(state, c, QString::number(benchdb::kCurrentAdmissionYear), true, QStringLiteral("STUDENT 1%"));
}
void nameSearchAll(benchmark::State& state, College& c) { search(state, c, QStringLiteral("0"), true, QStringLiteral("STUDENT 1%")); }
void admissionNumberSearch(benchmark::State& state, College& c) {
    search(state, c, QString::number(benchdb::kCurrentAdmissionYear), false, QStringLiteral("0150/2025"));
}

void saveRecord(benchmark::State& state, College& c) {
    auto window = browsingWindow(c.app, QString::number(benchdb::kCurrentAdmissionYear));
    window->cmdEdit->click();
    for (auto _ : state) {
        if (!window->SaveStudentRecord()) {
            state.SkipWithError("the save refused the student");
            break;
        }
    }
}

void numberProposal(benchmark::State& state, College& c) {
    for (auto _ : state) {
        if (admission::ProposeAdmissionNumber(c.app.db(), benchdb::kCurrentAdmissionYear, 0).isEmpty()) {
            state.SkipWithError("no number proposed");
            break;
        }
    }
}

void pickerYearStudents(benchmark::State& state, College& c) {
    for (auto _ : state) {
        admission::OpenPickerYearStudents(c.app, benchdb::kCurrentAdmissionYear, kScience);
        benchmark::DoNotOptimize(admission::PickerRows(c.app).size());
    }
}

void pickerClassStudents(benchmark::State& state, College& c) {
    for (auto _ : state) {
        admission::OpenPickerClassStudents(c.app, benchdb::kCurrentAcademicYear, kClass, kScience);
        benchmark::DoNotOptimize(admission::PickerRows(c.app).size());
    }
}

// The picker's lists that read every year: the admission years when it opens, the academic
// years of a course.
void pickerYearLists(benchmark::State& state, College& c) {
    for (auto _ : state) {
        admission::OpenPickerAdmissionYears(c.app);
        benchmark::DoNotOptimize(c.app.gRs.recordCount());
        admission::OpenPickerCourseYears(c.app, kScience);
        benchmark::DoNotOptimize(c.app.gRs.recordCount());
    }
}

// Adds students of a source to a class of a year, course by course, and lists the class as the
// window's target list shows it.
void addToClass(db::Database& db, const classlists::SourceQuery& source, const QString& year, const QString& cls) {
    for (int course = 1; course <= 3; ++course) {
        classlists::SourceQuery q = source;
        q.course = course;
        const auto rows = classlists::SourceRows(db, q);
        classlists::AddRequest add;
        add.currentYear = year;
        add.classCode = cls;
        for (const auto& r : rows) add.sids << r.sid;
        add.firstRoll = 1;
        classlists::AddToClass(db, add);
        benchmark::DoNotOptimize(classlists::TargetLines(db, {year, cls, course, QString(), false}));
    }
}

void classListAdd(benchmark::State& state, College& c) {
    db::Database& db = c.app.db();
    classlists::SourceQuery source;
    source.kind = classlists::SourceKind::AdmissionRegister;
    source.admissionYear = benchdb::kCurrentAdmissionYear;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("DELETE FROM KeyList WHERE AcYear = ? AND cClass = ?"), {benchdb::kCurrentAcademicYear, kClass});
        state.ResumeTiming();
        addToClass(db, source, benchdb::kCurrentAcademicYear, kClass);
    }
    // The class as the college had it, for the actions after this one.
    db.exec(QStringLiteral("DELETE FROM KeyList WHERE AcYear = ? AND cClass = ?"), {benchdb::kCurrentAcademicYear, kClass});
    auto made = db::Database::open(c.file, TARNEVA_BENCH_DB_KEY);
    db::Statement rows = made->prepare(QStringLiteral("SELECT StudentID, RollNo FROM KeyList WHERE AcYear = ? AND cClass = ?"));
    rows.bindAll({benchdb::kCurrentAcademicYear, kClass});
    while (rows.step())
        db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?, ?, ?, ?, 'Admitted')"),
                {benchdb::kCurrentAcademicYear, rows.value(0), kClass, rows.value(1)});
}

void promotion(benchmark::State& state, College& c) {
    db::Database& db = c.app.db();
    classlists::SourceQuery source;
    source.kind = classlists::SourceKind::KeyList;
    source.keyListYear = benchdb::kCurrentAcademicYear;
    source.keyListClass = kClass;
    for (auto _ : state) {
        state.PauseTiming();
        db.exec(QStringLiteral("DELETE FROM KeyList WHERE AcYear = ?"), {kNextAcademicYear});
        state.ResumeTiming();
        addToClass(db, source, kNextAcademicYear, QStringLiteral("2-A"));
    }
    db.exec(QStringLiteral("DELETE FROM KeyList WHERE AcYear = ?"), {kNextAcademicYear});
}

void exportQuery(benchmark::State& state, College& c, bool keyListView) {
    classlists::ExportChoice choice;
    choice.keyListView = keyListView;
    choice.admissionYear = QString::number(benchdb::kCurrentAdmissionYear);
    choice.academicYear = benchdb::kCurrentAcademicYear;
    choice.classCode = kClass;
    choice.course = kScience;
    choice.fields.fill(true);
    choice.order = 0;
    const classlists::BoundQuery query = classlists::ExportQuery(choice);
    const QString path = g_fixture->dir.filePath(c.key + QStringLiteral("-export.xlsx"));
    for (auto _ : state) {
        db::Statement rows = query.prepare(c.app.db());
        classlists::ExportToExcel(rows, path, QStringLiteral("Export"), QString());
    }
}

void exportAdmissionYear(benchmark::State& state, College& c) { exportQuery(state, c, false); }
void exportClass(benchmark::State& state, College& c) { exportQuery(state, c, true); }

void admissionStatisticsRegister(benchmark::State& state, College& c) {
    for (auto _ : state)
        benchmark::DoNotOptimize(admstat::FillAdmStatTable(c.app, admstat::Form::Category,
                                                           QString::number(benchdb::kCurrentAdmissionYear), true));
}

void admissionStatisticsKeyList(benchmark::State& state, College& c) {
    for (auto _ : state)
        benchmark::DoNotOptimize(admstat::FillAdmStatTable(c.app, admstat::Form::Caste, benchdb::kCurrentAcademicYear, true));
}

// The year lists the main window fills for the register and the statistics menus.
void admissionYearLists(benchmark::State& state, College& c) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(AdmissionYears(c.app.db(), std::nullopt));
        benchmark::DoNotOptimize(AdmissionYears(c.app.db(), 0));
        benchmark::DoNotOptimize(AdmissionYears(c.app.db(), 1));
    }
}

void photoImportYearList(benchmark::State& state, College& c) {
    for (auto _ : state) benchmark::DoNotOptimize(admission::PhotoImportYears(c.app));
}

void resultSheet(benchmark::State& state, College& c) {
    const exams::MarksChoice choice = benchdb::AnnualExamChoice(kClass, benchdb::kFirstYearClasses);
    exams::MarksBuildState built;
    for (auto _ : state) {
        if (!exams::BuildResultSheet(c.app, choice, exams::ResultSheetMode::Report, built, [](int, int) {})) {
            state.SkipWithError("nothing built");
            break;
        }
    }
}

void attendanceReport(benchmark::State& state, College& c) {
    attendance::ReportChoice choice;
    choice.year = benchdb::kCurrentAcademicYear;
    choice.course = kScience;
    choice.courseText = QStringLiteral("Science");
    choice.classText = kClass;
    choice.classChosen = true;
    choice.classList = benchdb::kFirstYearClasses;
    choice.month = 2511;
    choice.monthText = attendance::MonthItemText(2511);
    choice.collegeName = c.app.gCollegeName;
    choice.collegePlace = c.app.gCollegePlace;
    for (auto _ : state) attendance::BuildClassAttendance(c.app.db(), choice, false);
}

// ---- what is compared, and the table ----------------------------------------------------------

// WithinFirstYear: the action selects by year, class, serial or admission number. UnderHalfSecond:
// its query must read every year or match inside a text. YearOfClassRows: it counts every class
// row of the academic year, twice as many in a college's later years (both years of study) as
// in its first, so its figures are given without an aim of their own.
enum class Aim { WithinFirstYear, UnderHalfSecond, YearOfClassRows };

struct ActionSpec {
    const char* name;
    const char* title;
    Action run;
    Aim aim;
    bool onEmpty;    // an import, also run on the empty college
    int iterations;  // 0: as many as the library chooses
};

const ActionSpec kActions[] = {
    {"admission_import_new", "Admission import, 5,000 new rows", admissionImportNew, Aim::WithinFirstYear, true, 2},
    {"admission_import_again", "Admission import, the 5,000 rows again", admissionImportAgain, Aim::WithinFirstYear, true, 2},
    {"photo_import_serial", "Photo import of 5,000 by serial", photoImportBySerial, Aim::WithinFirstYear, false, 2},
    {"photo_import_admission", "Photo import of 5,000 by admission number", photoImportByAdmissionNumber,
     Aim::WithinFirstYear, false, 2},
    {"tc_import", "TC import of 1,000", tcImport, Aim::WithinFirstYear, false, 3},
    {"marks_import", "Marks import of a class", marksImport, Aim::WithinFirstYear, false, 3},
    {"open_year", "Admission window opening a year", openYear, Aim::WithinFirstYear, false, 0},
    {"save_record", "Saving a record", saveRecord, Aim::WithinFirstYear, false, 0},
    {"number_proposal", "Admission number proposal", numberProposal, Aim::WithinFirstYear, false, 0},
    {"picker_year", "Student picker, a year's course", pickerYearStudents, Aim::WithinFirstYear, false, 0},
    {"picker_class", "Student picker, a class", pickerClassStudents, Aim::WithinFirstYear, false, 0},
    {"class_list_add", "Class-list Add of a year's students", classListAdd, Aim::WithinFirstYear, false, 0},
    {"promotion", "Promotion of a class", promotion, Aim::WithinFirstYear, false, 0},
    {"export_year", "Key-list export, an admission year", exportAdmissionYear, Aim::WithinFirstYear, false, 0},
    {"export_class", "Key-list export, a class", exportClass, Aim::WithinFirstYear, false, 0},
    {"admstat_register", "Admission statistics, a register year", admissionStatisticsRegister, Aim::WithinFirstYear,
     false, 0},
    {"admstat_keylist", "Admission statistics, a key-list year", admissionStatisticsKeyList, Aim::YearOfClassRows, false, 0},
    {"result_sheet", "Result sheet of a class", resultSheet, Aim::WithinFirstYear, false, 0},
    {"attendance_report", "Attendance report of a class", attendanceReport, Aim::WithinFirstYear, false, 0},
    {"name_search_year", "Finding by name in a year", nameSearchInYear, Aim::UnderHalfSecond, false, 0},
    {"name_search_all", "Finding by name in \"All\"", nameSearchAll, Aim::UnderHalfSecond, false, 0},
    {"admission_number_search", "Finding by admission number", admissionNumberSearch, Aim::UnderHalfSecond, false, 0},
    {"picker_year_lists", "Student picker's year lists", pickerYearLists, Aim::UnderHalfSecond, false, 0},
    {"admission_year_lists", "Admission statistics' year lists", admissionYearLists, Aim::UnderHalfSecond, false, 0},
    {"photo_year_list", "Photo import's year list", photoImportYearList, Aim::UnderHalfSecond, false, 0},
};

// Collects every run's time in milliseconds by name, and prints as the console does.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                millis[run.run_name.function_name] = run.GetAdjustedRealTime() *
                                               benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                               benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    std::map<std::string, double> millis;
};

void registerActions() {
    for (const ActionSpec& a : kActions) {
        for (const char* key : {"empty", "one_year", "ten_year"}) {
            if (!a.onEmpty && QLatin1String(key) == u"empty") continue;
            auto* b = benchmark::RegisterBenchmark((std::string(a.name) + "/" + key).c_str(),
                                                   [run = a.run, key](benchmark::State& state) {
                                                       run(state, college(QString::fromLatin1(key)));
                                                   });
            b->Unit(benchmark::kMillisecond)->UseRealTime();
            if (a.iterations > 0) b->Iterations(a.iterations);
        }
    }
}

void printTable(const CollectingReporter& r, const QString& loadBefore) {
    const auto figure = [&](const char* name, const char* key) -> double {
        const auto it = r.millis.find(std::string(name) + "/" + key);
        return it == r.millis.end() ? -1 : it->second;
    };
    std::printf("\n%-44s %10s %10s %10s %7s  %s\n", "action", "empty ms", "1 year ms", "10 years ms", "ratio", "aim");
    for (const ActionSpec& a : kActions) {
        const double one = figure(a.name, "one_year");
        const double ten = figure(a.name, "ten_year");
        const double empty = a.onEmpty ? figure(a.name, "empty") : -1;
        const double base = a.onEmpty ? empty : one;
        const double ratio = base > 0 && ten >= 0 ? ten / base : -1;
        if (ten < 0) {
            std::printf("%-44s (not run)\n", a.title);
            continue;
        }
        QString aim;
        bool met = false;
        if (a.aim == Aim::WithinFirstYear) {
            aim = a.onEmpty ? QStringLiteral("10 years within 1.5x of empty") : QStringLiteral("10 years within 1.5x of 1 year");
            met = ratio >= 0 && ratio <= 1.5;
        } else if (a.aim == Aim::UnderHalfSecond) {
            aim = QStringLiteral("10 years under 500 ms");
            met = ten >= 0 && ten < 500;
        } else {
            // The figure per class row of the year: 1,800 rows in the first year, 3,600 later.
            const double perRow = ten / (2 * benchdb::kRegularPerYear), firstPerRow = one / benchdb::kRegularPerYear;
            aim = QStringLiteral("per class row of the year (2x the rows) within 1.5x");
            met = one > 0 && ten >= 0 && perRow <= 1.5 * firstPerRow;
        }
        std::printf("%-44s %10s %10.1f %10.1f %7.2f  %s: %s\n", a.title,
                    a.onEmpty ? qPrintable(QString::number(empty, 'f', 1)) : "-", one, ten, ratio, qPrintable(aim),
                    met ? "met" : "NOT MET");
    }
    std::printf("%-44s %10s %10s %10.1f %7s  %s\n", "First start of a 10-year college of before", "-", "-",
                g_fixture->firstStartMs, "-", "the upgrade that makes the indexes");
    std::printf("%-44s %10s %10s %10.1f %7s  %s\n", "A later start of the same", "-", "-", g_fixture->laterStartMs, "-",
                "the upgrade with the indexes there");
    std::printf("Load average before: %s, after: %s\n", qPrintable(loadBefore), qPrintable(benchdb::LoadAverage()));
}

// The ten-year college as the version before the lookup indexes left it, brought up to date by
// the upgrade of a first start, and started again.
void timeFirstStart(Fixture& f) {
    const QString path = f.dir.filePath(QStringLiteral("before.college"));
    benchdb::ReplaceWithCopy(college(QStringLiteral("ten_year")).file, path);
    {
        auto db = db::Database::open(path, TARNEVA_BENCH_DB_KEY);
        for (const QString& index : LookupIndexNames()) db->exec(QStringLiteral("DROP INDEX IF EXISTS ") + index);
    }
    for (double* figure : {&f.firstStartMs, &f.laterStartMs}) {
        auto db = db::Database::open(path, TARNEVA_BENCH_DB_KEY);
        db->useWriteAheadLog();
        QElapsedTimer t;
        t.start();
        UpgradeDatabase(*db);
        *figure = t.nsecsElapsed() / 1e6;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARNEVA_PROGRAM_DIR", TARNEVA_BENCH_PROGRAM_DIR);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString loadBefore = benchdb::LoadAverage();
    benchdb::QuietPrompter prompts;
    benchdb::PrompterInForce inForce(prompts);
    Fixture fixture;
    g_fixture = &fixture;
    std::printf("Generating the colleges (load average %s)...\n", qPrintable(loadBefore));
    makeColleges(fixture);
    timeFirstStart(fixture);
    registerActions();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter, loadBefore);
    benchmark::Shutdown();
    g_fixture = nullptr;
    return 0;
}
