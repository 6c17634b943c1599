#pragma once
// Photo-like JPEG pictures for the benchmarks that lay out or print student photos: a soft
// background, a head and shoulders and fine grain, drawn from a seed, so that no two are alike
// and each compresses as a real photo does.

#include <QByteArray>
#include <QSize>

QByteArray PhotoLikeJpeg(int seed, QSize size, int quality = 88);
