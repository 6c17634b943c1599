// The animated picture control, offscreen: saved properties, the timer, sizing, the two styles and
// the events it forwards.
#include "GIFBuilder.h"
#include "GIFTestSupport.h"
#include "animation/ctlGIF.h"

#include <QApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A property store held in memory. It logs each name read or written together with the default
// passed in, and keeps only values that differ from their default, because a write equal to its
// default removes the key. ReadProperty returns the saved value, or the caller's default when the
// key is absent.
struct MapStore : GIFPropertyStore {
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) override {
        reads << name;
        readDefaults << defaultValue;
        return saved.value(name, defaultValue);
    }
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) override {
        writes << name;
        writeDefaults << defaultValue;
        if (value == defaultValue)
            saved.remove(name);
        else
            saved[name] = value;
    }
    void PropertyChanged(const QString& name) override { changes << name; }

    QMap<QString, QVariant> saved;
    QStringList reads, writes, changes;
    QVariantList readDefaults, writeDefaults;
};

// The order in which the control must read, write and announce its properties. kDefaults pairs
// with it index by index, so Appearance defaults to 0, AutoSize to false, BackStyle and
// BorderStyle to 1, and Animate to false.
const QStringList kOrder = {"Appearance", "AutoSize", "BackStyle", "BorderStyle", "BackColor", "Animate"};
const QVariantList kDefaults = {0, false, 1, 1, qint32(0x8000000F), false};

// 4 x 4 on a white background (index 0): the left half white, the right half red, and in the
// second row two pixels of the transparent index 2.
QByteArray halves() {
    // The index list is row-major, four to a row, so (0,0) and (1,0) are white, (2,0) and (3,0)
    // are red, and (0,1) and (1,1) hold the transparent index 2.
    GIFBuilder gif;
    gif.header(4, 4, {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
        .graphicControl(5, 1, true, 2)
        .image(0, 0, 4, 4, {0, 0, 1, 1, 2, 2, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1})
        .trailer();
    return gif.bytes();
}

// Invokes the timer's timeout signal in place, so the control steps one frame before tick returns
// rather than waiting for the event loop.
void tick(ctlGIF& control) { QMetaObject::invokeMethod(&control.Timer1(), "timeout", Qt::DirectConnection); }

// A shown window hosting the control on a magenta background.
struct Host {
    // The magenta fill shows up at any pixel the control leaves unpainted; the control sits at
    // (10,10), which shown() adds back.
    Host() {
        window.resize(200, 200);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        control = new ctlGIF(&window);
        control->move(10, 10);
        control->setPropertyStore(&store);
        window.show();
    }
    // Grabbing the window renders the control over its parent; the mask drops alpha so results
    // compare as 0xRRGGBB.
    QRgb shown(int x, int y) { return window.grab().toImage().pixel(10 + x, 10 + y) & 0xFFFFFF; }

    QWidget window;
    ctlGIF* control = nullptr;
    MapStore store;
};

}  // namespace

TEST(ctlGIF, SavedPropertiesInOrderWithTheirDefaults) {
    MapStore store;
    ctlGIF placed;
    placed.InitProperties();  // a new placement: border style 0, appearance as made (3D)
    placed.WriteProperties(store);
    EXPECT_EQ(store.writes, kOrder);
    EXPECT_EQ(store.writeDefaults, kDefaults);
    // Only the two values that differ from their defaults survive in saved; the other four writes
    // matched their default and removed the key.
    EXPECT_EQ(store.saved, (QMap<QString, QVariant>{{"Appearance", 1}, {"BorderStyle", 0}}));

    ctlGIF reread;
    reread.ReadProperties(store);
    EXPECT_EQ(store.reads, kOrder);
    EXPECT_EQ(store.readDefaults, kDefaults);
    EXPECT_EQ(reread.Appearance(), 1);
    EXPECT_EQ(reread.BorderStyle(), 0);
    EXPECT_EQ(reread.frameWidth(), 0);
    EXPECT_EQ(reread.BackStyle(), 1);
    EXPECT_EQ(reread.BackColor(), qint32(0x8000000F));

    // An empty store yields every default, and reading from it here announces nothing.
    MapStore empty;
    ctlGIF fresh;
    fresh.ReadProperties(empty);
    EXPECT_EQ(fresh.Appearance(), 0);
    EXPECT_EQ(fresh.BorderStyle(), 1);
    EXPECT_EQ(fresh.frameWidth(), 1);  // flat single line
    EXPECT_EQ(fresh.BackColor(), qint32(0x8000000F));
    EXPECT_EQ(fresh.controlBackColor(), qint32(0x8000000F));
    EXPECT_EQ(fresh.Picture1().BackColor(), qint32(0x8000000F));
    EXPECT_TRUE(empty.changes.isEmpty());

    // Property writes tell the store.
    fresh.setPropertyStore(&empty);
    // The setters are called in kOrder order, so each must announce its own name once.
    fresh.setAppearance(1);
    fresh.setAutoSize(true);
    fresh.setBackStyle(0);
    fresh.setBorderStyle(0);
    fresh.setBackColor(0x00FF00);
    fresh.setAnimate(true);
    EXPECT_EQ(empty.changes, kOrder);
}

TEST(ctlGIF, AnimateFromSavedPropertiesAgainstAnimateAtRunTime) {
    Host host;
    host.store.saved["Animate"] = true;
    // Animate read from the store is kept, but it does not start the timer on load; only
    // setAnimate at run time starts and stops it.
    host.control->ReadProperties(host.store);
    EXPECT_TRUE(host.control->Animate());
    ASSERT_TRUE(host.control->LoadGIF(giftest::samplePath("gif-test-suite/animated_loop.gif")));
    // The first frame's delay already fixes the interval while the timer stays idle.
    EXPECT_EQ(host.control->timerInterval(), 1000);
    EXPECT_FALSE(host.control->Timer1().isActive());

    host.control->setAnimate(true);
    EXPECT_TRUE(host.control->Timer1().isActive());
    EXPECT_EQ(host.control->Timer1().interval(), 1000);
    host.control->setAnimate(false);
    EXPECT_FALSE(host.control->Timer1().isActive());
    EXPECT_EQ(host.store.changes, QStringList({"Animate", "Animate"}));
}

TEST(ctlGIF, TimerStepsTheFramesAtTheirDelays) {
    Host host;
    host.control->InitProperties();
    host.control->GIF().setSpeed(1);
    ASSERT_TRUE(host.control->LoadGIF(giftest::samplePath("gif-test-suite/animated_loop_variable_delay.gif")));
    host.control->setAnimate(true);
    QSignalSpy changes(host.control, &ctlGIF::frameChange);
    // The first entry is the interval after loading, then one per tick. Each is the delay of the
    // frame just shown, so frames 0, 1, 2, 3, 0, 1 give 100, 100, 10, 100, 100, 100.
    QList<qint32> intervals{host.control->timerInterval()};
    for (int i = 0; i < 5; ++i) {
        tick(*host.control);
        intervals << host.control->Timer1().interval();
    }
    EXPECT_EQ(intervals, QList<qint32>({100, 100, 10, 100, 100, 100}));
    ASSERT_EQ(changes.size(), 5);
    QList<qint16> frames;
    for (const QList<QVariant>& change : changes) frames << change.at(0).value<qint16>();
    // Five ticks from frame 0 wrap round the four frames to 1, 2, 3, 0, 1, and tickIndex ends on
    // the last one shown.
    EXPECT_EQ(frames, QList<qint16>({1, 2, 3, 0, 1}));
    EXPECT_EQ(host.control->tickIndex(), 1);

    // And the timer really runs: another frame within a second.
    EXPECT_TRUE(changes.wait(1000));

    // A frame of delay 0 stops it.
    GIFBuilder still;
    // A still image with delay 0: loading it sets the interval to 0 and stops the running timer,
    // although Animate is still on.
    still.header(2, 2, {qRgb(0, 0, 0), qRgb(255, 0, 0)}).graphicControl(0).solid(0, 0, 2, 2, 1).trailer();
    ASSERT_TRUE(host.control->LoadGIF(still.bytes()));
    EXPECT_EQ(host.control->timerInterval(), 0);
    EXPECT_FALSE(host.control->Timer1().isActive());
}

TEST(ctlGIF, AutoSizeWithAndWithoutBorder) {
    struct Case { qint32 border; qint32 appearance; int extra; };
    // extra is the border on both sides together: a 3D single border takes 2 pixels a side (4), a
    // flat one 1 pixel a side (2), and border style 0 adds none.
    for (const Case& c : {Case{1, 1, 4}, Case{1, 0, 2}, Case{0, 1, 0}}) {
        Host host;
        host.control->InitProperties();
        host.control->setBorderStyle(c.border);
        host.control->setAppearance(c.appearance);
        host.control->resize(30, 20);
        host.control->setAutoSize(true);  // nothing loaded yet: nothing to size to
        EXPECT_EQ(host.control->size(), QSize(30, 20));
        ASSERT_TRUE(host.control->LoadGIF(giftest::samplePath("pillow/first_frame_transparency.gif")));
        // The control is sized to the picture plus its border, so in each case the contents rect
        // is exactly the 75 x 50 picture.
        EXPECT_EQ(host.control->size(), QSize(75 + c.extra, 50 + c.extra)) << c.border << c.appearance;
        EXPECT_EQ(host.control->contentsRect().size(), QSize(75, 50));
    }
    Host host;  // without AutoSize the size stays
    host.control->InitProperties();
    host.control->resize(30, 20);
    ASSERT_TRUE(host.control->LoadGIF(giftest::samplePath("pillow/first_frame_transparency.gif")));
    EXPECT_EQ(host.control->size(), QSize(30, 20));
    // Turning AutoSize on after a load resizes at once; InitProperties left border style 0, so no
    // border is added.
    host.control->setAutoSize(true);
    EXPECT_EQ(host.control->size(), QSize(75, 50));
}

TEST(ctlGIF, TransparentStyleLeavesTheBackgroundColourUnpainted) {
    Host host;
    host.control->InitProperties();
    host.control->setBackStyle(0);
    host.control->resize(4, 4);
    ASSERT_TRUE(host.control->LoadGIF(halves()));
    // In the transparent style the mask is the GIF's background colour, white. White pixels and
    // transparent-index pixels alike let the magenta window through, while red stays.
    EXPECT_EQ(host.control->MaskColor(), 0xFFFFFF);
    EXPECT_EQ(host.shown(0, 0), 0xFF00FFu);  // the GIF's background colour: the window shows through
    EXPECT_EQ(host.shown(0, 1), 0xFF00FFu);  // transparent pixels too
    EXPECT_EQ(host.shown(2, 0), 0xFF0000u);
    EXPECT_EQ(host.shown(3, 3), 0xFF0000u);
}

TEST(ctlGIF, OpaqueStyleShowsBackColorInTransparentParts) {
    Host host;
    host.control->InitProperties();
    // BackColor keeps red in the low byte, as giftest::value does, so 0xFF0000 is blue and reads
    // back from the grab as 0x0000FF.
    host.control->setBackColor(0xFF0000);  // blue
    host.control->resize(6, 6);
    ASSERT_TRUE(host.control->LoadGIF(halves()));
    EXPECT_EQ(host.shown(0, 1), 0x0000FFu);  // transparent index
    EXPECT_EQ(host.shown(0, 0), 0x0000FFu);  // the key colour of a transparent frame
    EXPECT_EQ(host.shown(2, 0), 0xFF0000u);
    EXPECT_EQ(host.shown(5, 5), 0x0000FFu);  // beyond the picture: the control's background

    host.control->setBackColor(qint32(0x8000000F));  // a system colour: the face of buttons
    // A system colour is resolved through the application palette's Button colour, not used as raw
    // bits.
    EXPECT_EQ(host.shown(5, 5), QApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF);
}

TEST(ctlGIF, BeforeAnyLoad) {
    MapStore store;
    ctlGIF control;
    control.setPropertyStore(&store);
    EXPECT_EQ(control.FrameCount(), 0);
    EXPECT_FALSE(control.loaded());
    // A constructed control that neither InitProperties nor ReadProperties has touched starts in
    // the transparent style, unlike the 1 that reading an empty store gives.
    EXPECT_EQ(control.BackStyle(), 0);
    control.setBackColor(0x00FF00);  // transparent style, nothing loaded: only stored
    EXPECT_EQ(control.BackColor(), 0x00FF00);
    // The stored value reaches neither the surface nor the control's own background while the
    // style is transparent.
    EXPECT_EQ(control.Picture1().BackColor(), 0);
    EXPECT_EQ(control.controlBackColor(), qint32(0x8000000F));
    EXPECT_EQ(store.changes, QStringList{"BackColor"});

    control.setBackStyle(1);
    control.setBackColor(0x0000FF);  // opaque: the control and the surface take it
    EXPECT_EQ(control.controlBackColor(), 0x0000FF);
    EXPECT_EQ(control.Picture1().BackColor(), 0x0000FF);
}

TEST(ctlGIF, ForwardsTheAnimatorsEventsAndKeepsItsStateOnARefusedLoad) {
    Host host;
    host.control->InitProperties();
    QSignalSpy errors(host.control, &ctlGIF::GIFError);
    QSignalSpy changes(host.control, &ctlGIF::frameChange);
    // Each refused load below raises GIFError except the one with no image. None of them hides the
    // control, replaces the picture or stops the running timer.
    EXPECT_FALSE(host.control->LoadGIF(QStringLiteral("/nonexistent/x.gif")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toString(), "File Does Not Exist.");
    EXPECT_TRUE(host.control->isVisible());

    ASSERT_TRUE(host.control->LoadGIF(giftest::sampleBytes("gif-test-suite/animated_loop.gif")));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<qint16>(), 0);
    EXPECT_EQ(host.control->FrameCount(), 4);
    host.control->setAnimate(true);
    const QImage picture = host.control->Picture();

    EXPECT_FALSE(host.control->LoadGIF(QByteArray("GIX89a")));
    EXPECT_EQ(errors.size(), 2);
    EXPECT_FALSE(host.control->LoadGIF(GIFBuilder().header(2, 2).trailer().bytes()));  // no image, no event
    EXPECT_EQ(errors.size(), 2);
    EXPECT_FALSE(host.control->LoadGIF(giftest::sampleBytes("pillow/zero_width.gif")));
    EXPECT_EQ(errors.size(), 3);
    EXPECT_TRUE(host.control->isVisible());
    EXPECT_EQ(host.control->Picture(), picture);
    EXPECT_TRUE(host.control->Timer1().isActive());
    EXPECT_EQ(host.control->timerInterval(), 1000);

    // Loading from the value 7 also fails, with a fourth error.
    EXPECT_FALSE(host.control->LoadGIF(7));
    EXPECT_EQ(errors.size(), 4);
}

TEST(ctlGIF, ForwardsMouseEvents) {
    Host host;
    host.control->InitProperties();
    // Border style 1 over the 3D appearance that InitProperties gives is two pixels wide. A press
    // at (11,12) therefore reports 9 and 10, and a move to (20,21) reports x 18.
    host.control->setBorderStyle(1);
    host.control->resize(40, 40);
    QSignalSpy down(host.control, &ctlGIF::MouseDown);
    QSignalSpy up(host.control, &ctlGIF::MouseUp);
    QSignalSpy move(host.control, &ctlGIF::MouseMove);
    QSignalSpy click(host.control, &ctlGIF::Click);
    QSignalSpy dbl(host.control, &ctlGIF::DblClick);

    QTest::mouseClick(host.control, Qt::LeftButton, Qt::ShiftModifier, QPoint(11, 12));
    ASSERT_EQ(down.size(), 1);
    // The left button and Shift each report 1; the right button and Control each report 2.
    EXPECT_EQ(down[0][0].value<qint16>(), 1);
    EXPECT_EQ(down[0][1].value<qint16>(), 1);
    EXPECT_FLOAT_EQ(down[0][2].toFloat(), 9.0f);  // inside the two-pixel border
    EXPECT_FLOAT_EQ(down[0][3].toFloat(), 10.0f);
    EXPECT_EQ(up.size(), 1);
    EXPECT_EQ(click.size(), 1);

    QTest::mouseClick(host.control, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_EQ(down[1][0].value<qint16>(), 2);
    EXPECT_EQ(down[1][1].value<qint16>(), 2);
    EXPECT_EQ(click.size(), 1);  // a click is the left button's

    QTest::mouseDClick(host.control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(dbl.size(), 1);

    QTest::mouseMove(host.control, QPoint(20, 21));
    ASSERT_GE(move.size(), 1);
    EXPECT_FLOAT_EQ(move.last()[2].toFloat(), 18.0f);
}
