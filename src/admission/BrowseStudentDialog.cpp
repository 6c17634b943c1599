// The launcher of the student picker.

#include "admission/BrowseStudentDialog.h"

#include "admission/frmBrowseStudent.h"

namespace {

StudentPickerFn& installedStudentPicker() {
    // The picker is a function-local static, empty until setStudentPicker installs one, and it
    // lasts for the whole program.
    static StudentPickerFn picker;
    return picker;
}

}  // namespace

void setStudentPicker(StudentPickerFn fn) { installedStudentPicker() = std::move(fn); }

qint32 BrowseStudentDialog(AppState& state, bool multiSelect, QWidget* parent) {
    // An installed picker replaces the window outright; otherwise a new frmBrowseStudent is built
    // for each call.
    if (const StudentPickerFn& picker = installedStudentPicker()) return picker(state, multiSelect, parent);
    frmBrowseStudent picker(state, parent);
    return picker.DisplayDialog(multiSelect);
}
