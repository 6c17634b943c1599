#pragma once
// The first-run setup wizard: the college code, then either the institution's details and
// contact details written into the institution row, or the college's backup fetched from the
// maker's server; every way out ends the program, which is then started again.

#include "maintenance/DownloadMeter.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
struct AppState;
struct InstitutionDetails;

class frmInit : public QDialog {
    Q_OBJECT
public:
    // endProgram ends the program (in tests it is only recorded; the window then closes).
    frmInit(AppState& app, std::function<void()> endProgram, QWidget* parent = nullptr);

    int wizardStep() const { return wizardStep_; }
    bool downloading() const { return downloading_; }

    QGroupBox* frame1() const { return Frame1_; }
    QGroupBox* frame2() const { return Frame2_; }
    QGroupBox* frame3() const { return Frame3_; }
    QLabel* lblProg() const { return lblProg_; }
    QProgressBar* progressBar1() const { return ProgressBar1_; }
    QLabel* animation1() const { return Animation1_; }
    QTimer* timer1() const { return Timer1_; }

public slots:
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdExit_Click();
    void Timer1_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QLineEdit* addLine(QWidget* frame, class QFormLayout* form, const char* name, const QString& label);
    void normalise(QObject* box);
    void normalisePage(int step);
    InstitutionDetails details() const;
    void saveDetails();
    void restoreFromServer();
    void finish();
    void playAnimation(bool on);

    AppState& app_;
    std::function<void()> endProgram_;
    int wizardStep_ = 0;
    bool downloading_ = false;
    bool cancelRequested_ = false;
    bool ended_ = false;
    // The progress line, bar and clip of the server backup's download; the speed halved per tick.
    DownloadMeter meter_{this, DownloadMeter::SpeedRule::Halved};

    QWidget* opening_;
    QGroupBox* Frame3_;
    QGroupBox* Frame1_;
    QGroupBox* Frame2_;
    QLineEdit* txtCode_;
    QCheckBox* chkServer_;
    QLineEdit* txtName_;
    QLineEdit* txtPlace_;
    QPlainTextEdit* txtAddress_;
    QLineEdit* txtTaluk_;
    QComboBox* lstDistrict_;
    QLineEdit* txtState_;
    QLineEdit* txtPinCode_;
    QLineEdit* txtPhone_;
    QLineEdit* txtMobile_;
    QLineEdit* txtFax_;
    QLineEdit* txtEmail_;
    QPushButton* cmdBack_;
    QPushButton* cmdNext_;
    QPushButton* cmdExit_;
    QLabel* lblProg_;
    QProgressBar* ProgressBar1_;
    QLabel* Animation1_;
    QTimer* Timer1_;
};
