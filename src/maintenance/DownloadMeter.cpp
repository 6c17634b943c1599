/*
 * Shows a download's progress with three widgets it makes on the parent: a text line, a bar and a
 * hidden animation label. start() resets the bar and the counters. download() forwards the network
 * progress callback, which sets the bar's percent and records the kilobytes received. A timer
 * calls tick(), which turns the kilobytes since the previous tick into the speed shown on the
 * line.
 */
#include "maintenance/DownloadMeter.h"

#include "platform/runtime/VbRuntime.h"

#include <QLabel>
#include <QProgressBar>

namespace {

// For example, percent 40 and 12.4 KB/s give "40% Done @ 12 Kb/s"; the speed is rounded by
// vb::Round to a whole number.
QString progressLine(int percent, double kbPerSecond) {
    return QString::number(percent) + QStringLiteral("% Done @ ") +
           QString::number(static_cast<qint64>(vb::Round(kbPerSecond))) + QStringLiteral(" Kb/s");
}

}  // namespace

DownloadMeter::DownloadMeter(QWidget* parent, SpeedRule rule)
    : rule_(rule), line_(new QLabel(parent)), bar_(new QProgressBar(parent)), animation_(new QLabel(parent)) {
    line_->setObjectName(QStringLiteral("lblProg"));
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(0, 100);
    bar_->hide();
    animation_->setObjectName(QStringLiteral("Animation1"));
    animation_->hide();
}

void DownloadMeter::start() {
    bar_->setValue(0);
    bar_->show();
    line_->setText(progressLine(0, 0));
    // Both counters start at zero, so the first tick measures from the start of the download.
    kbReceived_ = kbAtLastTick_ = 0;
    sinceLastTick_.start();
}

void DownloadMeter::tick() {
    const double kb = kbReceived_ - kbAtLastTick_;
    // Under Halved, 30 KB since the previous tick shows as 15, whatever time has passed.
    double speed = kb / 2;
    if (rule_ == SpeedRule::PerSecond) {
        // restart() returns the milliseconds elapsed and restarts the timer; for example, 60 KB in
        // 1500 ms gives 40 Kb/s.
        const double seconds = static_cast<double>(sinceLastTick_.restart()) / 1000.0;
        // A tick with no measurable time shows 0 instead of dividing by zero.
        speed = seconds > 0 ? kb / seconds : 0;
    }
    line_->setText(progressLine(bar_->value(), speed));
    kbAtLastTick_ = kbReceived_;
}

void DownloadMeter::showPercent(int percent) { bar_->setValue(qBound(0, percent, 100)); }

net::Result DownloadMeter::download(const QString& url, const QString& localPath, const net::Options& options,
                                    const net::CancelRequested& cancelled) {
    return net::downloadFile(
        url, localPath, options,
        [this](qint64 received, qint64 total) {
            // When the total size is unknown (0 or less), the bar keeps its value. The product is
            // computed in qint64: 512000 of 1024000 bytes gives 50.
            if (total > 0) showPercent(static_cast<int>(received * 100 / total));
            // For example, 1536 bytes received is recorded as 1.5 KB.
            kbReceived_ = vb::Round(static_cast<double>(received) / 1024.0, 2);
        },
        cancelled);
}
