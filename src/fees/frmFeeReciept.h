#pragma once
// The receipt book: the stored receipts of all students or of one, filtered by day or range, with
// Details, New and Print, and the collection statements under the "Print" menu.

#include "fees/FeeBook.h"

#include <QDialog>

class QAction;
class QComboBox;
class QPushButton;
class QTreeWidget;
struct AppState;
namespace ui {
class DateBox;
}

class frmFeeReciept : public QDialog {
    Q_OBJECT
public:
    explicit frmFeeReciept(AppState& app, QWidget* parent = nullptr);

    // The book of one student, shown modally: the filter is hidden and the pickers disabled.
    void FeeReciept(qint32 studentId);
    // The same without showing the window.
    void prepareForStudent(qint32 studentId);
    // Refills the list.
    void LoadRecieptBook();
    // What the window does each time it becomes active: the pickers' range, then the list.
    void activate();

    void cmdDetails_Click();
    void cmdNew_Click();
    void cmdPrint_Click();
    // A statement: status 1 to 3, or 0 for the cumulative one.
    void printStatement(int status);

    qint32 bookStudentId() const { return bookStudentId_; }

protected:
    bool event(QEvent* e) override;

private:
    fees::BookFilter filter() const;
    // The id kept by the selected row, 0 when none is selected.
    qint32 selectedId() const;
    void filterChanged();

    AppState& app_;
    qint32 bookStudentId_ = 0;

    QComboBox* lstFilter_ = nullptr;
    ui::DateBox* dtpFrom_ = nullptr;
    ui::DateBox* dtpTo_ = nullptr;
    QTreeWidget* ListView1_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdDetails_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// The receipt book of one student (its sid), a new window each time, shown modally.
void ShowFeeReceiptForm(AppState& app, qint32 studentId, QWidget* parent = nullptr);
