#pragma once
// The launcher of the student picker that the fee-receipt and transfer-certificate windows call
// from their browse buttons.

#include <QtGlobal>

#include <functional>

struct AppState;
class QWidget;

// Makes a new picker, lets the user choose and returns the chosen student's sid, 0 when none.
qint32 BrowseStudentDialog(AppState& state, bool multiSelect = false, QWidget* parent = nullptr);

// Tests of the callers put a picker of their own in place of the window; an empty function
// restores the real picker.
using StudentPickerFn = std::function<qint32(AppState&, bool, QWidget*)>;
void setStudentPicker(StudentPickerFn fn);
