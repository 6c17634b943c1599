// The backup's photo step on a photo folder of 5,000 students: a distinct, photo-like JPEG of
// 413 x 531 pixels (about 70 KB) each, filed by admission year as the admission window files
// them, with PHOTO.zip already holding them all, as after an earlier backup.
//
// BM_PhotoStep runs the step as the program does it (the archive read where it is, the new one
// written beside it under the program's own name and renamed over it) and, alternately in the same
// run, the step as it was before (libzip writing the archive in place through its own temporary
// file, kept below as the baseline), on the same archive. Aim: the step within 1.2 times the
// baseline. BM_SevenZipStored has 7-Zip add the same folder to a copy of the same archive, stored
// ("7z a -tzip -mx0"); aim: the step within 2.5 times 7-Zip's time. The load average is printed
// before and after, since the figures mean little on a busy machine.
// Built by scripts/test, run by hand: build/bench/backup_bench

#include "BenchPhotos.h"
#include "BenchRun.h"

#include "common/AppState.h"
#include "common/FileHelpers.h"
#include "maintenance/Backup.h"
#include "platform/archive/Archive.h"
#include "platform/runtime/OwnerOnly.h"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

// The photo step as it was before: the archive opened for writing where it is; libzip writes the
// new archive into "PHOTO.zip.XXXXXX" beside it and renames that over it.
namespace baseline {

[[noreturn]] void fail(const char* what, zip_t* za = nullptr) {
    throw std::runtime_error(std::string(what) + (za ? std::string(": ") + zip_strerror(za) : std::string()));
}

int addFolder(const QString& archivePath, const QString& folder) {
    const QDir dir(folder);
    QString top = QFileInfo(dir.absolutePath()).fileName();
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE, &code);
    if (!za) fail("the archive cannot be opened");
    int added = 0;
    QDirIterator it(dir.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QString archiveAbsolute = QFileInfo(archivePath).absoluteFilePath();
    while (it.hasNext()) {
        const QString file = it.next();
        if (QFileInfo(file).absoluteFilePath() == archiveAbsolute) continue;
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_file_create(QFile::encodeName(file).constData(), 0, -1, &error);
        zip_error_fini(&error);
        if (!source) fail("a photo cannot be read");
        const QString name = top + u'/' + dir.relativeFilePath(file);
        const zip_int64_t index = zip_file_add(za, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) fail("a photo cannot be added", za);
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) fail("store", za);
        ++added;
    }
    if (added == 0) {
        zip_discard(za);
        return 0;
    }
    if (zip_close(za) != 0) fail("the archive cannot be written", za);
    paths::MakeOwnerOnly(archivePath);
    return added;
}

}  // namespace baseline

constexpr int kPhotos = 5000;
constexpr QSize kPhotoSize(413, 531);  // 3.5 x 4.5 cm at 300 dpi

struct Totals {
    double seconds = 0;
    int runs = 0;
    double mean() const { return runs > 0 ? seconds / runs : 0; }
};

struct PhotoBackup {
    QTemporaryDir dir;
    AppState app;
    QString sevenZipCopy;
    Totals step;
    Totals baselineStep;
    Totals sevenZip;
};

PhotoBackup* g_backup = nullptr;

void makePhotoFolder(PhotoBackup& b) {
    const QString data = b.dir.path();
    b.app.gDataFolder = data;
    b.app.gPhotoFolder = data + QStringLiteral("/Photo");
    b.app.gBackupFolder = data + QStringLiteral("/Backup");
    for (int year = 2008; year < 2013; ++year) QDir().mkpath(b.app.gPhotoFolder + u'/' + QString::number(year));
    QDir().mkpath(b.app.gBackupFolder);
    QDir().mkpath(data + QStringLiteral("/7z"));
    b.sevenZipCopy = data + QStringLiteral("/7z/PHOTO.zip");
    const qint64 bytes = WritePhotoLikeJpegs(kPhotos, kPhotoSize, 88, [&b](int i) {
        return b.app.gPhotoFolder + QStringLiteral("/%1/%2.JPG").arg(2008 + i % 5).arg(i);
    });
    std::printf("Photos: %d, %.1f KB on average.\n", kPhotos, bytes / 1024.0 / kPhotos);
    // The earlier backup.
    BackupPhotoFolder(b.app);
}

// Times one photo step and adds it to its totals; false when it did not add every photo.
bool timeStep(const std::function<int()>& step, Totals& totals) {
    QElapsedTimer timer;
    timer.start();
    const int added = step();
    totals.seconds += timer.nsecsElapsed() / 1e9;
    ++totals.runs;
    return added == kPhotos;
}

void BM_PhotoStep(benchmark::State& state) {
    PhotoBackup& b = *g_backup;
    const QString archive = b.app.gBackupFolder + QStringLiteral("/PHOTO.zip");
    const auto current = [&b] { return BackupPhotoFolder(b.app); };
    const auto before = [&b, &archive] { return baseline::addFolder(archive, PhotoFolderInUse(b.app.gPhotoFolder, b.app.gDataFolder)); };
    bool currentFirst = true;
    for (auto _ : state) {
        // Each goes first in every other round, so that neither always finds the other's writes
        // still going to the disk.
        const double stepBefore = b.step.seconds;
        bool whole = true;
        if (currentFirst) {
            whole = timeStep(current, b.step) && timeStep(before, b.baselineStep);
        } else {
            whole = timeStep(before, b.baselineStep) && timeStep(current, b.step);
        }
        currentFirst = !currentFirst;
        state.SetIterationTime(b.step.seconds - stepBefore);
        if (!whole) state.SkipWithError("not every photo was added");
    }
    state.counters["baseline_s"] = b.baselineStep.mean();
    state.counters["ratio"] = b.baselineStep.mean() > 0 ? b.step.mean() / b.baselineStep.mean() : 0;
}

void BM_SevenZipStored(benchmark::State& state) {
    const QString archive = g_backup->app.gBackupFolder + QStringLiteral("/PHOTO.zip");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(g_backup->sevenZipCopy);
        if (!QFile::copy(archive, g_backup->sevenZipCopy)) state.SkipWithError("the archive could not be copied");
        QProcess sevenZip;
        sevenZip.setStandardOutputFile(QProcess::nullDevice());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        sevenZip.start(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mx0"),
                                              g_backup->sevenZipCopy, g_backup->app.gPhotoFolder});
        const bool finished = sevenZip.waitForFinished(-1);
        g_backup->sevenZip.seconds += timer.nsecsElapsed() / 1e9;
        ++g_backup->sevenZip.runs;
        if (!finished || sevenZip.exitStatus() != QProcess::NormalExit || sevenZip.exitCode() != 0)
            state.SkipWithError("7z failed (p7zip-full is installed by scripts/setup)");
    }
    // 7-Zip replaced the members rather than adding a second set beside them (it adds entries
    // of its own for the folders).
    int photos = 0;
    for (const QString& name : archive::memberNames(g_backup->sevenZipCopy)) photos += name.endsWith(u'/') ? 0 : 1;
    if (photos != kPhotos) state.SkipWithError("7z's archive does not hold each photo once");
}

BENCHMARK(BM_PhotoStep)->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();
BENCHMARK(BM_SevenZipStored)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PhotoBackup backup;
    g_backup = &backup;
    const int result = benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating %d photos and their archive...\n", kPhotos);
        makePhotoFolder(backup);
        std::printf("Aims: the photo step within 1.2 times the step as it was before, and within 2.5 times "
                    "\"7z a -tzip -mx0\" on a copy of the same archive.\n");
        std::printf("Load average before: %s\n", qPrintable(benchdb::LoadAverage()));
    });
    std::printf("Load average after: %s\n", qPrintable(benchdb::LoadAverage()));
    const double step = backup.step.mean();
    if (backup.step.runs > 0 && backup.baselineStep.runs > 0)
        std::printf("photo step %.2f s, as before %.2f s: ratio %.2f (aim: at most 1.2)\n", step,
                    backup.baselineStep.mean(), step / backup.baselineStep.mean());
    if (backup.step.runs > 0 && backup.sevenZip.runs > 0)
        std::printf("photo step %.2f s, 7z %.2f s: ratio %.2f (aim: below 2.5)\n", step, backup.sevenZip.mean(),
                    step / backup.sevenZip.mean());
    return result;
}
