#pragma once
// The password window: the signed-in user gives their own account a new password.

#include <QDialog>

class QLineEdit;
class QPushButton;
struct AppState;

class frmPWD : public QDialog {
    Q_OBJECT
public:
    explicit frmPWD(AppState& app, QWidget* parent = nullptr);

    void cmdOK_Click();

private:
    void textChanged();

    AppState& app_;
    QLineEdit* txtPWD1_;
    QLineEdit* txtPWD2_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};
