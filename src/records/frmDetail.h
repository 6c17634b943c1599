#pragma once
// The student reports window "Student Reports": finds a student by admission year, class, name
// or admission number, shows the student's details, photo, signature and marks by year, and
// shows the student's reports in its own viewer. The searches and the panel's data work are in
// StudentSearch and StudentPanel; the reports in StudentReports.

#include "platform/ui/Prompts.h"
#include "records/StudentCertificates.h"
#include "records/StudentSearch.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTimer;
class QTreeWidget;
class ReportOpening;
class ReportPane;
struct AppState;

class frmDetail : public QWidget {
    Q_OBJECT
public:
    explicit frmDetail(AppState& app, QWidget* parent = nullptr);
    ~frmDetail() override;

    // The font of a control by the window's language: English always here.
    void SetFont(QWidget* control);

    // The window state the report operations share.
    qint32 selectedSid() const { return SelectedSid; }
    const QString& reportYear() const { return ReportYear; }
    int admissionYear() const { return AdmissionYear; }
    bool englishMode() const { return EnglishMode; }
    // The report last opened by the window (not open before the first).
    ReportOpening& report() { return *oReport; }
    bool viewerVisible() const;

    // The commands, as their buttons run them.
    void SelectStudent();
    void ShowStudentInfo();
    void ShowYearMarks();
    void runSearch();
    void show_();
    void print();
    void settings();
    void details();
    void close_();

    // The report operations of the Show command. Each opens its template through the window's
    // one ReportOpening, which drops the section handlers of the report before.
    void ShowBasicInfoReport();
    // Built and shown for the examination chosen in lstItem; the Show command only beeps for it.
    void ShowProvisionalMarksCard();
    // The progress card of the examination chosen in lstItem, in English or Kannada by chkEngRep.
    void ShowProgressCard();
    // The certificates: character and study (English or Kannada by chkEngRep, the logo in their
    // details) and rural study (Kannada values, no logo).
    void ShowCharCert();
    void ShowStudyDobCertificate();
    void ShowRuralCertificate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLeft(QWidget* side);
    void buildRight(QWidget* side);
    void buildCommands(QWidget* frame);
    void load();
    void onCourse();
    void onRegister();
    void onMode(int index);
    void onYear();
    void onClass();
    void onReport();
    void onHeader(int column);
    void refillClasses();
    void fillSearchList(const QVector<records::FoundStudent>& found);
    std::optional<qint32> course() const;
    int ext() const;
    records::SearchMode mode() const;
    // Runs a step; a failure is shown in a message and the window stays usable.
    bool guarded(const std::function<void()>& step);
    // Hands the report's pages to the viewer and shows it; for a report with the college logo, a
    // logo that cannot be read is told afterwards.
    void viewReport(bool withLogo = true);
    // Shows a message of a report operation.
    void tell(const QString& text, ui::Icon icon, const QString& title);
    // Opens a study or rural-study certificate; a failure is told naming its template.
    void showCertificate(const QString& templateName, const std::function<records::CertificateOpening()>& make);

    AppState& app_;
    qint32 SelectedSid = 0;
    QString ReportYear;
    int AdmissionYear = 0;
    bool EnglishMode = false;
    std::unique_ptr<ReportOpening> oReport;
    bool sortAscending_ = true;
    bool sorted_ = false;
    bool showingMessage_ = false;

    QComboBox* lstCourse = nullptr;
    QComboBox* lstExt = nullptr;
    QRadioButton* optRegister[3] = {};
    QComboBox* lstAdmReg = nullptr;
    QComboBox* lstClass = nullptr;
    QComboBox* lstFilter = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lstSrcKeyList = nullptr;
    QComboBox* lstReport = nullptr;
    QComboBox* lstItem = nullptr;
    QCheckBox* chkEngRep = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdSettings = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPay = nullptr;
    QPushButton* cmdAdmDetails = nullptr;
    QPushButton* cmdTCReg = nullptr;
    QPushButton* cmdClose = nullptr;

    QStackedWidget* right_ = nullptr;
    QLabel* imgStudent = nullptr;
    QLabel* imgSign = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtFather = nullptr;
    QLineEdit* txtMother = nullptr;
    QDateEdit* dtpDOB = nullptr;
    QTabWidget* stTab = nullptr;
    QLineEdit* txtReligion = nullptr;
    QLineEdit* txtCaste = nullptr;
    QLineEdit* txtCategory = nullptr;
    QPlainTextEdit* txtAddress = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtEmail = nullptr;
    QComboBox* lstAccKey = nullptr;
    QTreeWidget* lstView = nullptr;
    QComboBox* lstFeeCode = nullptr;
    QTreeWidget* lstFee = nullptr;
    QTextEdit* rtMemo = nullptr;
    ReportPane* Crystal = nullptr;
    QTimer* tmrRefresh = nullptr;
};

// The window as the main window makes it (deleted when closed).
QWidget* MakeDetailWindow(AppState& app, QWidget* parent);
