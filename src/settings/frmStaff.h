#pragma once
// The staff register window "Staff details": browses the staff rows in name order one at a
// time, adds, corrects and deletes them, keeps each row's user account (user id, initial
// password, rights) and its photo and signature files. Modeless; deleted when it closes, so the
// next opening reads the rows again.

#include "settings/StaffRegister.h"
#include "settings/UserRightsChecks.h"

#include <QWidget>

#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
namespace ui {
class DateBox;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
struct AppState;

class frmStaff : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Browse, New, Edit };

    // Builds the window and runs its load: the picture folder, the designations, the staff
    // rows, the first row shown and the fields locked.
    explicit frmStaff(AppState& app, QWidget* parent = nullptr);
    ~frmStaff() override;

    Mode mode() const { return mode_; }
    const staff::StaffList& staffList() const { return list_; }
    const QString& staffPictureFolder() const { return pictureFolder_; }
    const staff::RightsChecks& rightsChecks() const { return rights_; }

    // Shows the current row (nothing but the buttons when there is none).
    void ShowStaffRecord();
    // Writes the boxes into a new row (isNew) or the current one, after the user-id tests.
    // False when the save was refused or failed; the user has been told why.
    bool SaveStaffRecord(bool isNew);
    // Locks (true) or frees the fields and frees (true) or locks the navigation.
    void LockStaffFields(bool lock);
    // Sets the rights boxes from a rights number; the rule runs for each box that changes.
    void ShowRightsChecks(qint16 rights);
    // The rights number the boxes make.
    qint16 RightsFromChecks() const { return rights_.RightsFromChecks(); }

    // The commands.
    void cmdMove_Click(int index);
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The user-id check, run when the focus leaves the user-id box for another control here.
    void txtUID_Validate();
    // A mouse press on the photo (signature false) or signature box.
    void picturePressed(bool signature, Qt::MouseButton button, const QPoint& globalPos);
    void mnuPhotoAttach_Click();
    void mnuPhotoDetach_Click();
    void mnuSignAttach_Click();
    void mnuSignDetach_Click();
    void mnuInstruction_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildPersonalTab();
    QWidget* buildContactTab();
    QWidget* buildSoftwareTab();
    void load();
    void setMode(Mode mode);
    void setUidLocked(bool locked);
    void syncRightsBoxes();
    void onRightsBoxToggled(int box, bool on);
    void showStatus(bool taken);
    staff::StaffEntry entryFromBoxes();
    void loadPictures();
    void showPicture(QLabel* box, const QImage& image);
    void attach(bool signature);
    void detach(bool signature);
    qint16 shownRowRights() const;
    void reportDatabaseError(const QString& what, const QString& message);

    AppState& app_;
    Mode mode_ = Mode::Browse;
    staff::StaffList list_;
    staff::RightsChecks rights_;
    QString pictureFolder_;

    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtHesaru_ = nullptr;
    QTabWidget* ctrTab_ = nullptr;

    QGroupBox* fraPersonal_ = nullptr;
    QRadioButton* optSex_[2] = {};
    QButtonGroup* sexGroup_ = nullptr;
    QLineEdit* txtEmpCode_ = nullptr;
    ui::DateBox* dtpDOB_ = nullptr;
    ui::DateBox* DTPicker1_ = nullptr;
    ui::DateBox* dtpDOA_ = nullptr;
    QComboBox* lstDesgn_ = nullptr;
    QComboBox* lstQualification_ = nullptr;
    QLabel* imgStaff_ = nullptr;
    QLabel* imgSign_ = nullptr;

    QGroupBox* fraContact_ = nullptr;
    QPlainTextEdit* txtCorr_ = nullptr;  // address under "Permanent" (cadd)
    QPlainTextEdit* txtPerm_ = nullptr;  // address under "Correspondence" (padd)
    QLineEdit* txtPhone1_ = nullptr;     // phone under "Permanent" (cPhone)
    QLineEdit* txtPhone_ = nullptr;      // phone under "Correspondence" (Phone)
    QLineEdit* txtEmail_ = nullptr;

    QLineEdit* txtUID_ = nullptr;
    QLabel* imgStatus_[2] = {};
    QPushButton* cmdUpdate_ = nullptr;
    QGroupBox* fraRights_ = nullptr;
    std::array<QCheckBox*, staff::kRightsBoxes> chkRights_{};

    QPushButton* cmdMove_[4] = {};
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;

    QMenu* mnuPhoto_ = nullptr;
};
