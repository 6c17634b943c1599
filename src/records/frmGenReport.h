#pragma once
// The certificates window "Reports": students chosen by admission year or by key-list class,
// several at a time, and the report its caption names (identity cards, admission abstracts,
// certificates) shown for them in its own viewer, which then fills the window and offers
// printing, printer settings and export. The lists come from CertificateLists and
// StudentSearch, the reports from Certificates.

#include "records/Certificates.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class ReportOpening;
class ReportPane;
struct AppState;

class frmGenReport : public QWidget {
    Q_OBJECT
public:
    explicit frmGenReport(AppState& app, QWidget* parent = nullptr);
    ~frmGenReport() override;

    // The report procedures the main window may call; each opens its report for the selected
    // students and shows it in the viewer.
    void ShowCharCert();
    void ShowAdmAbs();

    // Show (the button, or a double click on a student row): nothing without a selected row;
    // otherwise the caption's report, and the viewer in place of the selection.
    void show_();
    // The menu's Printer Setting and Export.
    void printerSettings();
    void exportReport();

    // What the report procedures read from the window.
    records::CertificateChoice choice() const;
    // Whether the section handler loads the student photo (identity cards) rather than the logo.
    bool showPhoto() const { return mShowPhoto; }
    ReportOpening& report() { return *oReport; }
    ReportPane* viewerPane() const { return pane_; }
    QMenu* printMenu() const { return mnuPrint; }

    // The window's design size: the size it opens at, in the main window too.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSelection();
    void buildMenu();
    void load();
    void LoadStudentList();
    void onAccYear();
    void onOption(int index);
    void onHeader(int column);
    void sortList();
    void placeControls();
    void ShowICard();
    void ShowStudyDOB();
    void ShowKMSCert();
    void ShowRurStudy();
    // Opens a report through open, lays it out into the viewer and maximises the window; a
    // failure is told in a message and the viewer says what went wrong.
    void openReport(const std::function<void()>& open);
    // Runs a step; a failure is told in a message and the window stays usable.
    bool guarded(const std::function<void()>& step);
    bool loading() const;

    AppState& app_;
    std::unique_ptr<ReportOpening> oReport;
    bool mShowPhoto = false;
    int sortColumn_ = 0;
    bool sortAscending_ = true;

    QMenuBar* bar_ = nullptr;
    QMenu* mnuPrint = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QComboBox* lstRegister = nullptr;
    QComboBox* lstCourse = nullptr;
    QRadioButton* optRegister[2] = {};
    QComboBox* lstAdmReg = nullptr;
    QComboBox* lstAccYear = nullptr;
    QComboBox* lstClass = nullptr;
    QRadioButton* optLanguage[2] = {};
    QTreeWidget* lstSrcKeyList = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdClose = nullptr;
    ReportPane* pane_ = nullptr;
};

// The window as the main window makes it (deleted when closed).
QWidget* MakeGenReportWindow(AppState& app, QWidget* parent);
