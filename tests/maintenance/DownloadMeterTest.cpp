// The progress line of a download: the bar follows the share received, and each tick shows the
// speed by the rule of its window.

#include "maintenance/DownloadMeter.h"

#include "LocalHttpServer.h"
#include "TempFolders.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::LocalHttpServer;

class DownloadMeterTest : public testing::Test {
protected:
    void SetUp() override { server_.setReply(QStringLiteral("/file.bin"), {200, QByteArray(20 * 1024, 'x')}); }

    // A window with a meter of the rule given, after the meter has downloaded the 20 KB file.
    struct Metered {
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        std::unique_ptr<DownloadMeter> meter;
    };
    Metered downloadWith(DownloadMeter::SpeedRule rule) {
        Metered m;
        m.meter = std::make_unique<DownloadMeter>(m.window.get(), rule);
        m.meter->start();
        EXPECT_EQ(m.meter->line()->text(), QStringLiteral("0% Done @ 0 Kb/s"));
        EXPECT_FALSE(m.meter->bar()->isHidden());
        EXPECT_EQ(m.meter->bar()->value(), 0);
        const net::Result result =
            m.meter->download(server_.baseUrl() + QStringLiteral("file.bin"), folders_.root() + QStringLiteral("/file.bin"),
                              net::defaultOptions(), [] { return false; });
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(m.meter->bar()->value(), 100);
        return m;
    }

    testing_support::TempFolders folders_;
    LocalHttpServer server_;
};

TEST_F(DownloadMeterTest, MakesTheNamedControlsHidden) {
    QWidget window;
    DownloadMeter meter(&window, DownloadMeter::SpeedRule::Halved);
    EXPECT_EQ(meter.line()->objectName(), QStringLiteral("lblProg"));
    EXPECT_EQ(meter.bar()->objectName(), QStringLiteral("ProgressBar1"));
    EXPECT_EQ(meter.animation()->objectName(), QStringLiteral("Animation1"));
    EXPECT_TRUE(meter.bar()->isHidden());
    EXPECT_TRUE(meter.animation()->isHidden());
    meter.showPercent(140);
    EXPECT_EQ(meter.bar()->value(), 100);
}

TEST_F(DownloadMeterTest, HalvedRuleShowsHalfTheKilobytesSinceThePreviousTick) {
    const Metered m = downloadWith(DownloadMeter::SpeedRule::Halved);
    DownloadMeter* meter = m.meter.get();
    meter->tick();
    EXPECT_EQ(meter->line()->text(), QStringLiteral("100% Done @ 10 Kb/s"));
    meter->tick();  // nothing more arrived
    EXPECT_EQ(meter->line()->text(), QStringLiteral("100% Done @ 0 Kb/s"));
}

TEST_F(DownloadMeterTest, PerSecondRuleDividesByTheTimeSinceThePreviousTick) {
    const Metered m = downloadWith(DownloadMeter::SpeedRule::PerSecond);
    DownloadMeter* meter = m.meter.get();
    QThread::msleep(400);
    meter->tick();
    // 20 KB in at least 0.4 s: at most 50 Kb/s, and far more than the halved rule's 10 when the
    // tick comes soon after.
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^100% Done @ (\\d+) Kb/s$")).match(meter->line()->text());
    ASSERT_TRUE(line.hasMatch()) << meter->line()->text().toStdString();
    EXPECT_LE(line.captured(1).toInt(), 50);
    EXPECT_GT(line.captured(1).toInt(), 0);
}

}  // namespace
