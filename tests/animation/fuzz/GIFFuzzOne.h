#pragma once
// One run of the GIF reader over arbitrary bytes: load, then draw every frame (a few rounds) with
// the accessors read on the way. Shared by the fuzz target and the replay of its corpus.

#include <QByteArray>

// Returns whether the bytes loaded.
bool fuzzOneGIF(const QByteArray& data);
