// The whole-texts check itself, on small windows: what it counts as cut inside a scrolling
// panel, past its window's edge, a group it lies in or the frame of a window in a work area, and
// the tool tip it takes for a value box's text only where the rules allow it.
#include "WholeTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::CutTexts;

TEST(WholeTextsCheck, ABoxThePanelsVisiblePartDoesNotShowWholeIsCut) {
    // A panel of 400 x 400 in a frame of 220 x 120: the visible part is about 200 x 100.
    const struct {
        const char* what;
        QRect box;
        Qt::ScrollBarPolicy bars;
        // This is whether a "reaches past" line for the box is expected.
        bool cut;
    } cases[] = {
        {"inside", QRect(10, 10, 100, 22), Qt::ScrollBarAsNeeded, false},
        {"across the right edge, behind a scroll bar", QRect(150, 10, 100, 22), Qt::ScrollBarAsNeeded, true},
        {"across the bottom edge", QRect(10, 90, 100, 22), Qt::ScrollBarAsNeeded, true},
        {"below, where the scroll bar leads", QRect(10, 300, 100, 22), Qt::ScrollBarAsNeeded, false},
        {"to the right, where the scroll bar leads", QRect(300, 10, 90, 22), Qt::ScrollBarAsNeeded, false},
        {"below, with no scroll bar", QRect(10, 300, 100, 22), Qt::ScrollBarAlwaysOff, true},
        {"to the right, with no scroll bar", QRect(300, 10, 90, 22), Qt::ScrollBarAlwaysOff, true},
    };
    // Each case gets a new window, so no earlier case's widgets are left in the check.
    for (const auto& c : cases) {
        QWidget window;
        window.resize(220, 120);
        auto* frame = new QScrollArea(&window);
        frame->setGeometry(0, 0, 220, 120);
        // The panel is larger than the frame, so ScrollBarAsNeeded shows both bars. Space beyond
        // the visible part is then reachable by scrolling, and only boxes crossing the visible
        // edge are cut. With ScrollBarAlwaysOff, a box beyond that edge cannot be reached and
        // counts as cut.
        frame->setVerticalScrollBarPolicy(c.bars);
        frame->setHorizontalScrollBarPolicy(c.bars);
        auto* panel = new QWidget;
        panel->resize(400, 400);
        auto* box = new QLineEdit(QStringLiteral("12"), panel);
        box->setObjectName(QStringLiteral("txtBox"));
        // For example, the box at 10,90 with height 22 ends at 112, past the visible height of
        // about 100, so it is cut.
        box->setGeometry(c.box);
        frame->setWidget(panel);
        window.show();
        // The check runs only once the window is exposed, after its geometry has been applied.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList cuts = CutTexts(&window);
        EXPECT_EQ(!cuts.filter(QStringLiteral("txtBox: reaches past")).isEmpty(), c.cut)
            << c.what << ": " << cuts.join(u'\n').toStdString();
    }
}

TEST(WholeTextsCheck, AControlPastTheEdgeOfWhatHoldsItIsCut) {
    // A window of 300 x 200 with a group of 150 x 100 at 10,10.
    const struct {
        const char* what;
        bool inGroup;
        QRect box;
        const char* cut;  // the holder named, or nullptr for none
    } cases[] = {
        {"inside the window", false, QRect(10, 150, 280, 24), nullptr},
        {"touching the window's right edge", false, QRect(200, 150, 100, 24), nullptr},
        {"across the window's right edge", false, QRect(200, 150, 101, 24), "reaches past the edge of frmTest"},
        {"across the window's bottom edge", false, QRect(10, 190, 100, 24), "reaches past the edge of frmTest"},
        {"beyond the window's right edge", false, QRect(310, 10, 100, 24), "reaches past the edge of frmTest"},
        {"across the left edge", false, QRect(-5, 10, 100, 24), "reaches past the edge of frmTest"},
        {"inside the group", true, QRect(10, 20, 130, 24), nullptr},
        {"across the group's edge, inside the window", true, QRect(100, 20, 100, 24), "reaches past the edge of fraGroup"},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setObjectName(QStringLiteral("frmTest"));
        window.resize(300, 200);
        auto* group = new QGroupBox(&window);
        group->setObjectName(QStringLiteral("fraGroup"));
        group->setGeometry(10, 10, 150, 100);
        // In the group cases, the box's rectangle is in the group's coordinates.
        auto* box = new QComboBox(c.inGroup ? static_cast<QWidget*>(group) : &window);
        box->setObjectName(QStringLiteral("lstBox"));
        box->addItem(QStringLiteral("12"));
        box->setGeometry(c.box);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList past = CutTexts(&window).filter(QStringLiteral("lstBox: reaches past"));
        if (c.cut) {
            // A cut control gives exactly one line, naming its nearest holder. The group case
            // names fraGroup even though the box, at 110 to 210 in the window, lies inside
            // frmTest.
            ASSERT_EQ(past.size(), 1) << c.what << ": " << past.join(u'\n').toStdString();
            EXPECT_TRUE(past.first().contains(QString::fromLatin1(c.cut))) << c.what << ": " << past.first().toStdString();
        } else {
            EXPECT_EQ(past, QStringList()) << c.what;
        }
    }
}

TEST(WholeTextsCheck, AControlPastTheFrameOfAWindowInAWorkAreaIsCut) {
    // A window whose box lies at 10..409 across, in a frame that holds less than that, and a frame
    // reaching past the work area.
    QWidget main;
    main.resize(800, 500);
    auto* area = new QMdiArea(&main);
    area->setGeometry(0, 0, 800, 500);
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("frmTest"));
    auto* box = new QLineEdit(QStringLiteral("12"), window);
    box->setObjectName(QStringLiteral("txtBox"));
    // The box spans 10 to 409 across the window.
    box->setGeometry(10, 10, 400, 24);
    QMdiSubWindow* frame = area->addSubWindow(window);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // A frame 500 wide holds the window's box within the 800 x 500 work area, so nothing is cut.
    frame->setGeometry(0, 0, 500, 200);
    // Events are processed so the frame's new size reaches the window before the check.
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(window).filter(QStringLiteral("txtBox: reaches past")), QStringList());
    // At a width of 300 the window is narrower than the box's right edge at 409, so the box is cut
    // at frmTest.
    frame->resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(window).filter(QStringLiteral("txtBox: reaches past the edge of frmTest")).size(), 1);
    // The frame now spans 500 to 1000 across, past the area's width of 800. The box is reported as
    // past the area's visible part.
    frame->setGeometry(500, 0, 500, 200);
    QApplication::processEvents();
    EXPECT_EQ(CutTexts(window).filter(QStringLiteral("txtBox: reaches past the visible part of QMdiArea")).size(), 1)
        << CutTexts(window).join(u'\n').toStdString();
}

TEST(WholeTextsCheck, AToolTipStandsForABoxsTextOnlyWhereTheRulesAllowIt) {
    const QString text = QStringLiteral("Business Studies, Economics, Basic Mathematics, Accountancy");
    QWidget window;
    window.resize(200, 40);
    auto* box = new QLineEdit(text, &window);
    // The box is 120 wide, too narrow to show the long text whole.
    box->setGeometry(0, 0, 120, 24);
    box->setToolTip(text);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Under the default rules, a tool tip equal to the text stands for it, so nothing is cut.
    EXPECT_EQ(CutTexts(&window), QStringList());
    // With toolTipShowsValue false, the same box counts as one cut.
    EXPECT_EQ(CutTexts(&window, {.toolTipShowsValue = false}).size(), 1);
    box->setToolTip(QString());
    // Without a tool tip, even the default rules count the box as cut.
    EXPECT_EQ(CutTexts(&window).size(), 1);
}

}  // namespace
