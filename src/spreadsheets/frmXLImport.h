#pragma once
// The workbook-import window ("Import Student Info"): the user opens an .xlsx workbook, picks a
// sheet, and the window tells from its header row what it holds, counts its records and
// imports an admission register into Students or a marks list into iam and iao, writing each
// row's status back into the sheet. It also makes the marks-entry workbook (ExportMarksEntrySheet).

#include "platform/workbook/WorkbookReader.h"
#include "spreadsheets/SheetDetection.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
struct AppState;

class frmXLImport : public QWidget {
    Q_OBJECT
public:
    explicit frmXLImport(AppState& app, QWidget* parent = nullptr);
    ~frmXLImport() override;

    // The log flag: "1" while the import log covers the window.
    QString logFlag() const { return logShown_ ? QStringLiteral("1") : QStringLiteral("0"); }

    // Writes the marks-entry workbook of the academic year (every course and class whatever the
    // scope) to a file the user chooses and opens it; with unload set the window closes itself
    // afterwards. The main window calls it without showing the window.
    Q_INVOKABLE void ExportMarksEntrySheet(const QString& scope, bool unload);

    void cmdBrowse_Click();
    void lstSheetName_Click(int index);
    void cmdImport_Click();
    void cmdClose_Click();
    void cmdNewXLS_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void importAdmissionRegister();
    void writeMarksEntrySheet();
    // The marks import of a marks list; false when no examination is chosen.
    bool importMarks();
    // Writes the statuses into the column of the chosen sheet and reads the workbook again; a
    // workbook that cannot be written is reported, what tells what was stored all the same.
    void writeStatuses(int column, const std::vector<std::pair<int, QString>>& statuses, const QString& what);

    AppState& app_;
    std::unique_ptr<workbook::Workbook> workbook_;
    std::optional<workbook::Sheet> sheet_;
    QString sheetName_;
    SheetKind kind_ = SheetKind::None;
    std::vector<int> records_;
    bool logShown_ = false;
    bool importing_ = false;

    QPlainTextEdit* txtLog_;
    QProgressBar* prgImport_;
    QLabel* lblExt_;
    QComboBox* lstExternal_;
    QLabel* lblMarks_;
    QComboBox* lstExam_;
    QCheckBox* chkShowLog_;
    QComboBox* lstSheetName_;
    QListWidget* lstFields_;
    QLabel* lblProg_;
    QLabel* lblInfo_;
    QLabel* lblRecordCount_;
    QPushButton* cmdNewXLS_;
    QPushButton* cmdClose_;
    QPushButton* cmdImport_;
    QPushButton* cmdBrowse_;
};
