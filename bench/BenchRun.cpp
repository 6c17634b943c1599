#include "BenchRun.h"

#include <benchmark/benchmark.h>

namespace benchdb {

int RunBenchmarks(int argc, char** argv, const std::function<void()>& setUp) {
    benchmark::Initialize(&argc, argv);
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchdb
