#pragma once
// The settings window "College Information": general and contact details, the academic years,
// the courses and combinations, the reservation percentages, the fee heads and fee codes and the
// SMS gateway. Most changes wait in the window until "Save && Exit"; "Close" drops them. The
// percentages, the fee heads, the fee downloads and the option "Start Nudi on Startup" are
// stored the moment they are entered.

#include "settings/AcademicYears.h"
#include "settings/CourseSchemes.h"
#include "settings/FeeCodes.h"
#include "settings/ReservationPercentages.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class LimitedTextBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
struct AppState;

// For the main window's System > Settings: a new settings window, shown inside parent's window,
// whose Save & Exit gives that window its new title.
QWidget* MakeSchoolInfoWindow(AppState& app, QWidget* parent);

class frmSchoolInfo : public QWidget {
    Q_OBJECT
public:
    // The one window: made and loaded when none is open, else brought to the front.
    static frmSchoolInfo* showWindow(AppState& app, QWidget* parent = nullptr);
    // The open window, or nullptr.
    static frmSchoolInfo* instance();

    explicit frmSchoolInfo(AppState& app, QWidget* parent = nullptr);
    ~frmSchoolInfo() override;

    // The buttons and reactions, also for tests.
    void cmdSave_Click();
    void cmdNewAccYear_Click();
    void cmdNewCourse_Click();
    // Clears the class rows of students no longer in the register (the button is never shown).
    void cmdRefresh_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdBrowse_Click(int index);
    void imgSchoolLogo_DblClick();
    // Leaving the SMS gateway box: a typed address is checked and becomes the list's entry; one
    // that cannot be used is refused and the previous address comes back.
    void lstSMSGateway_LostFocus();
    void lstSchemes_DblClick();
    void lstSchemes_Delete();
    void placeEntry(schoolinfo::PercentTable table);
    void SaveReservationCell();

    // The fee heads.
    void cmdNewFee_Click();
    void cmdFeeOK_Click();
    void cmdFeeCancel_Click();
    void cmdFeeEdit_Click();
    void cmdFeeDelete_Click();
    // Places txtFee over the fee of the current row of gdHeads.
    void placeFeeEditor();
    void SaveHeadFeeCell();

    // The fee codes.
    // Places txtFeeEntry over the current cell of gdFee when it is a description.
    void placeFeeEntry();
    void CommitFeeCodeCell();
    void cmdApply_Click();
    void ShowDistribution(const QString& distribution);
    QString TickedHeadIds() const;
    bool feeCodesChanged() const { return feeCodesChanged_; }

    // The fee structure and fee code downloads.
    void cmdSync_Click();
    void cmdDownload_Click();
    // Whether a download is under way (from the press to the label's return to rest).
    bool downloading() const { return downloading_; }
    // How long the label shows how a download ended before it returns to rest (a second; tests
    // shorten it).
    static void setRestPause(int milliseconds);

    // The logo picture chosen in this window, empty when none.
    const QString& chosenLogo() const { return logoFile_; }
    const schoolinfo::SchemeList& schemes() const { return schemes_; }

signals:
    // Save & Exit made a year current: the main window's title from now on.
    void mainTitleChanged(const QString& title);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralTab(QWidget* page);
    void buildAcademicTab(QWidget* page);
    void buildCoursesTab(QWidget* page);
    void buildCourseEditor();
    void buildReservationTab(QWidget* page);
    void buildContactTab(QWidget* page);
    void buildSmsTab(QWidget* page);
    void buildFeeHeadsTab(QWidget* page);
    void buildFeePanel();
    void buildFeeCodesTab(QWidget* page);

    void loadAll();
    void loadStep(const char* what, const std::function<void()>& step);
    void showYearFields(const schoolinfo::YearFields& f);
    schoolinfo::YearFields yearFields() const;
    void lstAccYear_Click(int index);
    void lstCourse_Click(int index);
    void chkAskPhoto_Click();
    void tabChanged(int index);
    void fillSchemeList();
    void fillPercentGrid(QTableWidget* grid, schoolinfo::PercentTable table);
    void setEditorOpen(bool open, bool disableWindow);
    QTableWidget* gridOf(schoolinfo::PercentTable table) const;

    void LoadFeeHeads();
    void LoadFeeCodeGrid();
    void feeHeadRowChanged(int row);
    qint64 feeHeadId(int row) const;
    bool feeHeadKeyPress(QKeyEvent* key);
    bool feeCodeKeyPress(QKeyEvent* key);
    bool rowHasFeeCode(int row) const;
    int sexPosition() const;
    void refreshTicks();
    std::vector<schoolinfo::FeeCodeRow> feeCodeRows() const;

    // Opening steps of a download and its request: the answer's text, or nothing when the
    // download ends here (its closing steps are left to the caller).
    std::optional<QString> fetchFeeFile(QLabel* animation, const QString& path);
    void setDownloadRunning(bool running);
    void endDownload();
    int collegeType() const;
    AppState& app_;
    bool loading_ = true;
    QString logoFile_;
    schoolinfo::SchemeList schemes_;
    schoolinfo::YearFields shownYear_;
    bool entryShown_ = false;
    schoolinfo::PercentTable entryTable_ = schoolinfo::PercentTable::Category;
    QStringList loadFailures_;
    bool feeEditorShown_ = false;
    bool feeEntryShown_ = false;
    bool feeCodesChanged_ = false;
    bool downloading_ = false;
    bool requestRunning_ = false;
    bool cancelRequested_ = false;

    QTabWidget* SSTab1_ = nullptr;
    QPushButton* cmdNewCourse_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;

    // General
    QLabel* lblCollege_ = nullptr;
    QLineEdit* txtClgCode_ = nullptr;
    QCheckBox* chkComposit_ = nullptr;
    QComboBox* lstArea_ = nullptr;
    QComboBox* lstCollegeType_ = nullptr;
    QComboBox* lstManagement_ = nullptr;
    QComboBox* lstEduType_ = nullptr;
    QLineEdit* txtHesaru_ = nullptr;
    QLineEdit* txtSthala_ = nullptr;
    QLabel* imgSchoolLogo_ = nullptr;

    // Academic
    QComboBox* lstAccYear_ = nullptr;
    QPushButton* cmdNewAccYear_ = nullptr;
    std::array<QDateEdit*, 2> dtpStart_{};
    std::array<QDateEdit*, 2> dtpEnd_{};
    QLineEdit* txtYRCode_ = nullptr;
    QLineEdit* txtTCNumber_ = nullptr;
    LimitedTextBox* txtGO_ = nullptr;
    QLineEdit* txtPhotoPath_ = nullptr;
    QLineEdit* txtBackupPath_ = nullptr;
    std::array<QPushButton*, 2> cmdBrowse_{};
    QCheckBox* chkNudi_ = nullptr;
    QCheckBox* chkAskPhoto_ = nullptr;
    QCheckBox* chkBackupPhoto_ = nullptr;

    // Courses
    QTreeWidget* lstSchemes_ = nullptr;
    QFrame* picCourse_ = nullptr;
    QComboBox* lstCourse_ = nullptr;
    std::array<QComboBox*, 4> lstSubjects_{};
    QSpinBox* txtIntake_ = nullptr;
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

    // Reservation
    QTableWidget* gdCategory_ = nullptr;
    QTableWidget* gdReservation_ = nullptr;
    QLineEdit* txtEntry_ = nullptr;

    // Fee Heads
    QWidget* feeHeadsEdits_ = nullptr;  // everything of the tab a download leaves alone
    QTableWidget* gdHeads_ = nullptr;
    QLineEdit* txtFee_ = nullptr;
    QPushButton* cmdNewFee_ = nullptr;
    QPushButton* cmdFeeEdit_ = nullptr;
    QPushButton* cmdFeeDelete_ = nullptr;
    QFrame* fraFee_ = nullptr;
    QLineEdit* txtHead_ = nullptr;
    QLineEdit* txtNote_ = nullptr;
    QPushButton* cmdFeeOK_ = nullptr;
    QPushButton* cmdFeeCancel_ = nullptr;
    QPushButton* cmdSync_ = nullptr;
    QLabel* lblSync_ = nullptr;
    QLabel* Animation1_ = nullptr;

    // Fee Stucture
    QWidget* feeCodesEdits_ = nullptr;
    QTableWidget* gdFee_ = nullptr;
    QLineEdit* txtFeeEntry_ = nullptr;
    QListWidget* lstSex_ = nullptr;
    QTreeWidget* lstFeeDistro_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdDownload_ = nullptr;
    QLabel* Animation2_ = nullptr;

    // Contact
    LimitedTextBox* txtAddress_ = nullptr;
    LimitedTextBox* txtVilasa_ = nullptr;
    QLineEdit* txtTaluk_ = nullptr;
    QLineEdit* txtDistrict_ = nullptr;
    QLineEdit* txtState_ = nullptr;
    QLineEdit* txtPinCode_ = nullptr;
    QLineEdit* txtPhone_ = nullptr;
    QLineEdit* txtFax_ = nullptr;
    QLineEdit* txtMobile_ = nullptr;
    QLineEdit* txtEmail_ = nullptr;

    // SMS
    QComboBox* lstSMSGateway_ = nullptr;
    bool checkingGateway_ = false;
    QLineEdit* txtSMSuid_ = nullptr;
    QLineEdit* txtSMSpwd_ = nullptr;
    LimitedTextBox* txtSMSFooter_ = nullptr;
};
