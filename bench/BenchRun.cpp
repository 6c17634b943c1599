/*
 * Runs the benchmark library's phases in order around a caller's set-up, and reads the system load
 * for reports.
 */
#include "BenchRun.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace benchdb {

int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp) {
    benchmark::Initialize(&argc, argv);
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

QString LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    // Returns "unknown" when /proc/loadavg cannot be opened, and otherwise its first three
    // space-separated fields.
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

}  // namespace benchdb
