#pragma once
// The class grid, shown modal in one of two modes fixed while it is open: "Attendance Entry"
// (each student's classes attended in a subject up to a month's end, with the classes held as
// the maximum) and "Marks Entry" (the marks of the seven examinations with the maximum marks).
// A class and subject are chosen through the attendance selector, an item (month or
// examination) from lstMonth; the grid lists the students with their stored values, which are
// typed into an editor laid over the value cell. The maximum can be locked, which freezes it and
// the values. In attendance mode a month can be counted from the daily attendance.

#include "attendance/MonthlyGrid.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct AppState;

namespace attendance {
class ClassSubjectSelector;
}

// The grid's columns.
enum GridColumn { kGridSid, kGridRollNo, kGridName, kGridSubNo, kGridIaoId, kGridValue, kGridColumns };

class frmAttendm : public QDialog {
    Q_OBJECT
public:
    // The mode is app.gMarksMode (0 attendance, 1 marks) as it stands now.
    explicit frmAttendm(AppState& app, QWidget* parent = nullptr);
    ~frmAttendm() override;

    void FillMonthItems();
    void FillTestItems();
    // Cuts the grid back to its heading row and one row; with keep 0 the first row's student
    // columns are emptied and keep becomes 2.
    void ClearGrid(qint16& keep);
    // Loads the students of the chosen class, subject, part and item with their values and the
    // item's maximum; nothing happens until all of them are chosen.
    void LoadAttendanceGrid();
    // Stores a value while one waits to be stored: row 0 the current row and the current cell's
    // text, row r >= 1 the r-th student and the text of the value column.
    void SaveGridCell(qint16 row);
    // Normalises the maximum box and stores it as the item's maximum (not while locked).
    void MaxValidation();

    void cmdAttImport_Click();
    void cmdImport_Click();
    void cmdClose_Click();
    // A click on the seen padlock: imgUnlock locks, imgLock unlocks.
    void imgUnlock_Click();
    void imgLock_Click();

    // The window's state, for the tests.
    bool gridLoaded() const { return gridLoaded_; }
    bool ready() const { return ready_; }
    bool pendingSave() const { return pendingSave_; }
    bool locked() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildGrid();
    void placeControls();
    bool marksMode() const { return mode_ == 1; }
    bool practical() const;
    bool hasGridChoice() const;
    attendance::GridChoice currentChoice() const;
    void showMax(const marks::PartMax& max);
    void applyLock(bool locked);
    void lockClicked(bool lock);

    // The in-cell editor.
    void openEditor(bool takeFocus = true);
    // Hides the editor, giving the focus to focusTo (nullptr: to the grid when the editor has it).
    void hideEditor(QWidget* focusTo = nullptr);
    // The key handling of the editor; true when the key was used up. key 0: no key (a press on
    // the grid).
    bool editorKey(int key);
    bool maxMissing();
    bool aboveMax() const;
    void commitEntry();
    void moveEditor(int key);
    void gridPressed();
    void focusMoved(QWidget* from, QWidget* to);
    void editorLeft();
    void leaveCell(int previousRow);
    void saveRow(int tableRow, const QString& text);
    // Moves the focus from code without running the focus-leave checks.
    void quietFocus(QWidget* to);
    // Runs a step, reporting a database failure to the user.
    template <typename Step>
    void guarded(Step&& step);

    AppState& app_;
    int mode_ = 0;
    attendance::ClassSubjectSelector* selector_ = nullptr;
    QComboBox* lstMonth_ = nullptr;
    QLineEdit* txtMax_ = nullptr;
    QLabel* imgLock_ = nullptr;
    QLabel* imgUnlock_ = nullptr;
    QLineEdit* txtEntry_ = nullptr;
    QPushButton* cmdAttImport_ = nullptr;
    QPushButton* cmdImport_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QLabel* lblItem_ = nullptr;
    QLabel* Label1_4_ = nullptr;
    QTableWidget* dbGrid_ = nullptr;
    QList<QLabel*> captions_;

    std::vector<attendance::GridRow> rows_;
    bool gridLoaded_ = false;
    bool ready_ = false;
    bool pendingSave_ = false;
    int quietFocus_ = 0;
};

// The window for the main window's Monthly Attendance and Marks Entry commands, in the mode of
// app.gMarksMode, deleted when it closes.
QWidget* MakeAttendmWindow(AppState& app, QWidget* parent);
