#pragma once
// The rest of a benchmark program's main once its application and college exist: the benchmark
// flags read, setUp run (the college generated, the aims printed), the benchmarks run.

#include <QString>

#include <functional>

namespace benchdb {

int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp);

// The machine's load averages over 1, 5 and 15 minutes, as a figure's note gives them.
QString LoadAverage();

}  // namespace benchdb
