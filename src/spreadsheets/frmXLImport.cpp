/*
 * The import window for admission registers and marks lists. Browsing opens a workbook, picking
 * one of its sheets reads the header row to learn the sheet kind and its record rows, and Import
 * hands those rows to admission_import or marks_import. Each row's status is then written back
 * into the workbook file, which is reopened. The members workbook_, sheet_, sheetName_, kind_ and
 * records_ carry the choices from browse to sheet to import, so the steps must come in that order.
 * importing_ holds the window open while a run's transaction is in progress. The window can also
 * build an empty marks-entry workbook from a template for the year's classes.
 */
#include "spreadsheets/frmXLImport.h"

#include "common/AppState.h"
#include "common/CommonDialog.h"
#include "common/DatabaseStep.h"
#include "common/FileHelpers.h"
#include "common/ShellOpen.h"
#include "common/UserSettings.h"
#include "common/frmProgress.h"
#include "platform/net/NetSettings.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Prompts.h"
#include "platform/workbook/OpenFailure.h"
#include "platform/workbook/WorkbookPatcher.h"
#include "shell/mdiMain.h"
#include "spreadsheets/AdmissionImport.h"
#include "spreadsheets/CourseCodes.h"
#include "spreadsheets/MarksEntryWorkbook.h"
#include "spreadsheets/MarksImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// How often a running import shows its progress and log, in milliseconds.
constexpr qint64 kImportShowEveryMs = 100;

// The label has no parent until a layout takes it, which happens for every label made here.
QLabel* boldLabel(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

frmXLImport::frmXLImport(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmXLImport"));
    setWindowTitle(QStringLiteral("Import Student Info"));
    // The window deletes itself once a close is accepted, so closeEvent must ignore the close
    // while a run is in progress.
    setAttribute(Qt::WA_DeleteOnClose);

    // The log is a child of the window but sits in no layout; when shown it is laid over the whole
    // window and raised above it.
    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    txtLog_->setReadOnly(true);
    txtLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog_->hide();

    prgImport_ = new QProgressBar;
    prgImport_->setObjectName(QStringLiteral("prgImport"));
    // This range holds only until a sheet with records is picked and lstSheetName_Click sets the
    // maximum from the record count.
    prgImport_->setRange(0, 100);
    prgImport_->setValue(0);
    lblExt_ = new QLabel(QStringLiteral("Admission Type"));
    lblExt_->setObjectName(QStringLiteral("lblExt"));
    lstExternal_ = new QComboBox;
    lstExternal_->setObjectName(QStringLiteral("lstExternal"));
    lstExternal_->addItems({QStringLiteral("Regular Admission"), QStringLiteral("External Admission")});
    lstExternal_->setCurrentIndex(0);
    lblMarks_ = new QLabel(QStringLiteral("Test Marks of"));
    lblMarks_->setObjectName(QStringLiteral("lblMarks"));
    lstExam_ = new QComboBox;
    lstExam_->setObjectName(QStringLiteral("lstExam"));
    lstExam_->addItems({QStringLiteral("1st Internal Exam"), QStringLiteral("2nd Internal Exam"),
                        QStringLiteral("Mid Term Exam"), QStringLiteral("3rd Internal Exam"),
                        QStringLiteral("4th Internal Exam"), QStringLiteral("Final Exam"),
                        QStringLiteral("Supplimentry Exam")});
    lstExam_->setCurrentIndex(-1);  // no examination until the user picks one
    // The examination controls appear only once a marks sheet is picked, and the admission type
    // controls are hidden then.
    lblMarks_->hide();
    lstExam_->hide();
    chkShowLog_ = new QCheckBox(QStringLiteral("Show Import Log"));
    chkShowLog_->setObjectName(QStringLiteral("chkShowLog"));
    lstSheetName_ = new QComboBox;
    lstSheetName_->setObjectName(QStringLiteral("lstSheetName"));
    lstFields_ = new QListWidget;
    lstFields_->setObjectName(QStringLiteral("lstFields"));
    lblProg_ = new QLabel;
    lblProg_->setObjectName(QStringLiteral("lblProg"));
    lblInfo_ = boldLabel(QStringLiteral("?"), QStringLiteral("lblInfo"));
    lblRecordCount_ = boldLabel(QStringLiteral("?"), QStringLiteral("lblRecordCount"));
    cmdNewXLS_ = new QPushButton(QStringLiteral("Create Entry Excel Sheet"));
    cmdNewXLS_->setObjectName(QStringLiteral("cmdNewXLS"));
    cmdNewXLS_->setToolTip(QStringLiteral("Generate Excel Sheet for Marks Entry for the currnet academic year."));
    cmdNewXLS_->setEnabled(false);
    cmdClose_ = new QPushButton(QStringLiteral("Close"));
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdImport_ = new QPushButton(QStringLiteral("Import"));
    cmdImport_->setObjectName(QStringLiteral("cmdImport"));
    // Import is enabled only by lstSheetName_Click, after a sheet of a known kind with at least
    // one record row is picked.
    cmdImport_->setEnabled(false);
    cmdBrowse_ = new QPushButton(QStringLiteral("Browse Excel Sheet"));
    cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse_->setToolTip(QStringLiteral("Select Admission register/ Marks List "));

    auto* heading = boldLabel(QStringLiteral("Record Details"), QStringLiteral("lblRecordDetails"));
    auto* warning = new QLabel(QStringLiteral("Close All EXCEL application before starting the import !"));
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setStyleSheet(QStringLiteral("color: #c00000"));

    auto* details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("Register Type :")), 0, 0, 1, 2);
    details->addWidget(lblInfo_, 1, 0, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Total Records :")), 2, 0);
    details->addWidget(lblRecordCount_, 2, 1);
    details->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(lblExt_);
    left->addWidget(lstExternal_);
    left->addWidget(lblMarks_);
    left->addWidget(lstExam_);
    left->addWidget(chkShowLog_);
    left->addWidget(new QLabel(QStringLiteral("Sheet")));
    left->addWidget(lstSheetName_);
    left->addWidget(lstFields_, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(heading);
    right->addLayout(details);
    right->addWidget(lblProg_);
    right->addStretch(1);
    right->addWidget(cmdBrowse_);
    right->addWidget(cmdImport_);
    right->addWidget(cmdNewXLS_);
    right->addWidget(cmdClose_);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    outer->addWidget(prgImport_);
    outer->addWidget(warning);
    resize(560, 400);

    connect(cmdBrowse_, &QPushButton::clicked, this, &frmXLImport::cmdBrowse_Click);
    // activated fires only on a user's choice, and also when the same sheet is picked again, so
    // setCurrentIndex(-1) in cmdBrowse_Click does not load a sheet.
    connect(lstSheetName_, &QComboBox::activated, this, &frmXLImport::lstSheetName_Click);
    connect(cmdImport_, &QPushButton::clicked, this, &frmXLImport::cmdImport_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &frmXLImport::cmdClose_Click);
    connect(cmdNewXLS_, &QPushButton::clicked, this, &frmXLImport::cmdNewXLS_Click);
}

frmXLImport::~frmXLImport() = default;

void frmXLImport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The overlay keeps the same 2-pixel margin that cmdImport_Click gives it.
    if (logShown_) txtLog_->setGeometry(2, 2, width() - 4, height() - 4);
}

void frmXLImport::cmdBrowse_Click() {
    const QString file = CommonDialog(this).ShowOpen(QStringLiteral("Open"),
                                                     QStringLiteral("MS Excel Sheet 97-2003|*.xls|MS Excel 2007|*.xlsx"));
    if (file.isEmpty()) return;
    try {
        // The new workbook is opened before workbook_ is replaced, so a file that cannot be opened
        // leaves the previous workbook and its chosen sheet in place.
        auto book = std::make_unique<workbook::Workbook>(file);
        workbook_ = std::move(book);
    } catch (const std::exception& e) {  // a WorkbookError, or the memory running out
        const workbook::OpenFailure failure = workbook::OpenFailureOf(e);
        // A failure that has a way out is only an information message; any other failure is a
        // warning.
        if (failure.wayOut) ui::inform(failure.text, QStringLiteral("Import Student Info"), this);
        else ui::warn(failure.text, QStringLiteral("Import Student Info"), this);
        return;
    }
    // The sheet, its kind and its rows came from the previous workbook, so they are cleared and
    // Import stays off until a sheet of this workbook is picked.
    sheet_.reset();
    kind_ = SheetKind::None;
    records_.clear();
    lstFields_->clear();
    cmdImport_->setEnabled(false);
    lstSheetName_->clear();
    lstSheetName_->addItems(workbook_->sheetNames());
    lstSheetName_->setCurrentIndex(-1);  // the user chooses; nothing is detected before
    lstSheetName_->show();
}

void frmXLImport::lstSheetName_Click(int index) {
    // A cleared list reports index -1, and it is ignored.
    if (!workbook_ || index < 0) return;
    lstFields_->clear();
    // Import is switched off before the sheet loads, so a sheet that fails to load leaves nothing
    // to import; cmdImport_Click also refuses while sheet_ is empty.
    cmdImport_->setEnabled(false);
    try {
        sheet_ = workbook_->sheet(index);
    } catch (const std::exception& e) {  // a WorkbookError, or the memory running out
        sheet_.reset();
        ui::warn(workbook::OpenFailureOf(e).text, QStringLiteral("Import Student Info"), this);
        return;
    }
    sheetName_ = lstSheetName_->itemText(index);
    const QStringList headers = HeaderTexts(*sheet_);
    lstFields_->addItems(headers);
    // For example, 14 non-blank headers give a marks list, whose records start at row 3; 12
    // headers give no kind.
    kind_ = SheetKindOf(int(headers.size()));
    // Ten headers still count as an admission register; the message only notes the older layout.
    if (headers.size() == 10)
        ui::inform(QStringLiteral("This EXCEL sheet of old version"), QStringLiteral("Import Admission Register"), this);
    lblInfo_->setText(QString());
    bool importable = false;
    if (kind_ == SheetKind::AdmissionRegister) {
        lblInfo_->setText(QStringLiteral("Admission Register"));
        lstExam_->hide();
        lblMarks_->hide();
        lblExt_->show();
        lstExternal_->show();
        // A course of 0 leaves importable false, so an admission register without a course can be
        // looked at but not imported.
        const int course = admission_import::SheetCourse(*sheet_);
        if (course == 0) {
            lblInfo_->setText(QStringLiteral("Course Not Mentioned !"));
        } else {
            importable = true;
            lblInfo_->setText(QStringLiteral("Admission Register - ") + CourseName(qint16(course)));
        }
    } else if (kind_ != SheetKind::None) {
        lstExam_->show();
        lblMarks_->show();
        lblExt_->hide();
        lstExternal_->hide();
        lblInfo_->setText(QStringLiteral("Marks List"));
    }
    prgImport_->setValue(0);
    records_.clear();
    if (kind_ == SheetKind::None) {
        lblRecordCount_->setText(QString());
        return;
    }
    // Record rows are looked for from the kind's first data row, 4 for an admission register and 3
    // for a marks list.
    records_ = admission_import::RecordRows(*sheet_, FirstDataRow(kind_));
    const int count = int(records_.size());
    if (count == 0) {
        lblRecordCount_->setText(QStringLiteral("No Record found"));
        return;
    }
    lblRecordCount_->setText(QString::number(count));
    // Rows report their index from 0, so 5 records give a maximum of 4. A single record gets a
    // maximum of 1, because a range of 0 to 0 would turn QProgressBar into a busy indicator.
    prgImport_->setMaximum(count > 1 ? count - 1 : 1);
    // Marks lists are enabled whatever their content; the examination is checked only when Import
    // is pressed.
    cmdImport_->setEnabled(importable || kind_ != SheetKind::AdmissionRegister);
}

void frmXLImport::cmdImport_Click() {
    // The events processed during a run can reach this slot again, and importing_ turns such a
    // call away.
    if (!sheet_ || records_.empty() || importing_) return;
    // The rows, the statuses written back and the refreshed menus: the database stays open until
    // all of it is done, whenever the main window is closed meanwhile.
    const DatabaseStep step(app_);
    txtLog_->clear();
    lstSheetName_->hide();
    cmdImport_->setEnabled(false);
    prgImport_->setValue(0);
    prgImport_->show();
    // Painted now, because the run that follows holds the event loop except for its progress
    // calls.
    repaint();
    if (kind_ == SheetKind::AdmissionRegister) {
        importAdmissionRegister();
    } else if (!importMarks()) {
        lstSheetName_->show();
        return;
    }
    // The admission path fills the log whether or not the box is ticked, and the box decides only
    // whether it is shown; the marks path writes it only when the box is ticked.
    if (chkShowLog_->isChecked()) {
        txtLog_->setGeometry(2, 2, width() - 4, height() - 4);
        txtLog_->show();
        txtLog_->raise();
        logShown_ = true;
    } else {
        txtLog_->hide();
        logShown_ = false;
    }
    QApplication::processEvents();
    lstSheetName_->show();
}

void frmXLImport::importAdmissionRegister() {
    // While importing_ is set, closeEvent refuses to close, and Close and Browse are disabled so
    // the sheet and workbook cannot change under the run.
    importing_ = true;
    cmdClose_->setEnabled(false);
    cmdBrowse_->setEnabled(false);
    const int total = int(records_.size());
    std::vector<admission_import::RowResult> results;
    // Each row's log line, progress and count reach the window a few times a second rather than
    // row by row: painting and the event loop for every one of thousands of rows cost more than
    // the import itself. Nothing shown is lost; it comes in batches.
    QStringList pendingLog;
    int lastRow = 0;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto show = [&] {
        if (!pendingLog.isEmpty()) txtLog_->appendPlainText(pendingLog.join(u'\n'));
        pendingLog.clear();
        // The value is clamped to the bar's maximum, which lstSheetName_Click set from the record
        // count.
        prgImport_->setValue(std::min(lastRow, prgImport_->maximum()));
        lblProg_->setText(QStringLiteral("Importing..%1 of %2").arg(lastRow).arg(total));
        // Only painting and other non-input events run here; clicks and keys wait until the import
        // returns.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceShown.restart();
    };
    try {
        results = admission_import::ImportRows(
            app_.db(), *sheet_, records_, lstExternal_->currentIndex() == 1 ? 1 : 0,
            [&](int k, const admission_import::RowResult& r) {
                // The log line's two-character line ending is cut off, because appendPlainText
                // starts a new line itself.
                pendingLog << r.logLine().chopped(2);
                lastRow = k;
                // A row is shown at once only when 100 ms have passed since the last showing;
                // otherwise it waits in pendingLog.
                if (sinceShown.elapsed() >= kImportShowEveryMs) show();
            });
    } catch (const std::exception& e) {
        ui::warn(QStringLiteral("The import failed; nothing of it was stored.\n") + QString::fromUtf8(e.what()),
                 QStringLiteral("Import Student Info"), this);
    }
    // This flushes the last batch, which the timer would not have shown.
    show();
    if (!results.empty()) {
        // The total is the number of results returned, one per row that reached the callback,
        // whatever status it got.
        lblProg_->setText(QStringLiteral("Total %1 student records imported").arg(results.size()));
        std::vector<std::pair<int, QString>> statuses;
        for (const auto& r : results) statuses.emplace_back(r.row, r.status);
        writeStatuses(admission_import::kStatusColumn, statuses, QStringLiteral("The students were imported"));
    }
    importing_ = false;
    cmdClose_->setEnabled(true);
    cmdBrowse_->setEnabled(true);
}

bool frmXLImport::importMarks() {
    // The list index is one below the examination item, so Mid Term Exam, at index 2, is item 3;
    // with nothing chosen the index is -1 and item is 0.
    const int item = lstExam_->currentIndex() + 1;
    if (item < 1) {
        ui::critical(QStringLiteral("Select the Exam to which data to import"), QStringLiteral("Import Exam Marks"), this);
        return false;
    }
    importing_ = true;
    cmdClose_->setEnabled(false);
    cmdBrowse_->setEnabled(false);
    marks_import::Outcome outcome;
    bool runFailed = false;
    try {
        outcome = marks_import::ImportMarks(
            app_.db(), *sheet_, kind_, records_, app_.gAcademicYear, item, [&](int k, const marks_import::RowResult& r) {
                // Unlike the admission path, every row is logged, shown and given to the event
                // loop as soon as it is done, with no batching.
                if (chkShowLog_->isChecked()) txtLog_->appendPlainText(r.logLine(k).chopped(2));
                prgImport_->setValue(std::min(k, prgImport_->maximum()));
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    } catch (const std::exception& e) {
        // runFailed keeps the statuses from being written, because outcome keeps its default of no
        // rows and anyFailed false.
        runFailed = true;
        ui::warn(QStringLiteral("The import failed; nothing of it was stored.\n") + QString::fromUtf8(e.what()),
                 QStringLiteral("Import Exam Marks"), this);
    }
    // Rows that failed were rolled back to their own savepoints while the rest were stored; their
    // status cells tell which ones failed.
    if (outcome.anyFailed)
        ui::critical(QStringLiteral("Error occured during import !\nPlease verify the status in excel sheet?"),
                     QStringLiteral("Import Error"), this);
    // The entry and report menus are refreshed whether or not the run succeeded.
    if (mdiMain* main = mdiMain::instance()) main->RefreshEntryReportMenus(1);
    if (!runFailed) {
        std::vector<std::pair<int, QString>> statuses;
        for (const auto& r : outcome.rows) statuses.emplace_back(r.row, r.status);
        writeStatuses(marks_import::StatusColumn(kind_), statuses, QStringLiteral("The marks were imported"));
    }
    importing_ = false;
    cmdClose_->setEnabled(true);
    cmdBrowse_->setEnabled(true);
    // True means only that an examination was chosen and a run was tried; a failed run is reported
    // above.
    return true;
}

void frmXLImport::writeStatuses(int column, const std::vector<std::pair<int, QString>>& statuses, const QString& what) {
    // With no statuses, the file is not opened or saved.
    if (statuses.empty()) return;
    // The statuses go back into the user's workbook in one save.
    workbook::WorkbookPatcher patcher(workbook_->path(), sheetName_);
    // Each status goes into its own record row, in the status column of the sheet kind.
    for (const auto& [row, status] : statuses) patcher.setText(row, column, status);
    const QString path = workbook_->path();
    try {
        patcher.save();
        // The workbook is reopened from the saved file. If saving fails, workbook_ stays as it was
        // and the data stored in the database is still kept; the warning says so.
        workbook_ = std::make_unique<workbook::Workbook>(path);
    } catch (const std::exception& e) {  // a WorkbookError, or the memory running out
        ui::warn(what + QStringLiteral(", but their statuses could not be written into the workbook.\n") +
                     QString::fromUtf8(e.what()),
                 windowTitle(), this);
    }
}

void frmXLImport::cmdNewXLS_Click() {
    if (ui::msgBox(QStringLiteral("Close any Excel Application running on the system to avoid the Malfunctioning of "
                                  "the software\nCreate the Marks Entry Format ?"),
                   ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("Create Entry Format"), this) == ui::Answer::Yes)
        ExportMarksEntrySheet(QStringLiteral("ALL"), false);
}

void frmXLImport::ExportMarksEntrySheet(const QString& scope, bool unload) {
    Q_UNUSED(scope);  // every course and class of the year is written, whatever the caller asks
    const DatabaseStep step(app_);
    writeMarksEntrySheet();
    // Whatever the caption was before, the button reads Close again and browsing is enabled.
    cmdClose_->setText(QStringLiteral("Close"));
    cmdBrowse_->setEnabled(true);
    // With unload set, the window closes after writing, and closeEvent lets it.
    if (unload) close();
}

void frmXLImport::writeMarksEntrySheet() {
    // The template is looked up in the program folder's Tools directory, with the case of the path
    // ignored.
    const QString templatePath = FindIgnoringCase(paths::programFolder() + QStringLiteral("/Tools/Marks_Entry.xlt"));
    if (!QFileInfo(templatePath).isFile()) {
        QString site = net::serverBaseUrl();
        // A trailing slash is cut from the server address so that it does not double up when the
        // support page is added.
        if (site.endsWith(u'/')) site.chop(1);
        ui::inform(QStringLiteral("File is missing on the system !\r\nPlease download the file from ") + site +
                       QStringLiteral("\\support.html"),
                   QStringLiteral("Marks Import Format"), this);
        return;
    }
    mdiMain* main = mdiMain::instance();
    // The main window's file dialog is used when there is a main window; otherwise a dialog of
    // this window is used.
    QString target = (main ? main->comDlg() : CommonDialog(this)).ShowSave(QStringLiteral("Save As"),
                                                                           QStringLiteral("MS Excel Sheet|*.xlsx"));
    if (target.isEmpty()) return;
    // The chosen name is given the workbook extension before anything is written.
    target = marks_entry::WithWorkbookExtension(target);
    QApplication::processEvents();

    std::vector<marks_entry::EntryClass> classes;
    try {
        classes = marks_entry::EntryClasses(app_.db(), app_.gAcademicYear);
    } catch (const db::Error& e) {
        // If the class list cannot be read, nothing is written and no file is opened.
        ui::warn(QStringLiteral("The key list cannot be read.\n") + e.message(), QStringLiteral("Export"), this);
        return;
    }
    // With no classes, the user is told so, but the workbook is still written from the template.
    if (classes.empty())
        ui::inform(QStringLiteral("It seems Student Keylist is not generated in ") + app_.gAcademicYear,
                   QStringLiteral("Export"), this);

    // The window shows its own bar; called from the menu it is not shown, so the shared
    // progress window shows how far the work has come.
    const bool shown = isVisible();
    frmProgress* progress = shown ? nullptr : &frmProgress::instance();
    if (shown) {
        // One step per class; at least 1, so that no classes does not give a zero range.
        prgImport_->setMaximum(std::max<int>(1, int(classes.size())));
        prgImport_->setValue(0);
        prgImport_->show();
    } else {
        progress->show();
    }
    bool written = true;
    try {
        marks_entry::WriteMarksEntryWorkbook(classes, templatePath, target, settings::sheetPassword(),
                                             [&](int done, int total, const QString& sheet) {
                                                 if (shown) {
                                                     prgImport_->setValue(done);
                                                     lblProg_->setText(sheet);
                                                 } else {
                                                     progress->setText(sheet);
                                                     progress->setProgress(done, total);
                                                 }
                                                 QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                             });
    } catch (const workbook::WorkbookError& e) {
        // Once writing has failed, the file is not opened.
        written = false;
        if (progress) progress->hide();
        ui::warn(QStringLiteral("The marks entry workbook could not be written.\n") + e.message(),
                 QStringLiteral("Export"), this);
    }
    if (progress) progress->hide();
    if (shown) prgImport_->hide();
    QApplication::processEvents();
    // The finished workbook is opened with the Open verb by whatever program the system associates
    // with it.
    if (written) ShellOpen(target, 10, QString(), QString(), QStringLiteral("Open"), nullptr);
}

void frmXLImport::cmdClose_Click() {
    // While the log covers the window, the first Close only hides it; the next one closes the
    // window.
    if (logShown_) {
        txtLog_->hide();
        logShown_ = false;
        return;
    }
    close();
}

void frmXLImport::closeEvent(QCloseEvent* event) {
    // A run holds its transaction until its last row; the window closes after it.
    if (importing_) {
        // Ignoring the close also keeps the window from being deleted while a run still holds its
        // transaction.
        event->ignore();
        return;
    }
    // The workbook is released here, before the window is deleted.
    workbook_.reset();
    QWidget::closeEvent(event);
}
