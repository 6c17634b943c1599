#pragma once
// The admission window: one Students row at a time on five tabs, browsing the set its openers
// prepare in gRsStudent. Modes: 0 nothing shown (the set was empty at load), 1 browse, 2 new
// entry, 3 edit. New, Edit and Delete follow the user's rights; the entry flags live in the
// "Tag" property of cmdNew, cmdEdit and cmdCancel.

#include "admission/StudentRecord.h"
#include "admission/StudentSet.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
struct AppState;
namespace db {
class RecordSet;
}
namespace ui {
class DateBox;
}

class frmStudents : public QWidget {
    Q_OBJECT
public:
    // Runs the load: the lists, the order, the first row of gRsStudent.
    explicit frmStudents(AppState& app, QWidget* parent = nullptr);
    ~frmStudents() override;

    // Replaces the window's own save (SaveStudentRecord) with another, for tests; nullptr goes
    // back to the window's own.
    using SaveStudentRecordFn = std::function<bool(frmStudents& window)>;
    static void setSaveStudentRecord(SaveStudentRecordFn save);

    AppState& app() { return app_; }
    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    admission::StudentSet& students() { return set_; }
    // The id of the student the form shows (0 when none): what Edit's save and Delete act on.
    qint32 shownId() const { return shownId_; }
    // The order clause of the browsed set: " ORDER BY Name" or " ORDER BY AdmitNo".
    const QString& orderClause() const { return order_; }

    // The window's procedures.
    void ShowStudentRecord();
    void ClearStudentFields();
    void LockStudentFields(bool lock);
    void LoadDistrictInfo(int unused = 0);
    void LoadTalukInfo(int selector);
    void LoadSubjectsAndSchemes();
    void SelectScheme(const QString& code);
    void LoadCasteList();
    void FillNameList();
    void GotoStudent(int position);
    // Checks the entry and writes it into Students (a new row in new mode, the shown row
    // otherwise): true when stored (the window is then in edit mode on that row), false when
    // refused or not stored (its message shown). The one save of the window: OK and, during a
    // new entry, the picture menu store through it.
    bool SaveStudentRecord();

    // An opener filled gRsStudent anew while the window is open: in browse or empty mode the
    // window shows the new set's first row and refills the name lists; during an entry it takes
    // the new set when the entry ends.
    Q_INVOKABLE void studentsChanged();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildPersonalTab();
    QWidget* buildAddressTab();
    QWidget* buildFamilyTab();
    QWidget* buildQualificationTab();
    QWidget* buildAdmissionTab();
    void wireCommands();

    void load();
    void activate();
    void takeStudents();
    void clearNameLists();
    void showRecordPosition();

    // Commands.
    void cmdNewClick();
    void cmdEditClick();
    void cmdOKClick();
    void cmdCancelClick();
    void cmdDelClick();
    void navigate(const QString& command);
    void sortBy(bool byName);
    void cmdPayBillClick();
    void endEntry();

    // Storing and the admission number.
    bool storeEntry();
    admission::StudentForm readForm() const;
    void proposeAdmissionNumber();
    void cmdAutoNoClick();

    // Field entry: the Enter chain, the drop-downs on the Down arrow, the handlers of a field
    // taken or left, the district and taluk links and the entry aids.
    void wireEntry();
    bool entryEvent(QObject* watched, QEvent* event);
    void focusField(QWidget* target);
    void fieldLeft(QObject* field);
    void districtChosen(QComboBox* district, QComboBox* taluk);
    void talukChosen(QComboBox* taluk, QComboBox* district);
    void computeMarks();
    void cmdCopyAddressClick();

    // Finding a student.
    void nameSearch();
    void admitNoSearch();
    void runSearch(const QString& sql, const QVariantList& values);

    // The picture menu: opened by a mouse button released over the photo or the signature.
    void buildPhotoMenu();
    bool pictureEvent(QObject* watched, QEvent* event);
    void attachPicture(bool signature);
    void removePicture(bool signature);
    void mnuInstructionClick();
    // Where a row's pictures lie: the folder of its stored admission year, its sid (the ID when
    // sid is 0) and its ID. None when there is no row or no admission date.
    struct PictureSpot {
        QString folder;
        qint64 sid = 0;
        qint64 id = 0;
    };
    std::optional<PictureSpot> pictureSpot(const db::RecordSet& row, qint32 fallbackId) const;

    // Display steps.
    void showPictures(const db::RecordSet& row, bool& failed, QString& description);
    bool showFinalTC(qint32 sid);

    AppState& app_;
    admission::StudentSet& set_;
    int mode_ = 0;
    QString order_;
    bool loading_ = false;
    bool listGuard_ = false;
    bool pendingSet_ = false;
    qint32 shownId_ = 0;
    QHash<QObject*, std::function<void()>> enterChain_;
    QSet<QObject*> dropDownLists_;

public:
    // The controls, by the names they carry.
    QTabWidget* tabInfo = nullptr;
    QLineEdit* txtEName = nullptr;
    QLineEdit* txtKName = nullptr;
    QComboBox* lstEName = nullptr;
    QComboBox* lstKName = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblRecPos = nullptr;
    QLabel* imgName = nullptr;
    QMenu* mnuSort = nullptr;
    QAction* mnuSortName = nullptr;
    QAction* mnuSortAdmit = nullptr;
    QPushButton *cmdNew = nullptr, *cmdEdit = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr, *cmdDel = nullptr;
    QPushButton *cmdMoveFirst = nullptr, *cmdPrev = nullptr, *cmdNext = nullptr, *cmdMoveLast = nullptr;
    QPushButton* cmdPayBill = nullptr;

    QGroupBox *fraStuInfo = nullptr, *fraFitness = nullptr, *fraPerm = nullptr, *fraTemp = nullptr;
    QGroupBox *fraGuardian = nullptr, *fraFather = nullptr, *fraMother = nullptr, *fraEdu = nullptr;
    QGroupBox *fraOffice = nullptr, *fraFinalTC = nullptr;

    // Personal Info.
    QRadioButton* optSex[2] = {};
    QComboBox* lstHandicap = nullptr;
    ui::DateBox* dtpDOB = nullptr;
    QLineEdit* txtDateWords = nullptr;
    QLabel* imgDOB = nullptr;
    QLineEdit *txtBirthPlace = nullptr, *txtTown = nullptr, *txtNationality = nullptr, *txtSpokenLang = nullptr;
    QComboBox *lstDistrict = nullptr, *lstTaluk = nullptr, *lstReligion = nullptr, *lstCaste = nullptr;
    QComboBox *lstCategory = nullptr, *lstMotherTounge = nullptr, *lstRes = nullptr;
    QLineEdit *txtHeight = nullptr, *txtWeight = nullptr, *txtBlood = nullptr, *txtHealthInfo = nullptr;
    QLabel *imgStudent = nullptr, *imgSign = nullptr;
    QMenu* mnuPhoto = nullptr;
    QAction *mnuStudent = nullptr, *mnuStudentRem = nullptr, *mnuSign = nullptr, *mnuSignRem = nullptr;
    QAction* mnuInstruction = nullptr;
    // Address.
    QLineEdit *txtPAddress = nullptr, *txtPPin = nullptr, *txtPPhone = nullptr, *txtPEmail = nullptr;
    QComboBox *lstPTaluk = nullptr, *lstPDistrict = nullptr, *lstPState = nullptr;
    QLineEdit *txtCAddress = nullptr, *txtCPin = nullptr, *txtCPhone = nullptr, *txtCEmail = nullptr;
    QComboBox *lstCTaluk = nullptr, *lstCDistrict = nullptr, *lstCState = nullptr;
    QCheckBox* optGuardian = nullptr;
    QPushButton* cmdCopyAddress = nullptr;
    QLineEdit *txtGuardian = nullptr, *txtGAddress = nullptr, *txtGPhone = nullptr, *txtGEmail = nullptr;
    // Family Status.
    QLineEdit *txtFather = nullptr, *txtTande = nullptr, *txtFQualification = nullptr, *txtFJob = nullptr;
    QLineEdit *txtMother = nullptr, *txtTayi = nullptr, *txtMQualification = nullptr, *txtMJob = nullptr;
    QComboBox *optfLiving = nullptr, *optMLiving = nullptr;
    QComboBox* lstBrothers[4] = {};
    QLineEdit *txtIncome = nullptr, *txtnDependents = nullptr;
    // Qualification.
    QComboBox* txtPrevClass = nullptr;
    QLineEdit *txtLastSchool = nullptr, *txtClsStudied = nullptr, *txtSSLCReg = nullptr, *txtSSLCYr = nullptr;
    QCheckBox* chkEligible2Promote = nullptr;
    QComboBox* lstStudyMedium = nullptr;
    QLineEdit *txtTCNumber = nullptr, *txtCrafts = nullptr, *txtMarks = nullptr, *txtMaxMarks = nullptr;
    QLineEdit* txtPercentage = nullptr;
    ui::DateBox* dtpTCDate = nullptr;
    QRadioButton* optSession[2] = {};
    // Admission.
    QCheckBox *chkTransfer = nullptr, *chkMan = nullptr;
    QLineEdit *txtRegNo = nullptr, *txtAdmitNo = nullptr;
    QPushButton* cmdAutoNo = nullptr;
    ui::DateBox* dtpDateAdmit = nullptr;
    QRadioButton* optClass[2] = {};
    QRadioButton* optAdmType[2] = {};
    QComboBox *lstMediumAdmitted = nullptr, *lstLang1 = nullptr, *lstLang2 = nullptr, *lstScheme = nullptr;
    QComboBox *lstFeeCode = nullptr, *lstExtra = nullptr;
    QLineEdit *txtFinalTCNo = nullptr, *txtFinalTCDate = nullptr, *txtLastClass = nullptr;
};

// The window factory for the main window's services.
QWidget* MakeStudentsWindow(AppState& app, QWidget* parent);
