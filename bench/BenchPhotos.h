#pragma once
// Photo-like JPEG pictures for the benchmarks that lay out or print student photos: a soft
// background, a head and shoulders and fine grain, drawn from a seed, so that no two are alike
// and each compresses as a real photo does.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

QByteArray PhotoLikeJpeg(int seed, QSize size, int quality = 88);

// Writes the photos of the students 1 to count, each to pathOf(student), on several threads:
// encoding thousands of pictures is the slow part of a benchmark's set-up. Returns the bytes
// written.
qint64 WritePhotoLikeJpegs(int count, QSize size, int quality, const std::function<QString(int student)>& pathOf);
