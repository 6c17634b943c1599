#pragma once
// The class-list window "Promotions..": students of an admission register year or of a class of
// a key list on the left, one class of the current academic year on the right. Add puts the
// selected students into the class (or transfers one), Delete takes a student out, Details opens
// their admission records; the roll-number frame numbers the year and "Allot Reg No" gives the
// register numbers. With gPromoMode "SUP_EXAM" the same window marks and unmarks the candidates
// for the supplementary examination. Closing it in any way empties gPromoMode.

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

namespace classlists {
struct SourceQuery;
}

class frmPromotion : public QWidget {
    Q_OBJECT
public:
    explicit frmPromotion(AppState& app, QWidget* parent = nullptr);
    ~frmPromotion() override;

    // The source query of the present choices; nullopt when a needed choice is missing.
    std::optional<classlists::SourceQuery> OpenSourceList() const;
    // Refreshes the source rows and the strength from the present choices.
    void ShowSourceList();
    // Refills the target lines of the chosen class.
    void ShowTargetKeyList();
    // The class code of the chosen target year and section.
    QString targetClassCode() const;

    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdDetails_Click();
    void cmdExit_Click();
    void cmdRollNo_Click();
    void cmdAutoRoll_Click();
    void cmdCancel_Click();
    void cmdRegNo_Click();
    void cmdSetRegNo_Click();
    // Places the start-number editor over the chosen row of the distribution list.
    void lstRollNoDistro_DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildRollNoFrame();
    void load();
    bool supplementary() const;
    void reportFailure(const QString& what, const QString& why, const QString& title);

    void lstExternal_Click();
    void optRegister_Click(int index);
    void lstAccYear_Click();
    void lstClass_Click();
    void lstCourse_Click();
    void fillSchemes();
    void sortSource(int column);
    void saveStartNumber();

    AppState& app_;

    QStackedWidget* frames_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QComboBox* lstExternal_ = nullptr;
    QComboBox* lstCourse_ = nullptr;
    QComboBox* lstScheme_ = nullptr;
    QRadioButton* optRegister_[2] = {};
    QComboBox* lstAdmReg_ = nullptr;
    QComboBox* lstAccYear_ = nullptr;
    QLabel* Label1_[2] = {};
    QComboBox* lstClass_ = nullptr;
    QTreeWidget* lstSrcKeyList_ = nullptr;
    QLabel* lblStrength_ = nullptr;
    QCheckBox* chkSex_ = nullptr;
    int sortColumn_ = 0;
    bool sortDescending_ = false;

    QGroupBox* Frame2_ = nullptr;
    QComboBox* lstcClass_ = nullptr;
    QLabel* Label2_ = nullptr;
    QComboBox* lstcSection_ = nullptr;
    QListWidget* lstKeyList_ = nullptr;

    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdDel_ = nullptr;
    QPushButton* cmdDetails_ = nullptr;
    QPushButton* cmdRollNo_ = nullptr;
    QPushButton* cmdRegNo_ = nullptr;
    QPushButton* cmdSetRegNo_ = nullptr;
    QPushButton* cmdExit_ = nullptr;

    // The roll-number frame.
    QGroupBox* Frame3_ = nullptr;
    QTreeWidget* lstRollNoDistro_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QTreeWidgetItem* editedRow_ = nullptr;
    QRadioButton* optRollNo_[2] = {};
    QPushButton* cmdAutoRoll_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// The window for the main window's Allot Students to Class and Supplimentry Candidates commands;
// deleted when it closes.
QWidget* MakePromotionWindow(AppState& app, QWidget* parent);
