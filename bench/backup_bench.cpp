// The backup's photo step on a photo folder of 5,000 students: a distinct, photo-like JPEG of
// 413 x 531 pixels (about 70 KB) each, filed by admission year as the admission window files
// them, with PHOTO.zip already holding them all, as after an earlier backup. Measures the step
// beside 7-Zip adding the same folder to a copy of the same archive, stored ("7z a -tzip -mx0"),
// in the same run. Aim: the step within 2.5 times 7-Zip's time. The load average is printed
// before and after, since the figures mean little on a busy machine.
// Built by scripts/test, run by hand: build/bench/backup_bench

#include "BenchPhotos.h"
#include "BenchRun.h"

#include "common/AppState.h"
#include "maintenance/Backup.h"
#include "platform/archive/Archive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kPhotos = 5000;
constexpr QSize kPhotoSize(413, 531);  // 3.5 x 4.5 cm at 300 dpi

struct PhotoBackup {
    QTemporaryDir dir;
    AppState app;
    QString sevenZipCopy;
    double stepSeconds = 0;
    int stepRuns = 0;
    double sevenZipSeconds = 0;
    int sevenZipRuns = 0;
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

void BM_PhotoStep(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const int added = BackupPhotoFolder(g_backup->app);
        g_backup->stepSeconds += timer.nsecsElapsed() / 1e9;
        ++g_backup->stepRuns;
        if (added != kPhotos) state.SkipWithError("not every photo was added");
    }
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
        g_backup->sevenZipSeconds += timer.nsecsElapsed() / 1e9;
        ++g_backup->sevenZipRuns;
        if (!finished || sevenZip.exitStatus() != QProcess::NormalExit || sevenZip.exitCode() != 0)
            state.SkipWithError("7z failed (p7zip-full is installed by scripts/setup)");
    }
    // 7-Zip replaced the members rather than adding a second set beside them (it adds entries
    // of its own for the folders).
    int photos = 0;
    for (const QString& name : archive::memberNames(g_backup->sevenZipCopy)) photos += name.endsWith(u'/') ? 0 : 1;
    if (photos != kPhotos) state.SkipWithError("7z's archive does not hold each photo once");
}

BENCHMARK(BM_PhotoStep)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_SevenZipStored)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PhotoBackup backup;
    g_backup = &backup;
    const int result = benchdb::RunBenchmarks(argc, argv, [&] {
        std::printf("Generating %d photos and their archive...\n", kPhotos);
        makePhotoFolder(backup);
        std::printf("Aim: the photo step within 2.5 times \"7z a -tzip -mx0\" on a copy of the same archive.\n");
        std::printf("Load average before: %s\n", qPrintable(benchdb::LoadAverage()));
    });
    std::printf("Load average after: %s\n", qPrintable(benchdb::LoadAverage()));
    if (backup.stepRuns > 0 && backup.sevenZipRuns > 0) {
        const double step = backup.stepSeconds / backup.stepRuns;
        const double sevenZip = backup.sevenZipSeconds / backup.sevenZipRuns;
        std::printf("photo step %.2f s, 7z %.2f s: ratio %.2f (aim: below 2.5)\n", step, sevenZip, step / sevenZip);
    }
    return result;
}
