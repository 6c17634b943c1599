#pragma once
// Openers of the admission window that other windows use: the Details commands of the
// class-list window, the key-list browser, the student reports and the TC register. The main
// window's own openers (New Admissions, the year lists) are in shell/mdiMain.

#include <QVector>

struct AppState;

namespace admission {

// gRsStudent on the students with these ids (by name); gExt and the window's tag stay as they
// are. Throws db::Error.
void OpenStudentsById(AppState& app, const QVector<qint32>& ids);

// OpenStudentsById, then the one admission window shown (or brought forward) inside the main
// window. Nothing happens without a main window. Throws db::Error.
void OpenStudentDetails(AppState& app, const QVector<qint32>& ids);

}  // namespace admission
