#pragma once
// The key-list report window: the key list of one class of the current academic year (with
// addresses, with photos) or the address labels of a class, chosen by the caption the main
// window gives it ("Key List" or "Address Labels"). The choices narrow the rows with a selection
// formula; Show lays the report out in the window's own report pane, Back returns to the choices.

#include "classlists/KeyListReports.h"
#include "common/PictureFiles.h"
#include "reports/ReportOpening.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class ReportPane;
struct AppState;

class frmRepKeyList : public QWidget {
    Q_OBJECT
public:
    explicit frmRepKeyList(AppState& app, QWidget* parent = nullptr);

    void cmdShow_Click();
    void mnuSettings_Click();
    void mnuExport_Click();
    bool reportShown() const { return bReportShown_; }
    ReportOpening& opening() { return opening_; }
    ReportPane* pane() const { return pane_; }

    // The section handlers of the opened key list: the logo of each page header, the photo of
    // each record. They run while the report is laid out.
    void oSectionHeader_format(report::SectionFormat& section);
    void oSection_format(report::SectionFormat& section);

private:
    void buildLayout();
    void load();
    void lstCourse_Click();
    void FillSubjectFilter(int course, const QString& classCode);
    void ShowKeyListReport();
    void ShowAddressLabelReport();
    // Opens the template with its printer defaults; false (after the message) when it cannot.
    bool openTemplate(const QString& name);
    // Sets the formula; a formula that does not parse is told, and the report then has no rows.
    void setFormula(const QString& formula);
    // Lays the report out in the pane and turns to the report view.
    void showReport();
    classlists::KeyListSelection selection() const;

    AppState& app_;
    ReportOpening opening_;
    bool bReportShown_ = false;
    bool logoHooked_ = false;
    bool photoHooked_ = false;
    pictures::PictureFinder photos_;

    QGroupBox* choices_ = nullptr;
    QComboBox* lstRegister_ = nullptr;
    QComboBox* lstCourse_ = nullptr;
    QComboBox* lstClass_ = nullptr;
    QComboBox* lstScheme_ = nullptr;
    QCheckBox* chkAddress_ = nullptr;
    QCheckBox* chkPhoto_ = nullptr;
    QCheckBox* chkSupply_ = nullptr;
    QCheckBox* chkPH_ = nullptr;
    QComboBox* lstExtra_ = nullptr;
    QComboBox* lstCaste_ = nullptr;
    QComboBox* lstCategory_ = nullptr;
    QPushButton* cmdShow_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QAction* mnuSettings_ = nullptr;
    QAction* mnuExport_ = nullptr;
    ReportPane* pane_ = nullptr;
};

// A new key-list report window, deleted when it closes.
QWidget* MakeRepKeyListWindow(AppState& app, QWidget* parent);
