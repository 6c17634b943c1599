// The network clip of the program folder: played without end where a window waits on the
// network, once through where the clip says so, and closed or stopped when the wait is over.

#include "common/ProgramClip.h"

#include "TempFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMovie>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing_support::TempFolders;

// Lets the clip run for the time given, events processed.
void runFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class ProgramClipTest : public testing::Test {
protected:
    void SetUp() override {
        // A clip of four frames that plays once; its name is the program's, whatever its content.
        ASSERT_TRUE(QFile::copy(testing_support::testDataFolder() + QStringLiteral("/gif/gif-test-suite/animated_noloop.gif"),
                                folders_.programFolder() + QStringLiteral("/NET.DAT")));
        label_.show();
    }
    // The time one pass of the clip takes when it runs at twenty times its speed from its second
    // frame on (the first frame keeps the delay it started with), with room to spare.
    int passMs() {
        QMovie probe(folders_.programFolder() + QStringLiteral("/NET.DAT"));
        int total = 0;
        int longest = 0;
        for (int i = 0; i < probe.frameCount(); ++i) {
            probe.jumpToFrame(i);
            total += probe.nextFrameDelay();
            longest = std::max(longest, probe.nextFrameDelay());
        }
        return longest + total / 20 * 2 + 300;
    }

    TempFolders folders_;
    QLabel label_;
};

TEST_F(ProgramClipTest, EndlessClipStartsAgainWhileClipAsMadeEndsAfterItsPass) {
    struct Case {
        ClipRepeat repeat;
        QMovie::MovieState afterPass;
    };
    for (const Case& c : {Case{ClipRepeat::Endless, QMovie::Running}, Case{ClipRepeat::AsMade, QMovie::NotRunning}}) {
        CloseProgramClip(&label_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMovie* clip = PlayProgramClip(&label_, QStringLiteral("net.dat"), c.repeat);
        ASSERT_NE(clip, nullptr);
        clip->setSpeed(2000);
        EXPECT_EQ(label_.movie(), clip);
        EXPECT_EQ(clip->state(), QMovie::Running);
        runFor(passMs());
        EXPECT_EQ(clip->state(), c.afterPass) << static_cast<int>(c.repeat);
    }
}

TEST_F(ProgramClipTest, StopHidesTheLabelAndCloseEmptiesItLeavingItShown) {
    PlayProgramClip(&label_, QStringLiteral("net.dat"));
    StopProgramClip(&label_);
    EXPECT_FALSE(label_.isVisible());
    ASSERT_NE(label_.movie(), nullptr);
    EXPECT_EQ(label_.movie()->state(), QMovie::NotRunning);

    PlayProgramClip(&label_, QStringLiteral("net.dat"));
    EXPECT_TRUE(label_.isVisible());
    CloseProgramClip(&label_);
    EXPECT_TRUE(label_.isVisible());
    EXPECT_EQ(label_.movie(), nullptr);
}

TEST_F(ProgramClipTest, MissingClipLeavesTheLabelShownAndEmpty) {
    QFile::remove(folders_.programFolder() + QStringLiteral("/NET.DAT"));
    EXPECT_EQ(PlayProgramClip(&label_, QStringLiteral("net.dat")), nullptr);
    EXPECT_TRUE(label_.isVisible());
    EXPECT_EQ(label_.movie(), nullptr);
}

}  // namespace
