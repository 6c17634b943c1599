#pragma once
// Whether a window shows its texts whole at its present size: every visible label, button, check
// box and tab caption fits its widget, every tab is reachable without the tab bar's arrows, every
// column of a list or grid is as wide as its longest entry and its heading, a list or grid opens
// at its first column with rows as high as its font, drop-down lists and value boxes are as high
// as their font, the text of a value box (read-only too) fits it or is whole in its tool tip, no
// control reaches past what holds it: its window's edge, the frame the window opens in inside the
// main window, a group or panel it lies in, or a scrolling panel's visible part (one wholly
// scrolled out of view along a shown scroll bar is reached by scrolling), and the title fits the
// title bar (that of the frame, for a window inside the main window). The cuts are returned as readable
// lines ("lblName: 'Name of the colle' ..."), so a failing test says what to widen.

#include <QStringList>

class QWidget;

namespace testing_support {

struct WholeTextRules {
    // Whether a value box too narrow for its text counts as whole when its tool tip gives the
    // text whole (a box whose width is fixed by the window's design).
    bool toolTipShowsValue = true;
};

QStringList CutTexts(QWidget* window, const WholeTextRules& rules = {});

// CutTexts for every page of every tab widget of the window in turn (each made current).
QStringList CutTextsOnEveryTab(QWidget* window, const WholeTextRules& rules = {});

}  // namespace testing_support
