#pragma once
// The sign-in window. Shown modally by start-up (the first sign-in) and by Change User; it tells
// the two apart by whether a user is signed in (gUserId not 0).

#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;
struct AppState;

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(AppState& app, QWidget* parent = nullptr);

    // OK: the sign-in check.
    void cmdOK_Click();
    // Cancel: at the first sign-in the dialog ends rejected (the program ends); under Change User
    // it closes and nothing changes.
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& app_;
    QLineEdit* txtUserName_;
    QLineEdit* txtPassword_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    bool closingAllowed_ = false;
};
