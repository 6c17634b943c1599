/*
 * Feeds one input through the animator. It loads the bytes, runs a separate image count over the
 * raw data, and only after a successful load plays from frame 0 and reads the per-frame accessors.
 * Loops are capped at 64 so huge frame counts stay bounded.
 */
#include "GIFFuzzOne.h"

#include "animation/GIFReader.h"
#include "animation/clsGIFanimator.h"

bool fuzzOneGIF(const QByteArray& data) {
    GIFSurface surface;
    clsGIFanimator animator;
    const bool ok = animator.LoadGIF(surface, data);
    QString error;
    animator.ImageCount(data, 12, &error);
    if (!ok) return false;

    surface.resize(animator.xWidth(), animator.yHeight());
    animator.setxLeft(1);
    animator.setyTop(-1);
    qint16 frame = 0;
    animator.DisplayFrame(frame, true);
    const int frames = int(animator.Frames().size());
    for (int step = 0; step < 2 * frames + 1 && step < 64; ++step) animator.DisplayFrame(frame, false);
    frame = -1;
    animator.DisplayFrame(frame, false);
    for (qint16 i = 0; i < frames && i < 64; ++i) {
        animator.TransparentColor(i);
        qint16 width = 0, height = 0;
        animator.Frame(i, width, height);
    }
    return true;
}
