#pragma once
// The fee receipt window: one receipt for entry or review, with the payer block, number, date,
// fee code, the heads grid with its cell editor, remarks and total, and Save, Print, Cancel Bill
// or Delete. The data work is in FeeReceipts.h.

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
struct AppState;

class frmFee : public QDialog {
    Q_OBJECT
public:
    explicit frmFee(AppState& app, QWidget* parent = nullptr);

    // Opens the receipt of that number in the current year (0: a new receipt for the student,
    // 0 for none) and shows the window modally.
    void Fee(qint32 receiptNo, qint32 studentId);
    // The same for a stored receipt by its id, whatever its year.
    void FeeById(qint32 receiptId, qint32 studentId);

    // The loading steps without showing the window; the show methods above use them.
    void loadNumber(qint32 receiptNo, qint32 studentId);
    void loadId(qint32 receiptId, qint32 studentId);
    // A new receipt shown without Fee: the title stays "Fee Reciept" and the number box enabled.
    void loadUntitled();

    // The commands of the buttons and the picker, and the grid's editor.
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdNew_Click();
    void cmdBrowse_Click();
    // Opens the cell editor over the current cell (nothing for a paid or cancelled receipt).
    void openEditor();
    // Commits the editor's text to the current cell and moves down.
    void commitEntry();
    // Fills the grid with the heads of a fee code.
    void FillHeadsGrid(int code);
    // Selects a fee-code list position as the program does (fills the grid unless loading).
    void selectFeeCode(int position);

    qint32 receiptId() const { return receiptId_; }
    qint32 studentId() const { return studentId_; }
    bool isLoading() const { return isLoading_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void commonSetUp();
    void loadStored(qint32 id);
    void setNumberTitle(qint32 number);
    void clearGrid();
    void setRow(int row, const QStringList& cells);
    // Stores the receipt: true when it was stored or there was nothing to store, false on a
    // refusal or failure already shown.
    bool saveStep();
    int status() const;

    AppState& app_;
    QString payerText_;
    bool isLoading_ = true;
    qint32 studentId_ = 0;
    int studentSex_ = -1;
    qint32 receiptNo_ = 0;
    qint32 receiptId_ = 0;
    QTime time_;
    // The academic year of a stored receipt; empty for a new one (the current year).
    QString receiptYear_;

    QPlainTextEdit* txtName_ = nullptr;
    QPushButton* cmdBrowse_ = nullptr;
    QLineEdit* txtReciept_ = nullptr;
    QDateEdit* dtpDate_ = nullptr;
    QComboBox* lstFeeCode_ = nullptr;
    QCheckBox* chkApplicable_ = nullptr;
    QTableWidget* lstReciept_ = nullptr;
    QLineEdit* txtFeeEntry_ = nullptr;
    QPlainTextEdit* txtRemarks_ = nullptr;
    QLineEdit* txtTotal_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};
