#pragma once
// The transfer-certificate window "TC Issue", one instance, shown modeless: the certificate of
// one student with its number and sixteen entries, proposed from the admission register, the
// subject catalogue and the class list for a student without one; Save, Print TC, Duplicate
// Copy and unlocking by a click on the locked padlock.
//
// An opener writes the student's sid as text into the property "Tag" of txtStudent ("0" for no
// student) and shows the window; the student is loaded when the window is next activated.

#include "records/TCRecord.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
struct AppState;

namespace ui {
class DateBox;
}

namespace records {

// What the window keeps for the whole run of the program, across closing and reopening.
struct TCIssueState {
    qint32 currentStudent = 0;
    // The number the loaded row had when "..." last proposed a new one, and whose it is.
    std::optional<QString> previousNumber;
    qint32 previousOf = 0;
    // The count of printed certificates after the last Print TC (0 until one is confirmed).
    qint32 printCount = 0;
};
TCIssueState& tcIssueState();

}  // namespace records

class frmTCIssueReg : public QWidget {
    Q_OBJECT
public:
    explicit frmTCIssueReg(AppState& app, QWidget* parent = nullptr);
    ~frmTCIssueReg() override;

    // The open window, or nullptr.
    static frmTCIssueReg* instance();
    // The open window, or a new one (deleted when it closes).
    static frmTCIssueReg* instanceFor(AppState& app, QWidget* parent);

    // Loads the student named by the tag of txtStudent unless it is 0.
    void Form_Activate();
    void LoadTCStudent(qint32 studentId);
    void FillTCFromRecord(const records::TCRow& row);
    void ClearTCEntry();
    QString GetTCNumber(qint32 studentId, bool newNumber);

    void cmdNewNumber_Click();
    // The student picker; a student chosen there is loaded.
    void cmdBrowse_Click();
    void cmdSave_Click();
    void cmdReport_Click();
    void cmdDuplicateTC_Click();
    void imgLock_Click(int index);
    // Shows the certificate in a report window and asks whether it came out.
    bool PrintTCAndConfirm();

    // The entries as the boxes hold them.
    records::TCEntries entries() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* addText(const char* name, int maxLength);
    ui::DateBox* addDate(const char* name, const QDate& first);
    void buildPanel();
    // Widens the boxes to the longest values a student of the college can have in them.
    void fitBoxesToLongestValues();
    bool canPrint() const;
    void setPrintEnabled(bool on);
    void setDuplicateEnabled(bool on);
    void showPadlocks(bool open, bool locked);
    void showFailure(const QString& why);
    void runLoad(qint32 studentId);

    AppState& app_;
    bool loaded_ = false;        // a student's certificate or new entry is shown
    int mode_ = 1;               // 1 row loaded (or none yet), 2 new entry
    std::optional<qint64> rowId_;
    bool changed_ = false;
    QString remembered_;
    QDate rememberedDate_;

    QLineEdit* txtTCNo_ = nullptr;
    QPushButton* cmdNewNumber_ = nullptr;
    QLineEdit* txtStudent_ = nullptr;
    QPushButton* cmdBrowse_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdReport_ = nullptr;
    QPushButton* cmdDuplicateTC_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QLabel* imgLock_[2] = {};
    QLabel* lblOrgTC_ = nullptr;
    QLabel* lblDupTC_ = nullptr;
    QScrollArea* picBase_ = nullptr;
    QWidget* picContainer_ = nullptr;
    QTimer* Timer1_ = nullptr;

    QLineEdit* txtSlNo_ = nullptr;
    QLineEdit* txtDOBWords_ = nullptr;
    QLineEdit* txtDOB_ = nullptr;
    QLineEdit* txtLastStandard_ = nullptr;
    QLineEdit* txtFld2_ = nullptr;
    QLineEdit* txtLanguage_ = nullptr;
    QLineEdit* txtSubjects_ = nullptr;
    ui::DateBox* dtpFld7_ = nullptr;
    QLineEdit* txtFld8_ = nullptr;
    QLineEdit* txtFld9_ = nullptr;
    QLineEdit* txtScholership_ = nullptr;
    QLineEdit* txtFld11_ = nullptr;
    QLineEdit* txtClassConducted_ = nullptr;
    QLineEdit* txtClassAttended_ = nullptr;
    ui::DateBox* dtpFld12_ = nullptr;
    ui::DateBox* dptTCApplication_ = nullptr;
    ui::DateBox* dtpTCIssue_ = nullptr;
    QLineEdit* txtCharecter_ = nullptr;
    QLineEdit* txtCRNo_ = nullptr;
};

// Writes the student's sid as text into the tag of txtStudent of the one issue window and shows
// it modeless (inside the main window when there is one) with the focus.
void ShowTCIssueWindow(AppState& app, qint32 studentId);
