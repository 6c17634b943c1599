#pragma once
// The small animations of the program folder (net.dat, fcweb.dat) played in a window while it
// waits on the network.

#include <QString>

class QLabel;
class QMovie;

// Shows animation and plays <program folder>/<fileName> (letter case ignored) in it without
// end. The clip is made once per label and kept by it; a missing clip leaves the label empty.
// Returns the clip, or nullptr when there is none.
QMovie* PlayProgramClip(QLabel* animation, const QString& fileName);

// Stops the clip in animation, if any, and hides the label.
void StopProgramClip(QLabel* animation);
