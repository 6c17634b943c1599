#pragma once
// The progress of a download in a window, alike in the software update and the set-up wizard:
// the progress line ("40% Done @ 12 Kb/s"), the bar and the network clip, and the one download
// loop that keeps them up to date while the file arrives.

#include "platform/net/Download.h"

#include <QElapsedTimer>
#include <QString>


class QLabel;
class QProgressBar;
class QWidget;

class DownloadMeter {
public:
    // How the speed shown at each tick is reckoned from the kilobytes since the previous tick.
    enum class SpeedRule {
        Halved,     // divided by two, whatever time has passed
        PerSecond,  // divided by the seconds since the previous tick
    };

    // Makes the line lblProg, the bar ProgressBar1 (0 to 100, hidden) and the clip's label
    // Animation1 (hidden) on parent; the window places them.
    DownloadMeter(QWidget* parent, SpeedRule rule);

    QLabel* line() const { return line_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* animation() const { return animation_; }

    // Before a download: the bar shown at 0, the line "0% Done @ 0 Kb/s", the counts emptied.
    void start();
    // A timer tick during the download: the bar's value and the speed since the previous tick.
    void tick();
    // The bar at percent (kept within 0 to 100).
    void showPercent(int percent);

    // Downloads url into localPath; the bar follows the share received when the size is known
    // and the kilobytes received (to 2 decimals) feed the next tick.
    net::Result download(const QString& url, const QString& localPath, const net::Options& options,
                         const net::CancelRequested& cancelled);

private:
    SpeedRule rule_;
    QLabel* line_;
    QProgressBar* bar_;
    QLabel* animation_;
    double kbReceived_ = 0;
    double kbAtLastTick_ = 0;
    QElapsedTimer sinceLastTick_;
};
