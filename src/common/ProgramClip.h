#pragma once
// The small animations of the program folder (net.dat, fcweb.dat) played in a window while it
// waits on the network.

#include <QString>

class QLabel;
class QMovie;

enum class ClipRepeat {
    Endless,  // started again each time it ends
    AsMade,   // as often as the clip itself says
};

// Shows animation and plays <program folder>/<fileName> (letter case ignored) in it. The clip is
// made once per label and kept by it; a missing clip leaves the label empty. Returns the clip,
// or nullptr when there is none.
QMovie* PlayProgramClip(QLabel* animation, const QString& fileName, ClipRepeat repeat = ClipRepeat::Endless);

// Stops the clip in animation, if any, and hides the label.
void StopProgramClip(QLabel* animation);

// Stops the clip in animation, if any, and closes it; the label stays as it is, empty.
void CloseProgramClip(QLabel* animation);
