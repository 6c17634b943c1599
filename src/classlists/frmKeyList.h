#pragma once
// The key-list browser "Student Keylist": the students of an admission register year or of one
// class of a key list, narrowed to a course or a combination, in a list the user sorts by any
// column. Its pop-up menu opens a student's admission record or receipt book, builds the
// admission statistics, filters boys or girls, searches by name and opens the export panel,
// which writes the chosen field groups to a workbook.

#include "classlists/KeyListBrowser.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;
struct AppState;

class frmKeyList : public QWidget {
    Q_OBJECT
public:
    explicit frmKeyList(AppState& app, QWidget* parent = nullptr);

    // The choices as the queries read them.
    classlists::BrowserChoice choice() const;
    // The student picked last (0: none).
    qint32 selectedStudent() const { return selected_; }
    QMenu* popupMenu() const { return mnuPrint_; }

    // The commands of the pop-up menu and the buttons.
    void mnuAdmDetails_Click();
    void mnuAdmStat_Click();
    void mnuFilStudents_Click();
    void filterSex(bool boys);
    void mnuExcelExport_Click();
    void mnuPayFee_Click();
    void cmdSearch_Click();
    void cmdExport_Click();
    void cmdExit_Click();
    // A timer tick: hides the search panel when the focus has left it.
    void Timer1_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildExportPanel();
    void buildSearchPanel();
    void buildMenu();
    void load();

    void lstExternal_Click();
    void lstCourse_Click();
    void lstAccYear_Click();
    void optRegister_Click(int index);
    // Runs the list query of the present choices; false, reading nothing, when a choice it
    // needs is missing (or the query failed, which is told).
    bool OpenKeyList(QVector<classlists::BrowserRow>* rows);
    // OpenKeyList, then ShowKeyList when it ran.
    void refreshList();
    // Shows the rows of a query; a query without rows empties the list and leaves the count.
    void ShowKeyList(const QVector<classlists::BrowserRow>& rows);
    // Rows of a filter or search replace the list only when there are any.
    void showFound(const std::optional<classlists::BoundQuery>& query);
    void sortBy(int column);
    void pickStudent();
    void closeExportPanel();
    void reportFailure(const QString& what, const QString& why);

    AppState& app_;
    qint32 selected_ = 0;
    bool searchFocus_ = false;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;

    QComboBox* lstExternal_ = nullptr;
    std::array<QRadioButton*, 2> optRegister_{};
    QComboBox* lstAdmReg_ = nullptr;
    QComboBox* lstAccYear_ = nullptr;
    QLabel* Label1_1_ = nullptr;
    QComboBox* lstClass_ = nullptr;
    QComboBox* lstCourse_ = nullptr;
    QComboBox* lstScheme_ = nullptr;
    QCheckBox* chkSortDOB_ = nullptr;
    QTreeWidget* lstSrcKeyList_ = nullptr;
    QLabel* lblStdStrength_ = nullptr;
    QPushButton* cmdExport_ = nullptr;
    QPushButton* cmdExit_ = nullptr;

    QGroupBox* fraExport_ = nullptr;
    std::array<QCheckBox*, 18> chkFields_{};
    QComboBox* lstSortOrder_ = nullptr;

    QGroupBox* fraInput_ = nullptr;
    QLineEdit* txtStud_ = nullptr;
    QCheckBox* chkReg_ = nullptr;
    QPushButton* cmdSearch_ = nullptr;
    QTimer* Timer1_ = nullptr;

    QMenu* mnuPrint_ = nullptr;
    QAction* mnuAdmStat_ = nullptr;
    QAction* mnuPayFee_ = nullptr;
};

// The one browser window, deleted when it closes.
QWidget* MakeKeyListWindow(AppState& app, QWidget* parent);
