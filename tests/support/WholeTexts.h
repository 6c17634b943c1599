#pragma once
// Whether a window shows its texts whole at its present size: every visible label, button, check
// box and tab caption fits its widget, every tab is reachable without the tab bar's arrows, every
// column of a list or grid is as wide as its longest entry and its heading, a list or grid opens
// at its first column with rows as high as its font, drop-down lists and value boxes are as high
// as their font, the text of a value box (read-only too) fits it or is whole in its tool tip, and
// the title fits the title bar (that of the frame, for a window inside the main window). The cuts are returned as readable lines ("lblName: 'Name of the colle' ..."),
// so a failing test says what to widen.

#include <QStringList>

class QWidget;

namespace testing_support {

QStringList CutTexts(QWidget* window);

// CutTexts for every page of every tab widget of the window in turn (each made current).
QStringList CutTextsOnEveryTab(QWidget* window);

}  // namespace testing_support
