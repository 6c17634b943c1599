#pragma once
// The transfer-certificate register "TC Register", one instance, shown modeless at a fixed size:
// the issue years of the register kind it was opened for (gExt), the certificates of the chosen
// year, the commands on the certificate chosen with the mouse, and the import of certificates
// from a filled TC workbook.

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QTreeWidget;
struct AppState;

class frmTCReg : public QWidget {
    Q_OBJECT
public:
    explicit frmTCReg(AppState& app, QWidget* parent = nullptr);

    // Fills the list for the entry chosen in lstTCRegYear.
    void lstTCRegYear_Click();
    // The certificate under the mouse release becomes the selected student.
    void lstTCReg_MouseUp();
    void cmdDetails_Click();
    void cmdNewTC_Click();
    void cmdAdmDetails_Click();
    void cmdDel_Click();
    void cmdTCFormat_Click();
    // Imports certificates from a workbook the user chooses and writes each row's result into it.
    void cmdImport_Click();

    qint32 selectedStudent() const { return selected_; }
    qint32 registerKind() const { return registerKind_; }

    // What "Admission Details" opens for the selected student (the admission window unless
    // replaced).
    void setAdmissionOpener(std::function<void(AppState&, qint32)> opener) { openAdmission_ = std::move(opener); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void showFailure(const QString& why);

    AppState& app_;
    qint32 registerKind_ = 0;
    qint32 selected_ = 0;
    std::function<void(AppState&, qint32)> openAdmission_;

    QComboBox* lstTCRegYear_ = nullptr;
    QTreeWidget* lstTCReg_ = nullptr;
    QPushButton* cmdDetails_ = nullptr;
    QPushButton* cmdNewTC_ = nullptr;
    QPushButton* cmdAdmDetails_ = nullptr;
    QPushButton* cmdDel_ = nullptr;
    QPushButton* cmdImport_ = nullptr;
    QPushButton* cmdTCFormat_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

// The window for the main window's two TC Register commands; deleted when it closes.
QWidget* MakeTCRegisterWindow(AppState& app, QWidget* parent);
