// The whole-texts check itself, on small windows: what it counts as cut inside a scrolling
// panel, and the tool tip it takes for a value box's text only where the rules allow it.
#include "WholeTexts.h"

#include <QApplication>
#include <QLineEdit>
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
    for (const auto& c : cases) {
        QWidget window;
        window.resize(220, 120);
        auto* frame = new QScrollArea(&window);
        frame->setGeometry(0, 0, 220, 120);
        frame->setVerticalScrollBarPolicy(c.bars);
        frame->setHorizontalScrollBarPolicy(c.bars);
        auto* panel = new QWidget;
        panel->resize(400, 400);
        auto* box = new QLineEdit(QStringLiteral("12"), panel);
        box->setObjectName(QStringLiteral("txtBox"));
        box->setGeometry(c.box);
        frame->setWidget(panel);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QStringList cuts = CutTexts(&window);
        EXPECT_EQ(!cuts.filter(QStringLiteral("txtBox: reaches past")).isEmpty(), c.cut)
            << c.what << ": " << cuts.join(u'\n').toStdString();
    }
}

TEST(WholeTextsCheck, AToolTipStandsForABoxsTextOnlyWhereTheRulesAllowIt) {
    const QString text = QStringLiteral("Business Studies, Economics, Basic Mathematics, Accountancy");
    QWidget window;
    window.resize(200, 40);
    auto* box = new QLineEdit(text, &window);
    box->setGeometry(0, 0, 120, 24);
    box->setToolTip(text);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(CutTexts(&window), QStringList());
    EXPECT_EQ(CutTexts(&window, {.toolTipShowsValue = false}).size(), 1);
    box->setToolTip(QString());
    EXPECT_EQ(CutTexts(&window).size(), 1);
}

}  // namespace
