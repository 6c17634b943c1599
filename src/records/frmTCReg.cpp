/*
 * The TC Register window: the constructor builds the year combo, the six-column certificate list
 * and the command buttons, wires them, and then calls Form_Load. Form_Load reads the years for the
 * register kind taken from gExt and shows the "All" list. Choosing a year refills the list.
 * Releasing the mouse over the list sets selected_ to the first selected row's student id, and
 * Details, Admission Details and Delete act on that id. Import reads one workbook sheet, imports
 * its certificates, reports how many were added and writes each row's result back into that same
 * sheet.
 */
#include "records/frmTCReg.h"

#include "admission/StudentOpeners.h"
#include "common/AppState.h"
#include "common/ShellOpen.h"
#include "common/UserRights.h"
#include "platform/db/Database.h"
#include "platform/runtime/AppPaths.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "common/BusyPointer.h"
#include "common/CommonDialog.h"
#include "platform/workbook/OpenFailure.h"
#include "platform/workbook/WorkbookPatcher.h"
#include "records/TCImport.h"
#include "records/TCRegisterList.h"
#include "shell/mdiMain.h"
#include "records/frmTCIssueReg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kTCRegisterTitle = QStringLiteral("TC Register");
}

frmTCReg::frmTCReg(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmTCReg"));
    setWindowTitle(kTCRegisterTitle);
    // The default opener shows the admission details of that one student. setAdmissionOpener can
    // replace it, and cmdAdmDetails_Click calls whatever is stored.
    openAdmission_ = [](AppState& state, qint32 sid) { admission::OpenStudentDetails(state, {sid}); };

    lstTCRegYear_ = new QComboBox(this);
    lstTCRegYear_->setObjectName(QStringLiteral("lstTCRegYear"));
    lstTCRegYear_->setMinimumContentsLength(8);
    lstTCReg_ = new QTreeWidget(this);
    lstTCReg_->setObjectName(QStringLiteral("lstTCReg"));
    lstTCReg_->setRootIsDecorated(false);
    lstTCReg_->setAllColumnsShowFocus(true);
    lstTCReg_->setUniformRowHeights(true);
    lstTCReg_->setHeaderLabels({QStringLiteral("Sl No"), QStringLiteral("TC Number"), QStringLiteral("TC Date"),
                                QStringLiteral("Admission No"), QStringLiteral("Student Name"),
                                QStringLiteral("Fathers Name")});
    const int widths[] = {50, 110, 95, 100, 170, 150};
    for (int i = 0; i < 6; ++i) lstTCReg_->setColumnWidth(i, widths[i]);
    // Mouse releases on the list's viewport reach eventFilter, which recomputes the selected
    // student. Only a mouse release does this; moving the selection with the keyboard leaves
    // selected_ as it was.
    lstTCReg_->viewport()->installEventFilter(this);

    // Buttons are not auto-default, so moving focus does not change which button Enter presses;
    // Enter is handled by the shortcuts below.
    auto button = [this](const char* name, const QString& caption, const QString& tip = QString()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    cmdDetails_ = button("cmdDetails", QStringLiteral("TC Details"), QStringLiteral("Show details of Issued TC"));
    cmdNewTC_ = button("cmdNewTC", QStringLiteral("New TC"), QStringLiteral("Issue New Transfer Certificate"));
    cmdAdmDetails_ = button("cmdAdmDetails", QStringLiteral("Admission Details"));
    // Admission Details is the button that Enter presses when no enabled push button has the
    // focus.
    cmdAdmDetails_->setDefault(true);
    cmdDel_ = button("cmdDel", QStringLiteral("Delete"));
    cmdImport_ = button("cmdImport", QStringLiteral("Import TC"));
    cmdTCFormat_ = button("cmdTCFormat", QStringLiteral("..."), QStringLiteral("Open TC Entry Format"));
    cmdTCFormat_->setFixedWidth(32);
    cmdClose_ = button("cmdClose", QStringLiteral("Close"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("TC Register Year"), this));
    top->addWidget(lstTCRegYear_);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdDetails_, cmdNewTC_, cmdAdmDetails_, cmdDel_}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdImport_);
    buttons->addWidget(cmdTCFormat_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstTCReg_, 1);
    layout->addLayout(buttons);
    // 10755 by 7665 twips, and no other size.
    setFixedSize(717, 511);

    // Every choice refills, the same entry again included.
    connect(lstTCRegYear_, &QComboBox::activated, this, [this] { lstTCRegYear_Click(); });
    connect(cmdDetails_, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    connect(cmdNewTC_, &QPushButton::clicked, this, [this] { cmdNewTC_Click(); });
    connect(cmdAdmDetails_, &QPushButton::clicked, this, [this] { cmdAdmDetails_Click(); });
    connect(cmdDel_, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdTCFormat_, &QPushButton::clicked, this, [this] { cmdTCFormat_Click(); });
    connect(cmdImport_, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    // Enter presses the default button (or the button that has the focus), Esc closes.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // WidgetWithChildrenShortcut makes the key act whenever the focus is anywhere inside this
        // window, including the list and the combo.
        auto* enter = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            // When the focus is on an enabled push button, that button is clicked. Otherwise
            // Admission Details is clicked, and it does nothing while no student is selected.
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            (focused && focused->isEnabled() ? focused : cmdAdmDetails_)->click();
        });
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdClose_, &QPushButton::click);

    // Form_Load runs last, after every widget it touches (cmdDel_, cmdDetails_, the combo) exists
    // and is connected.
    Form_Load();
}

void frmTCReg::showFailure(const QString& why) {
    ui::msgBox(why, ui::Buttons::Ok, ui::Icon::Exclamation, kTCRegisterTitle, this);
}

void frmTCReg::Form_Load() {
    // Delete is shown only to users whose rights include kSoftwareManager.
    cmdDel_->setVisible((app_.gUserRights & rights::kSoftwareManager) != 0);
    selected_ = 0;
    cmdDetails_->setEnabled(false);
    // The register kind is read once from gExt here and used for the year list.
    registerKind_ = static_cast<qint32>(app_.gExt);
    QStringList years;
    try {
        // On failure the message is shown and the combo still gets "All", so the list below is
        // still filled.
        years = records::TCRegisterYears(app_.db(), registerKind_);
    } catch (const db::Error& e) {
        showFailure(e.message());
    }
    // Keeps the combo from emitting signals while it is rebuilt; the list is filled by the direct
    // call at the end instead.
    QSignalBlocker quiet(lstTCRegYear_);
    lstTCRegYear_->clear();
    lstTCRegYear_->addItem(QStringLiteral("All"));
    lstTCRegYear_->addItems(years);
    lstTCRegYear_->setCurrentIndex(0);
    lstTCRegYear_Click();
}

void frmTCReg::lstTCRegYear_Click() {
    const int index = lstTCRegYear_->currentIndex();
    // Index 0 is "All" and gives year 0, and so does index -1 when the combo is empty. Any other
    // entry is converted from its text, so "2019" gives 2019.
    const qint32 year = index <= 0 ? 0 : lstTCRegYear_->currentText().toInt();
    QVector<records::TCListRow> rows;
    try {
        rows = records::TCRegisterRows(app_.db(), year);
    } catch (const db::Error& e) {
        showFailure(e.message());
        // The query runs before the list is cleared, so a failure leaves the rows already shown.
        return;
    }
    lstTCReg_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    qint32 position = 0;
    for (const records::TCListRow& row : rows) {
        // Sl No is the row's position in this list, counting from 1, not a stored number.
        auto* item = new QTreeWidgetItem(QStringList{QString::number(++position), row.tcNo, row.tcDate, row.admitNo,
                                                     row.name, row.fatherName});
        // The student id is kept as text in column 0's UserRole data, where lstTCReg_MouseUp reads
        // it back.
        item->setData(0, Qt::UserRole, QString::number(row.studentId));
        items << item;
    }
    lstTCReg_->addTopLevelItems(items);
}

void frmTCReg::lstTCReg_MouseUp() {
    selected_ = 0;
    for (int i = 0; i < lstTCReg_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstTCReg_->topLevelItem(i);
        if (!item->isSelected()) continue;
        // vb::Val turns the stored text back into a number. Rows whose id is 0 are passed over, so
        // the first selected row with a nonzero id wins. With no such row, selected_ stays 0 and
        // Details is disabled.
        const auto sid = static_cast<qint32>(vb::Val(item->data(0, Qt::UserRole).toString()));
        if (sid != 0) {
            selected_ = sid;
            break;
        }
    }
    cmdDetails_->setEnabled(selected_ != 0);
}

bool frmTCReg::eventFilter(QObject* watched, QEvent* e) {
    // The release is only observed. The base filter's result is returned, so the list still
    // handles the event itself.
    if (watched == lstTCReg_->viewport() && e->type() == QEvent::MouseButtonRelease) lstTCReg_MouseUp();
    return QWidget::eventFilter(watched, e);
}

void frmTCReg::cmdDetails_Click() { ShowTCIssueWindow(app_, selected_); }

// Id 0 makes the issue window start a new certificate instead of showing an issued one.
void frmTCReg::cmdNewTC_Click() { ShowTCIssueWindow(app_, 0); }

void frmTCReg::cmdAdmDetails_Click() {
    if (selected_ == 0) return;
    try {
        openAdmission_(app_, selected_);
    } catch (const db::Error& e) {
        showFailure(e.message());
    }
}

void frmTCReg::cmdDel_Click() {
    if (selected_ == 0) return;
    // Any answer but Yes leaves the record in place.
    if (ui::msgBox(QStringLiteral("Are you sure to delete this record"), ui::Buttons::YesNo, ui::Icon::None,
                   ui::kAppTitle, this) != ui::Answer::Yes)
        return;
    try {
        records::DeleteTCOf(app_.db(), selected_);
    } catch (const db::Error& e) {
        showFailure(e.message());
        return;
    }
    ui::msgBox(QStringLiteral("Deleted"), ui::Buttons::Ok, ui::Icon::None, ui::kAppTitle, this);
    // After a delete the list is refilled for the year entry that is still chosen.
    lstTCRegYear_Click();
}

// Opens TC_Format.xlt from the Tools folder under the program folder with the "New" verb.
void frmTCReg::cmdTCFormat_Click() {
    // A template that cannot be opened shows nothing.
    ShellOpen(paths::programFolder() + QStringLiteral("/Tools/TC_Format.xlt"), 10, QString(), QString(),
              QStringLiteral("New"), nullptr);
}

void frmTCReg::cmdImport_Click() {
    const QString title = QStringLiteral("TC Import");
    mdiMain* main = mdiMain::instance();
    // The main window's common dialog is used when a main window exists, otherwise a dialog owned
    // by this window. A cancelled dialog gives empty text, which ends the import at the next line.
    const QString file = (main ? main->comDlg() : CommonDialog(this))
                             .ShowOpen(QStringLiteral("Open"), QStringLiteral("Microsoft Excel Sheet|*.xlsx"));
    if (file.isEmpty()) return;
    QString sheetName;
    std::optional<workbook::Sheet> sheet;
    try {
        const workbook::Workbook book(file);
        // The sheet and its name come from the same index, and that name is later given to the
        // patcher, so the results go back into the sheet that was read.
        const int index = records::TCSheetIndex(book);
        sheetName = book.sheetNames().value(index);
        sheet = book.sheet(index);
    } catch (const std::exception& e) {  // a WorkbookError, or the memory running out
        // OpenFailureOf turns the exception into the text to show. When failure.wayOut is set, the
        // text is shown as information, otherwise as a warning.
        const workbook::OpenFailure failure = workbook::OpenFailureOf(e);
        if (failure.wayOut) ui::inform(failure.text, title, this);
        else ui::warn(failure.text, title, this);
        return;
    }
    records::TCImportOutcome outcome;
    try {
        // The busy pointer lasts only for the import call inside this block.
        BusyPointer busy;
        outcome = records::ImportTCSheet(app_.db(), *sheet);
    } catch (const db::Error& e) {
        showFailure(e.message());
        return;
    }
    ui::msgBox(QString::number(outcome.added) + QStringLiteral(" Imported"), ui::Buttons::Ok, ui::Icon::Information,
               title, this);
    // The count is shown even when it is zero. With no result rows, the workbook is not touched.
    if (outcome.rows.empty()) return;
    // The results go back into the workbook in one save.
    workbook::WorkbookPatcher patcher(file, sheetName);
    for (const records::TCImportRow& r : outcome.rows) {
        // Each result goes into kTCResultColumn of its own sheet row. Rows with arialFont set also
        // get Arial at size 9.
        patcher.setText(r.row, records::kTCResultColumn, r.result);
        if (r.arialFont) patcher.setFont(r.row, records::kTCResultColumn, QStringLiteral("Arial"), 9);
    }
    try {
        patcher.save();
    } catch (const workbook::WorkbookError& e) {
        // The import is already in the database at this point; a failed save only loses the
        // results written into the workbook.
        ui::warn(QStringLiteral("The certificates were imported, but their results could not be written into the "
                                "workbook.\n") + e.message(),
                 title, this);
    }
}

QWidget* MakeTCRegisterWindow(AppState& app, QWidget* parent) {
    auto* window = new frmTCReg(app, parent);
    // Closing by the Close button or by Esc destroys the window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}
