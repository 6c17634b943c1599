// "This window was activated" for a window of its own and for a window inside a work area whose
// main window is already the active window.

#include "platform/ui/WindowActivation.h"

#include "WaitFor.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Shown inside a frame the way the main window shows its windows: the window, then its frame,
// which becomes the active one.
QMdiSubWindow* showInside(QMdiArea& area, QWidget* window) {
    QMdiSubWindow* frame = area.addSubWindow(window);
    window->show();
    frame->show();
    area.setActiveSubWindow(frame);
    return frame;
}

void settle() { testing_support::WaitFor([] { return false; }, 50); }

TEST(WindowActivationTest, InsideAnActiveMainWindowTheShowingAndEachFrameActivationCount) {
    QWidget main;
    auto* area = new QMdiArea(&main);
    (new QVBoxLayout(&main))->addWidget(area);
    main.resize(800, 600);
    main.show();
    main.activateWindow();
    ASSERT_EVENTUALLY_TRUE(main.isActiveWindow(), 5000);

    int activations = 0;
    auto* window = new QWidget;
    ui::onActivation(window, [&] { ++activations; });
    QMdiSubWindow* frame = showInside(*area, window);
    settle();
    EXPECT_GE(activations, 1) << "the first showing inside the frame";

    showInside(*area, new QWidget);
    settle();
    const int before = activations;
    area->setActiveSubWindow(frame);
    settle();
    EXPECT_GT(activations, before) << "its frame made the active one again";
    EXPECT_TRUE(main.isActiveWindow());
}

TEST(WindowActivationTest, AWindowOfItsOwnCountsWhenItBecomesActive) {
    int activations = 0;
    QWidget window;
    ui::onActivation(&window, [&] { ++activations; });
    window.show();
    window.activateWindow();
    EXPECT_EVENTUALLY_TRUE(activations >= 1, 5000);
}

}  // namespace
