// Drawing the frames: disposal, transparency, offsets, delays and the frame accessors.
#include "GIFBuilder.h"
#include "GIFTestSupport.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using giftest::Player;

namespace {

// These are 0xRRGGBB values as p.at reports them; the animator's own colour values hold red in the
// low byte instead, as FillArea shows below.
const QRgb kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// 6 x 6 on white: a red screen (disposal 1), a green square (disposal 2), a blue square
// (disposal 3) and a green dot without graphic control extension.
QByteArray fourFrames() {
    // With Speed at its default of 10, the delays 2, 3, 4 and the default 1 of the last frame come
    // back as 20, 30, 40 and 10; indices 1 to 3 of kColours are red, green and blue.
    GIFBuilder gif;
    gif.header(6, 6, giftest::kColours)
        .graphicControl(2, 1).solid(0, 0, 6, 6, 1)
        .graphicControl(3, 2).solid(1, 1, 2, 2, 2)
        .graphicControl(4, 3).solid(3, 3, 2, 2, 3)
        .solid(0, 0, 1, 1, 2)
        .trailer();
    return gif.bytes();
}

}  // namespace

TEST(GIFDrawing, DisposalMethodsOneTwoAndThree) {
    Player p;
    ASSERT_TRUE(p.load(fourFrames()));
    EXPECT_EQ(p.start(), 20);
    EXPECT_EQ(p.at(0, 0), kRed);
    EXPECT_EQ(p.next(), 30);  // disposal 1 leaves frame 0: the green square is drawn over it
    EXPECT_EQ(p.frame, 1);
    EXPECT_EQ(p.at(1, 1), kGreen);
    EXPECT_EQ(p.at(0, 0), kRed);
    EXPECT_EQ(p.next(), 40);  // disposal 2 paints the key colour where the green square was
    EXPECT_EQ(p.at(1, 1), kWhite);
    EXPECT_EQ(p.at(2, 2), kWhite);
    EXPECT_EQ(p.at(3, 3), kBlue);
    EXPECT_EQ(p.next(), 10);  // disposal 3 gives back what was under the blue square
    EXPECT_EQ(p.at(3, 3), kRed);
    EXPECT_EQ(p.at(4, 4), kRed);
    // Frame 3's 1 x 1 dot at the corner, drawn after frame 2's square was restored.
    EXPECT_EQ(p.at(0, 0), kGreen);
    EXPECT_EQ(p.at(1, 1), kWhite);
    EXPECT_EQ(p.next(), 20);  // frame 0 follows the last
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.at(1, 1), kRed);
    // Each drawn frame is recorded in order, so the wrap back to frame 0 shows as the last entry.
    EXPECT_EQ(p.changes, QList<qint16>({0, 1, 2, 3, 0}));
    // LastDisplayed names the frame shown before the current one: 3 here, not the 0 now on screen.
    EXPECT_EQ(p.animator.LastDisplayed(), 3);
}

TEST(GIFDrawing, FrameIndexRules) {
    Player p;
    ASSERT_TRUE(p.load(fourFrames()));
    p.start();
    // DisplayFrame takes the frame shown now, draws the one after it, writes that index back into
    // its argument and returns its delay times Speed.
    struct Case { const char* what; qint16 in; bool restart; qint16 out; qint32 ms; };
    // The cases share one player and run in order: each -1 reads the frame shown before the
    // previous case's result, so reordering them changes the expected values.
    const Case cases[] = {
        {"the last index draws frame 0", 3, false, 0, 20},
        {"past the last index is taken as 0", 9, false, 1, 30},
        {"-1 takes the last displayed index (0)", -1, false, 1, 30},
        {"restart draws frame 0 whatever is passed", 2, true, 0, 20},
        {"a frame in the middle", 1, false, 2, 40},
        {"-1 again: frame 1 was disposed of last", -1, false, 2, 40},
    };
    for (const Case& c : cases) {
        qint16 frame = c.in;
        EXPECT_EQ(p.animator.DisplayFrame(frame, c.restart), c.ms) << c.what;
        EXPECT_EQ(frame, c.out) << c.what;
        // The frame recorded last must match the index written back.
        EXPECT_EQ(p.changes.last(), c.out) << c.what;
    }
}

TEST(GIFDrawing, RestartDrawsOnACleanedSurface) {
    Player p;
    ASSERT_TRUE(p.load(fourFrames()));
    p.start();
    p.next();
    p.next();
    p.next();
    EXPECT_EQ(p.at(0, 0), kGreen);
    // Passing the last index with restart still draws frame 0, and all 36 pixels must be red with
    // no trace of frame 3's green dot.
    p.frame = 3;
    p.animator.DisplayFrame(p.frame, true);
    EXPECT_EQ(p.frame, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(p.at(x, y), kRed) << x << "," << y;
}

TEST(GIFDrawing, TransparencyWithOffsetsLeavesTheKeyColourOut) {
    GIFBuilder gif;
    gif.header(4, 4, giftest::kColours)
        .graphicControl(5, 1).solid(0, 0, 4, 4, 1)
        // index 1 is transparent; index 0 is the key colour (white), left out as well
        .graphicControl(5, 2, true, 1).image(1, 1, 2, 2, {1, 2, 0, 2})
        .graphicControl(5, 1).solid(3, 3, 1, 1, 3)
        .trailer();
    Player p;
    ASSERT_TRUE(p.load(gif.bytes()));
    // -1 for a frame without transparency; for frame 1 the key colour's value is reported even
    // though its transparent index is 1.
    EXPECT_EQ(p.animator.TransparentColor(0), -1);
    EXPECT_EQ(p.animator.TransparentColor(1), giftest::value(giftest::kColours[0]));
    EXPECT_TRUE(p.animator.isTransparent(1));
    EXPECT_FALSE(p.animator.isTransparent(2));
    // Growing the surface and moving the origin by (2, 3) puts frame 0's 4 x 4 red square at (2,
    // 3) to (5, 6), with white left around it.
    p.surface.resize(8, 8);
    p.animator.setxLeft(2);
    p.animator.setyTop(3);
    p.frame = 0;
    p.animator.DisplayFrame(p.frame, true);
    EXPECT_EQ(p.at(0, 0), kWhite);
    EXPECT_EQ(p.at(2, 3), kRed);
    EXPECT_EQ(p.at(5, 6), kRed);
    EXPECT_EQ(p.at(6, 7), kWhite);
    // Frame 1 lands at (1, 1) + (2, 3) = (3, 4); its pixels 1, 2, 0, 2 are transparent, green, key
    // colour and green, and the two left out show frame 0's red.
    p.next();
    EXPECT_EQ(p.at(3, 4), kRed);    // transparent index
    EXPECT_EQ(p.at(4, 4), kGreen);
    EXPECT_EQ(p.at(3, 5), kRed);    // the key colour
    EXPECT_EQ(p.at(4, 5), kGreen);
    p.next();                        // disposal 2 at the shifted rectangle
    // Frame 1's 2 x 2 rectangle from (3, 4) is painted white, and frame 2's dot at (3, 3) + (2, 3)
    // = (5, 6) is blue.
    EXPECT_EQ(p.at(3, 4), kWhite);
    EXPECT_EQ(p.at(4, 5), kWhite);
    EXPECT_EQ(p.at(2, 3), kRed);
    EXPECT_EQ(p.at(5, 6), kBlue);
}

TEST(GIFDrawing, DelaysAndSpeed) {
    GIFBuilder gif;
    gif.header(2, 2, giftest::kColours)
        .graphicControl(0).solid(0, 0, 2, 2, 1)
        .graphicControl(30000).solid(0, 0, 2, 2, 2)
        .graphicControl(0x8000).solid(0, 0, 2, 2, 3)
        .solid(0, 0, 2, 2, 1)
        .trailer();
    Player p;
    ASSERT_TRUE(p.load(gif.bytes()));
    // Speed starts at 10, so every returned delay is the frame's delay times 10.
    EXPECT_EQ(p.animator.Speed(), 10);
    EXPECT_EQ(p.start(), 0);
    EXPECT_EQ(p.next(), 300000);  // does not fit 16 bits
    EXPECT_EQ(p.next(), -327680);  // a delay of 0x8000 reads as negative
    p.animator.setSpeed(3);
    // After setSpeed(3), the last frame's default delay 1 gives 3, and frame 0's delay 0 still
    // gives 0.
    EXPECT_EQ(p.next(), 3);
    EXPECT_EQ(p.next(), 0);
}

TEST(GIFDrawing, NothingReadYetGivesZero) {
    Player p;
    qint16 frame = 5;
    // With nothing loaded, DisplayFrame returns 0 and neither writes the index nor records a
    // change; after a failed first load without images it throws instead, as the reader tests
    // show.
    EXPECT_EQ(p.animator.DisplayFrame(frame, true), 0);
    EXPECT_EQ(frame, 5);
    EXPECT_TRUE(p.changes.isEmpty());
}

TEST(GIFDrawing, FrameAccessors) {
    Player p;
    ASSERT_TRUE(p.load(fourFrames()));
    ASSERT_EQ(p.animator.Frames().size(), 4u);
    qint16 width = 0, height = 0;
    // Frame returns the frame's own picture, 2 x 2 for the green square, and writes its size
    // through the references.
    const QImage picture = p.animator.Frame(1, width, height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, kGreen);
    EXPECT_THROW(p.animator.Frame(4, width, height), std::out_of_range);
    EXPECT_THROW(p.animator.Frame(-1, width, height), std::out_of_range);
    EXPECT_THROW(p.animator.TransparentColor(4), std::out_of_range);
    EXPECT_THROW(p.animator.isTransparent(-1), std::out_of_range);

    struct Case { qint16 in; qint16 out; qint16 left; QRgb colour; };
    // picFrame reads the index as 0-based, wraps 4 or more to frame 0 and writes back the 1-based
    // number of the frame returned: 2 gives frame 2's blue square at (3, 3) and index 3, while 4
    // and 100 give frame 0 and index 1. Top is checked against the left field because every frame
    // here sits on the diagonal.
    for (const Case& c : {Case{0, 1, 0, kRed}, Case{2, 3, 3, kBlue}, Case{3, 4, 0, kGreen}, Case{4, 1, 0, kRed},
                          Case{100, 1, 0, kRed}}) {
        qint16 index = c.in, left = -5, top = -5;
        const QImage image = p.animator.picFrame(index, left, top);
        EXPECT_EQ(index, c.out) << c.in;
        EXPECT_EQ(left, c.left) << c.in;
        EXPECT_EQ(top, c.left) << c.in;
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, c.colour) << c.in;
    }
    qint16 index = -1, left = 0, top = 0;
    // Negative indices and a player with no frames throw instead of wrapping.
    EXPECT_THROW(p.animator.picFrame(index, left, top), std::out_of_range);
    Player empty;
    index = 0;
    EXPECT_THROW(empty.animator.picFrame(index, left, top), std::out_of_range);
}

TEST(GIFDrawing, FillAreaWithSystemAndPlainColours) {
    Player p;
    ASSERT_TRUE(p.load(fourFrames()));
    p.start();
    p.animator.FillArea(7, 0, 0, 2, 1, 0x0000FF);  // red in the colour-value form
    EXPECT_EQ(p.at(0, 0), kRed);
    // A value with the top bit set names a system colour; 0x8000000F comes out as the palette's
    // Button colour over the same two pixels.
    p.animator.FillArea(0, 0, 0, 2, 1, qint32(0x8000000F));
    EXPECT_EQ(p.at(1, 0), QGuiApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF);
    // (2, 0) lies outside both fills and keeps frame 0's red.
    EXPECT_EQ(p.at(2, 0), kRed);
    p.animator.FillArea(0, 0, 0, 2, 1, qint32(0x800000FF));  // no such system colour: nothing
    EXPECT_EQ(p.at(1, 0), QGuiApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF);
    p.animator.FillArea(0, 4, 4, 2, 2, 0);  // an empty rectangle
    EXPECT_EQ(p.at(4, 4), kRed);
}

TEST(GIFDrawing, FrameLeftWithoutImageIsPassedOver) {
    GIFBuilder gif;
    // The raw block declares a 1000 x 1000 image whose data is a single one-byte sub-block, so the
    // load fails after two full frames and a third without its picture.
    gif.header(4, 4, giftest::kColours)
        .graphicControl(2, 1).solid(0, 0, 4, 4, 1)
        .graphicControl(3, 1).solid(0, 0, 2, 2, 2)
        // declares a million pixels on one byte of data: the load stops here
        .raw(QByteArray("\x2C\0\0\0\0\xE8\x03\xE8\x03\x00\x08\x01\x00\x00", 14))
        .trailer();
    Player p;
    ASSERT_TRUE(p.load(fourFrames()));
    p.start();
    // This failed load replaces the four frames of the earlier one, unlike the wrong signature in
    // the reader tests, and leaves frame 2 without an image.
    EXPECT_FALSE(p.load(gif.bytes()));
    ASSERT_EQ(p.errors.size(), 1);
    ASSERT_EQ(p.animator.Frames().size(), 3u);
    EXPECT_TRUE(p.animator.Frames()[1].hasImage());
    EXPECT_FALSE(p.animator.Frames()[2].hasImage());
    p.changes.clear();
    p.frame = 0;
    EXPECT_EQ(p.animator.DisplayFrame(p.frame, true), 20);
    EXPECT_EQ(p.next(), 30);
    EXPECT_EQ(p.next(), 20);  // frame 2 has no image: frame 0 comes next
    EXPECT_EQ(p.changes, QList<qint16>({0, 1, 0}));
}

TEST(GIFDrawing, OpaqueSamplesMatchTheirExpectedFrames) {
    struct Case { const char* gif; const char* frames; int count; };
    // Each sample is checked frame by frame against PNG renderings; only the RGB bits are
    // compared, and a single-frame sample's file name has no %1 to fill.
    for (const Case& c : {Case{"animated_loop", "animated_loop-%1.png", 4},
                          Case{"animated_loop_interlaced", "animated_loop_interlaced-%1.png", 4},
                          Case{"animated_noloop", "animated_noloop-%1.png", 4},
                          Case{"static_nontransparent", "static_nontransparent.png", 1}}) {
        Player p;
        ASSERT_TRUE(p.load(giftest::sampleBytes(QStringLiteral("gif-test-suite/%1.gif").arg(c.gif)))) << c.gif;
        ASSERT_EQ(p.animator.FrameCount(), c.count);
        p.start();
        for (int i = 0; i < c.count; ++i) {
            if (i > 0) p.next();
            QString name = QStringLiteral("gif-test-suite/frames/") + QString::fromLatin1(c.frames);
            if (c.count > 1) name = name.arg(i);
            const QImage expected(giftest::samplePath(name));
            ASSERT_FALSE(expected.isNull()) << name.toStdString();
            ASSERT_EQ(expected.size(), p.surface.size());
            // Counting the differing pixels rather than stopping at the first gives one failure
            // per frame, reported with its count.
            int different = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    different += (expected.pixel(x, y) & 0xFFFFFF) != p.at(x, y);
            EXPECT_EQ(different, 0) << name.toStdString();
        }
    }
}

TEST(GIFDrawing, TransparentSampleWithRestoreToBackgroundAndPrevious) {
    // Frame 0 is transparent around a circle (the surface's background shows); the squares of
    // frames 1 to 3 are opaque and go away again by disposal 2 (key colour) or 3 (what was there).
    struct Case { const char* name; bool restoresPrevious; };
    for (const Case& c : {Case{"gif-test-suite/animated_transparent_loop.gif", false},
                          Case{"gif-test-suite/animated_transparent_restoreprev_loop.gif", true}}) {
        Player p;
        ASSERT_TRUE(p.load(giftest::sampleBytes(c.name))) << c.name;
        p.start();
        const QImage first = p.surface.Image();
        EXPECT_EQ(giftest::value(p.surface.Image().pixel(0, 0)), p.animator.KeyColor()) << c.name;
        QList<QRect> mayDiffer;
        for (qint16 i = 1; i < 4; ++i) {
            p.next();
            const QRect square = p.animator.Frames()[i].area;
            // Without restoring, each square disposed of with the key colour stays different from
            // frame 0, so the areas allowed to differ pile up; with restore to previous only the
            // current square may differ.
            if (c.restoresPrevious) mayDiffer.clear();
            mayDiffer << square;
            EXPECT_NE(p.surface.Image().copy(square), first.copy(square)) << c.name << " frame " << i;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    bool inside = false;
                    for (const QRect& r : mayDiffer) inside = inside || r.contains(x, y);
                    if (!inside) {
                        ASSERT_EQ(p.surface.Image().pixel(x, y), first.pixel(x, y)) << c.name << " " << i;
                    }
                }
            // From frame 2 on, the square of the frame before has just been disposed of and must
            // show the key colour at its corner.
            if (!c.restoresPrevious && i > 1) {
                const QRect cleared = p.animator.Frames()[i - 1].area;
                EXPECT_EQ(giftest::value(p.surface.Image().pixel(cleared.topLeft())), p.animator.KeyColor());
            }
        }
        // The fourth step wraps to frame 0, which must leave the surface exactly as the first
        // drawing did.
        p.next();
        EXPECT_EQ(p.surface.Image(), first) << c.name;
    }
}

TEST(GIFDrawing, AFramePlacedOffTheScreenLeavesWhatIsUnderIt) {
    // Read signed, 65535,65535 is -1,-1 and the frame covers the screen's corner; Qt places it
    // unsigned and paints none of it. Frame 0's pixels stay, the same in every run.
    GIFBuilder gif;
    gif.header(6, 6, giftest::kColours)
        .graphicControl(5, 1).solid(0, 0, 6, 6, 1)
        .graphicControl(5, 1).solid(65535, 65535, 4, 4, 1, {qRgb(1, 2, 3), qRgb(200, 100, 50)})
        .trailer();
    QImage first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Player p;
        ASSERT_TRUE(p.load(gif.bytes())) << p.errors.join(u'|').toStdString();
        p.start();
        p.next();
        EXPECT_EQ(p.frame, 1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) EXPECT_EQ(p.at(x, y), kRed) << x << "," << y;
        if (run == 0) first = p.surface.Image().copy();
        else EXPECT_EQ(p.surface.Image(), first);
    }
}
