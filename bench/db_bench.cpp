// Fills a generated college (5,000 students, 10,000 key-list rows) and reads it back, once through
// the database wrapper and once with the raw SQLCipher calls, under the same key, and prints how
// much the wrapper costs over the raw calls.

#include "platform/db/Database.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Both runs insert this many students, with sid and ID both running 1 to 5,000.
constexpr int kStudents = 5000;
// Twice the student count, so each student gets two key-list rows, one per academic year.
constexpr int kKeyRows = 10000;
// The same key goes to the wrapper's open and to sqlite3_key, so both files are encrypted alike.
const QByteArray kKey = "Fe3Cu7Kx9Qm4Zt";
// Both runs create these two tables in a new, empty file.
const char* kSchema =
    "CREATE TABLE Students (ID INTEGER PRIMARY KEY AUTOINCREMENT, sid INTEGER, AdmitNo TEXT COLLATE NOCASE, "
    "Name TEXT COLLATE NOCASE, DOB DATE, Comb TEXT COLLATE NOCASE, pPhone TEXT COLLATE NOCASE);"
    "CREATE TABLE KeyList (ID INTEGER PRIMARY KEY AUTOINCREMENT, AcYear TEXT COLLATE NOCASE, StudentID INTEGER, "
    "cClass TEXT COLLATE NOCASE, RollNo INTEGER, Status TEXT COLLATE NOCASE);";

// The apostrophe makes each name a text value with a quote in it, passed only through binding.
QString studentName(int i) { return QStringLiteral("STUDENT %1 O'NEIL").arg(i); }

// Returns a checksum of what was read so the work cannot be optimised away.
qint64 runWrapper(const QString& path) {
    // Creates the schema in the new file given by measure's temporary folder.
    auto cn = db::Database::open(path, kKey, true);
    cn->execScript(QString::fromLatin1(kSchema));
    {
        // This inner scope ends the transaction and both insert statements before the read-back
        // starts.
        db::Transaction tx(*cn);
        db::Statement ins = cn->prepare(QStringLiteral(
            "INSERT INTO Students (sid, AdmitNo, Name, DOB, Comb, pPhone) VALUES (?,?,?,?,?,?)"));
        for (int i = 1; i <= kStudents; ++i) {
            ins.reset();
            ins.bind(1, i).bind(2, QString::number(i)).bind(3, studentName(i))
                .bind(4, QStringLiteral("2000-01-01")).bind(5, QStringLiteral("13141516"))
                .bind(6, QStringLiteral("9845012345"));
            ins.run();
        }
        db::Statement key = cn->prepare(QStringLiteral(
            "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?,?,?,?,?)"));
        for (int i = 0; i < kKeyRows; ++i) {
            key.reset();
            // Rows 0–4999 are 2015-16 and rows 5000–9999 are 2016-17. StudentID i % 5000 + 1 gives
            // rows 0 and 5000 both to student 1. RollNo cycles 1–60.
            key.bind(1, i < kStudents ? QStringLiteral("2015-16") : QStringLiteral("2016-17"))
                .bind(2, i % kStudents + 1).bind(3, QStringLiteral("1-A")).bind(4, i % 60 + 1)
                .bind(5, QStringLiteral("Admitted"));
            key.run();
        }
        tx.commit();
    }
    qint64 sum = 0;
    // Each key row joins exactly one student, because sids are unique 1–5,000. The read therefore
    // returns 10,000 rows in key-list order.
    db::Statement sel = cn->prepare(QStringLiteral(
        "SELECT k.RollNo, s.Name, s.AdmitNo FROM KeyList k INNER JOIN Students s ON s.sid = k.StudentID "
        "ORDER BY k.ID"));
    while (sel.step()) {
        // The checksum adds roll number and the lengths of name and admission number. It reads the
        // name by column name and the others by index, so both lookups are costed.
        sum += sel.value(0).toLongLong() + sel.value(QStringLiteral("Name")).toString().size() +
               sel.value(2).toString().size();
    }
    return sum;
}

void bindText(sqlite3_stmt* st, int pos, const QString& text) {
    // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the text,
    // since the QString temporaries are gone once the statement ends.
    sqlite3_bind_text16(st, pos, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* st, int col) {
    const void* p = sqlite3_column_text16(st, col);
    // The byte count is read after the text call and halved to get UTF-16 units. For example, 22
    // bytes give an 11-character string.
    return QString::fromUtf16(static_cast<const char16_t*>(p), sqlite3_column_bytes16(st, col) / 2);
}

qint64 runRaw(const QString& path) {
    sqlite3* cn = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &cn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_key(cn, kKey.constData(), static_cast<int>(kKey.size()));
    sqlite3_exec(cn, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_exec(cn, kSchema, nullptr, nullptr, nullptr);
    // An explicit BEGIN/COMMIT matches the wrapper's single transaction, so both sides commit
    // once.
    sqlite3_exec(cn, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(cn, "INSERT INTO Students (sid, AdmitNo, Name, DOB, Comb, pPhone) VALUES (?,?,?,?,?,?)",
                       -1, &ins, nullptr);
    for (int i = 1; i <= kStudents; ++i) {
        sqlite3_reset(ins);
        sqlite3_bind_int64(ins, 1, i);
        bindText(ins, 2, QString::number(i));
        bindText(ins, 3, studentName(i));
        bindText(ins, 4, QStringLiteral("2000-01-01"));
        bindText(ins, 5, QStringLiteral("13141516"));
        bindText(ins, 6, QStringLiteral("9845012345"));
        sqlite3_step(ins);
    }
    // Each statement is finalised once its loop is done; all three are finalised before the
    // connection is closed.
    sqlite3_finalize(ins);
    sqlite3_stmt* key = nullptr;
    sqlite3_prepare_v2(cn, "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?,?,?,?,?)",
                       -1, &key, nullptr);
    for (int i = 0; i < kKeyRows; ++i) {
        sqlite3_reset(key);
        bindText(key, 1, i < kStudents ? QStringLiteral("2015-16") : QStringLiteral("2016-17"));
        sqlite3_bind_int64(key, 2, i % kStudents + 1);
        bindText(key, 3, QStringLiteral("1-A"));
        sqlite3_bind_int64(key, 4, i % 60 + 1);
        bindText(key, 5, QStringLiteral("Admitted"));
        sqlite3_step(key);
    }
    sqlite3_finalize(key);
    sqlite3_exec(cn, "COMMIT", nullptr, nullptr, nullptr);
    qint64 sum = 0;
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(cn,
                       "SELECT k.RollNo, s.Name, s.AdmitNo FROM KeyList k INNER JOIN Students s ON "
                       "s.sid = k.StudentID ORDER BY k.ID",
                       -1, &sel, nullptr);
    while (sqlite3_step(sel) == SQLITE_ROW) {
        sum += sqlite3_column_int64(sel, 0) + columnText(sel, 1).size() + columnText(sel, 2).size();
    }
    sqlite3_finalize(sel);
    sqlite3_close_v2(cn);
    return sum;
}

// Summed seconds across all iterations of each benchmark. main divides one by the other.
double g_wrapperSeconds = 0;
double g_rawSeconds = 0;

// Run is the workload, chosen at compile time. The temporary folder is made while timing is
// paused, and a new folder each pass means every run starts from an empty database.
template <qint64 (*Run)(const QString&)>
void measure(benchmark::State& state, double& total) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pua"));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Run(path));
        // This clock covers the Run call alone. The totals of five runs each make the ratio: for
        // example, 6.0 s of wrapper over 5.0 s raw prints 1.20.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

void BM_Wrapper(benchmark::State& state) { measure<runWrapper>(state, g_wrapperSeconds); }
void BM_Raw(benchmark::State& state) { measure<runRaw>(state, g_rawSeconds); }

// Both get a fixed five iterations, so the two totals sum the same number of runs.
BENCHMARK(BM_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Wrapper)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Printed only if both ran. With a filter that picks one, the other total stays 0 and nothing
    // is divided.
    if (g_rawSeconds > 0 && g_wrapperSeconds > 0)
        std::printf("wrapper / raw time ratio: %.2f (aim: below 1.30)\n", g_wrapperSeconds / g_rawSeconds);
    benchmark::Shutdown();
    return 0;
}
