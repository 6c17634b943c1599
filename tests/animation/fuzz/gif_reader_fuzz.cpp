// libFuzzer target for the GIF reader: every input is loaded and played.
//   build with clang:  cmake -S . -B build-gif-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
//                      cmake --build build-gif-fuzz --target gif_reader_fuzz
//   run:               build-gif-fuzz/tests/gif_reader_fuzz -max_total_time=300 NEW_CORPUS tests/animation/fuzz/corpus
#include "GIFFuzzOne.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A smaller allocation limit keeps every input well inside the fuzzer's memory limit.
    QImageReader::setAllocationLimit(4);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzOneGIF(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
