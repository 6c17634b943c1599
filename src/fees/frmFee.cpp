/*
 * A modal dialog that makes, edits, saves, prints and cancels or deletes one fee receipt, passing
 * all data work to the fees functions. Fee and FeeById load a receipt by number or by id, then run
 * the dialog until it is closed. Some state lives in widget "Tag" properties: cmdCancel_ holds the
 * receipt status, txtName_ holds the chosen student id, and txtTotal_ holds the total minus the
 * cell being edited. isLoading_ stops the fee-code list from refilling the grid while a receipt
 * loads. Amounts are typed into a line edit laid over the pressed grid cell. Enter commits it,
 * updates the total and moves the editor down one row.
 */
#include "fees/frmFee.h"

#include "admission/BrowseStudentDialog.h"
#include "common/AppState.h"
#include "fees/FeeReceipts.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportLaunchers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTag = QStringLiteral("Tag");
// Used both as the window title and as the caption of this dialog's message boxes.
const QString kFeeTitle = QStringLiteral("Fee Reciept");

// With autoDefault off, pressing Enter triggers only the button made default with setDefault.
QPushButton* feeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip = QString()) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!tip.isEmpty()) b->setToolTip(tip);
    return b;
}

}  // namespace

frmFee::frmFee(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmFee"));
    setWindowTitle(kFeeTitle);
    setModal(true);
    buildControls();
    commonSetUp();
}

void frmFee::buildControls() {
    txtName_ = new QPlainTextEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setReadOnly(true);
    txtName_->setFixedHeight(64);
    cmdBrowse_ = feeButton(this, "cmdBrowse", QStringLiteral("..."), QStringLiteral("Browse Students from Register"));
    cmdBrowse_->setFixedWidth(32);
    txtReciept_ = new QLineEdit(this);
    txtReciept_->setObjectName(QStringLiteral("txtReciept"));
    txtReciept_->setReadOnly(true);
    txtReciept_->setAlignment(Qt::AlignCenter);
    txtReciept_->setFixedWidth(80);
    dtpDate_ = new ui::DateBox(this, QStringLiteral("dtpDate"), QDate(1900, 1, 1), false);
    lstFeeCode_ = new QComboBox(this);
    lstFeeCode_->setObjectName(QStringLiteral("lstFeeCode"));
    lstFeeCode_->setMinimumWidth(260);
    chkApplicable_ = new QCheckBox(QStringLiteral("Show applicable heads only"), this);
    chkApplicable_->setObjectName(QStringLiteral("chkApplicable"));
    chkApplicable_->setChecked(true);

    // The grid starts with one row; clearGrid always returns it to a single empty row.
    lstReciept_ = new QTableWidget(1, 4, this);
    lstReciept_->setObjectName(QStringLiteral("lstReciept"));
    lstReciept_->setHorizontalHeaderLabels(
        {QStringLiteral("Sl No"), QStringLiteral("Fee Head"), QStringLiteral("Amount"), QStringLiteral("ID")});
    lstReciept_->verticalHeader()->hide();
    // Cells cannot be edited in place; every entry goes through the txtFeeEntry_ overlay.
    lstReciept_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstReciept_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstReciept_->setColumnWidth(0, 50);
    lstReciept_->setColumnWidth(1, 300);
    lstReciept_->setColumnWidth(2, 80);
    // The hidden fourth column holds the head id, which saveStep sends to SaveReceipt.
    lstReciept_->setColumnHidden(3, true);
    lstReciept_->setMinimumSize(450, 200);
    // The grid's keys go through eventFilter, which moves the editor with Up and Down and forwards
    // typed characters to it.
    lstReciept_->installEventFilter(this);
    // Parented to the viewport, so the cell rectangle from visualRect can be used as its geometry
    // directly.
    txtFeeEntry_ = new QLineEdit(lstReciept_->viewport());
    txtFeeEntry_->setObjectName(QStringLiteral("txtFeeEntry"));
    txtFeeEntry_->setFrame(false);
    txtFeeEntry_->setAlignment(Qt::AlignCenter);
    txtFeeEntry_->setStyleSheet(QStringLiteral("background-color: #C0FFFF;"));
    txtFeeEntry_->hide();
    // Lets eventFilter take Enter from the editor.
    txtFeeEntry_->installEventFilter(this);

    txtRemarks_ = new QPlainTextEdit(this);
    txtRemarks_->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks_->setFixedHeight(48);
    txtTotal_ = new QLineEdit(this);
    txtTotal_->setObjectName(QStringLiteral("txtTotal"));
    txtTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTotal_->setFixedWidth(110);

    cmdNew_ = feeButton(this, "cmdNew", QStringLiteral("New"));
    cmdSave_ = feeButton(this, "cmdSave", QStringLiteral("Save"));
    cmdPrint_ = feeButton(this, "cmdPrint", QStringLiteral("Print"), QStringLiteral("Make Paied & Print"));
    // Enter pressed outside the editor saves, marks paid and prints.
    cmdPrint_->setDefault(true);
    cmdCancel_ = feeButton(this, "cmdCancel", QStringLiteral("Cancel Bill"));
    cmdClose_ = feeButton(this, "cmdClose", QStringLiteral("Close"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Student "), this), 0, 0, Qt::AlignTop);
    top->addWidget(txtName_, 0, 1);
    top->addWidget(cmdBrowse_, 0, 2, Qt::AlignTop);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(QStringLiteral("Reciept No:"), this));
    numberRow->addWidget(txtReciept_);
    numberRow->addSpacing(12);
    numberRow->addWidget(new QLabel(QStringLiteral("Date:"), this));
    numberRow->addWidget(dtpDate_);
    numberRow->addStretch();
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("Fee Code"), this));
    codeRow->addWidget(lstFeeCode_, 1);
    codeRow->addWidget(chkApplicable_);
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Remarks"), this), 0, 0, Qt::AlignTop);
    bottom->addWidget(txtRemarks_, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 2, Qt::AlignTop);
    bottom->addWidget(txtTotal_, 0, 3, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew_, cmdSave_, cmdPrint_, cmdCancel_, cmdClose_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(numberRow);
    layout->addLayout(codeRow);
    layout->addWidget(lstReciept_, 1);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdNew_, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdBrowse_, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires on the user's choice. The leading code number of the entry text picks the
    // heads, and "None" reads as 0, which only clears the total.
    connect(lstFeeCode_, &QComboBox::activated, this, [this](int index) {
        if (!isLoading_) FillHeadsGrid(static_cast<int>(vb::Val(lstFeeCode_->itemText(index))));
    });
    // Pressing any cell opens the editor there, unless the receipt is paid or cancelled.
    connect(lstReciept_, &QTableWidget::cellPressed, this, [this](int, int) { openEditor(); });
}

void frmFee::commonSetUp() {
    // Stays set until loadStored or loadUntitled finishes, so selecting a fee code does not refill
    // the grid before then.
    isLoading_ = true;
    // A status of 0 leaves the grid editable and makes cmdCancel_Click do nothing.
    cmdCancel_->setProperty("Tag", QStringLiteral("0"));
    cmdCancel_->setEnabled(false);
    lstFeeCode_->clear();
    lstFeeCode_->addItems(fees::FeeCodeItems(app_.db()));
    lstFeeCode_->setCurrentIndex(-1);
    clearGrid();
    const QDateTime now = QDateTime::currentDateTime();
    static_cast<ui::DateBox*>(dtpDate_)->setValue(now.date());
    // The time is kept to whole seconds, matching the stored "HH:mm:ss".
    time_ = QTime(now.time().hour(), now.time().minute(), now.time().second());
}

// Showing a number also locks the number field; cmdNew_Click unlocks it.
void frmFee::setNumberTitle(qint32 number) {
    setWindowTitle(kFeeTitle + QStringLiteral(" #") + QString::number(number));
    txtReciept_->setEnabled(false);
}

void frmFee::Fee(qint32 receiptNo, qint32 studentId) {
    loadNumber(receiptNo, studentId);
    exec();
}

void frmFee::FeeById(qint32 receiptId, qint32 studentId) {
    loadId(receiptId, studentId);
    exec();
}

// A positive number is shown as four digits and loaded if the current year has it. Otherwise the
// dialog keeps the fresh state from commonSetUp.
void frmFee::loadNumber(qint32 receiptNo, qint32 studentId) {
    receiptNo_ = receiptNo;
    studentId_ = studentId;
    setNumberTitle(receiptNo);
    if (receiptNo > 0) {
        txtReciept_->setText(QStringLiteral("%1").arg(receiptNo, 4, 10, QLatin1Char('0')));
        const qint32 id = fees::ReceiptIdByNumber(app_.db(), receiptNo, app_.gAcademicYear);
        if (id > 0) loadStored(id);
        return;
    }
    // With no number, the dialog gets the next free number and the title shows "#0".
    loadUntitled();
    setNumberTitle(0);
}

void frmFee::loadId(qint32 receiptId, qint32 studentId) {
    studentId_ = studentId;
    // Read here only for its number; loadStored reads it again to fill the form. A missing receipt
    // shows "0000".
    const std::optional<fees::StoredReceipt> r = fees::LoadReceipt(app_.db(), receiptId);
    receiptNo_ = r ? r->number : 0;
    setNumberTitle(receiptNo_);
    txtReciept_->setText(QStringLiteral("%1").arg(receiptNo_, 4, 10, QLatin1Char('0')));
    if (r) loadStored(receiptId);
}

void frmFee::loadStored(qint32 id) {
    const std::optional<fees::StoredReceipt> r = fees::LoadReceipt(app_.db(), id);
    if (!r) return;
    receiptNo_ = r->number;
    txtName_->setPlainText(r->label);
    txtRemarks_->setPlainText(r->remarks);
    if (r->date.isValid()) {
        static_cast<ui::DateBox*>(dtpDate_)->setValue(r->date.date());
        time_ = r->date.time();
    }
    receiptId_ = r->id;
    receiptYear_ = r->academicYear;
    studentId_ = r->studentId;
    // status() reads this tag; it decides whether the grid can be edited and what the cancel
    // button does.
    cmdCancel_->setProperty("Tag", QString::number(r->status));
    // A saved receipt can be deleted, while a paid one can only be cancelled.
    cmdCancel_->setText(r->status == fees::kSaved ? QStringLiteral("Delete") : QStringLiteral("Cancel Bill"));
    // Cancelled and invalid receipts leave the button disabled.
    cmdCancel_->setEnabled(r->status == fees::kSaved || r->status == fees::kPaid);
    // isLoading_ is still set here, so the stored code is selected without replacing the stored
    // lines with the code's head fees.
    selectFeeCode(r->feeCode);
    clearGrid();
    for (size_t i = 0; i < r->lines.size(); ++i) {
        const fees::HeadLine& l = r->lines[i];
        // The first line reuses the single row that clearGrid left.
        if (i > 0) lstReciept_->insertRow(lstReciept_->rowCount());
        setRow(static_cast<int>(i), {l.sl, l.head, l.amount, l.id});
    }
    txtTotal_->setText(fees::FeeText(r->total));
    isLoading_ = false;
}

void frmFee::loadUntitled() {
    receiptNo_ = 0;
    // "0" marks that no student is chosen; FillHeadsGrid then uses the boys' list.
    txtName_->setProperty("Tag", QStringLiteral("0"));
    studentSex_ = -1;
    if (studentId_ > 0) {
        if (const std::optional<fees::FeeStudent> s = fees::LoadFeeStudent(app_.db(), studentId_)) {
            payerText_ = s->payer;
            txtName_->setProperty("Tag", QString::number(studentId_));
            studentSex_ = s->sex;
            txtName_->setPlainText(payerText_);
            // Cleared before selecting, so the student's fee code fills the grid with its heads.
            isLoading_ = false;
            selectFeeCode(s->feeCode);
        }
    }
    // A new receipt always takes the next number of the current academic year.
    txtReciept_->setText(fees::NextReceiptNumber(app_.db(), app_.gAcademicYear));
    receiptId_ = 0;
    isLoading_ = false;
}

// The position is a list index. saveStep stores currentIndex, so a stored receipt's code selects
// the same entry again.
void frmFee::selectFeeCode(int position) {
    if (position < 0 || position >= lstFeeCode_->count()) {
        // A stored code without a list entry selects nothing and fills no grid.
        lstFeeCode_->setCurrentIndex(-1);
        return;
    }
    lstFeeCode_->setCurrentIndex(position);
    // vb::Val takes the code number at the start of the entry text, for example 3 from "3,
    // Hostel(…)".
    if (!isLoading_) FillHeadsGrid(static_cast<int>(vb::Val(lstFeeCode_->currentText())));
}

// One empty row is kept so the grid always has a cell to edit.
void frmFee::clearGrid() {
    lstReciept_->setRowCount(1);
    setRow(0, {QString(), QString(), QString(), QString()});
}

void frmFee::setRow(int row, const QStringList& cells) {
    for (int c = 0; c < 4; ++c) {
        // setItem gives the table ownership of each new item and deletes the item it replaces.
        auto* item = new QTableWidgetItem(cells.value(c));
        if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lstReciept_->setItem(row, c, item);
    }
}

void frmFee::FillHeadsGrid(int code) {
    // Cleared first, so a code below 1 leaves an empty total while the rows stay as they were.
    txtTotal_->clear();
    if (code < 1) return;
    // The girls' list is used only when a student is chosen (Tag above 0) and that student's sex
    // is 0.
    const bool girls = studentSex_ == 0 && vb::Val(txtName_->property("Tag").toString()) > 0;
    const fees::HeadsOfCode heads = fees::HeadsForFeeCode(app_.db(), code, girls, chkApplicable_->isChecked());
    // A code without a feecode row, or with an empty list, clears the grid and lists nothing.
    if (heads.cleared) clearGrid();
    if (heads.rows.empty()) return;
    for (size_t i = 0; i < heads.rows.size(); ++i) {
        const fees::HeadLine& h = heads.rows[i];
        if (i > 0) lstReciept_->insertRow(lstReciept_->rowCount());
        setRow(static_cast<int>(i), {h.sl, h.head, h.amount, h.id});
    }
    const QString item = lstFeeCode_->currentText();
    // Adds the entry up to its "(" to the payer block. For example, "3,  Hostel(5000 / 4500)"
    // appends " (3,  Hostel)".
    txtName_->setPlainText(payerText_ + QStringLiteral(" (") + item.left(item.indexOf(u'(')) + u')');
    // Rows were listed, so HeadsForFeeCode has set the total.
    txtTotal_->setText(vb::CStr(*heads.total));
}

// A missing tag reads as 0.
int frmFee::status() const { return static_cast<int>(vb::Val(cmdCancel_->property("Tag").toString())); }

void frmFee::openEditor() {
    // Paid (2) and cancelled (3) receipts cannot be edited.
    if (status() >= fees::kPaid) return;
    const int row = lstReciept_->currentRow();
    const int column = lstReciept_->currentColumn();
    if (row < 0 || column < 0) return;
    // While editing, the print button stops being the default button.
    cmdPrint_->setDefault(false);
    const QRect cell = lstReciept_->visualRect(lstReciept_->model()->index(row, column));
    txtFeeEntry_->setGeometry(cell.adjusted(0, 0, -1, -1));
    txtFeeEntry_->show();
    const QTableWidgetItem* item = lstReciept_->item(row, column);
    const QString text = item ? item->text() : QString();
    // Keeps the total without the current cell. Example: a total of 400 and a cell of 100 store
    // "300"; committing 150 then gives 450.00.
    txtTotal_->setProperty("Tag", vb::CStr(vb::Val(txtTotal_->text()) - vb::Val(text)));
    txtFeeEntry_->setText(text);
    txtFeeEntry_->setFocus();
    txtFeeEntry_->selectAll();
}

void frmFee::commitEntry() {
    const int row = lstReciept_->currentRow();
    const int column = lstReciept_->currentColumn();
    if (row < 0 || column < 0) return;
    // The new total is the stored remainder plus the typed value, formatted by FeeText.
    txtTotal_->setText(fees::FeeText(vb::Val(txtTotal_->property("Tag").toString()) + vb::Val(txtFeeEntry_->text())));
    // Reset so a stale remainder is not reused.
    txtTotal_->setProperty("Tag", QStringLiteral("0"));
    if (QTableWidgetItem* item = lstReciept_->item(row, column)) item->setText(txtFeeEntry_->text().trimmed());
    else lstReciept_->setItem(row, column, new QTableWidgetItem(txtFeeEntry_->text().trimmed()));
    // On the last row the current cell stays, and the editor reopens on it.
    if (row + 1 < lstReciept_->rowCount()) lstReciept_->setCurrentCell(row + 1, column);
    openEditor();
    // Focus returns to the grid; eventFilter then forwards the next typed character to the open
    // editor.
    lstReciept_->setFocus();
}

bool frmFee::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == txtFeeEntry_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // The editor keeps its Enter: passed on, it would press the default button.
        commitEntry();
        return true;
    }
    if (watched == lstReciept_) {
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Clamped to the grid, so Up on the first row and Down on the last stay where they
            // are.
            const int row = std::clamp(lstReciept_->currentRow() + (key->key() == Qt::Key_Up ? -1 : 1), 0,
                                       lstReciept_->rowCount() - 1);
            // With no current column, column 0 is used.
            lstReciept_->setCurrentCell(row, std::max(lstReciept_->currentColumn(), 0));
            openEditor();
            return true;
        }
        if (txtFeeEntry_->isVisible() && !key->text().isEmpty()) {
            txtFeeEntry_->setFocus();
            // The key is copied to the editor so the first character is not lost. The editor's
            // text was selected, so that character replaces it.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(txtFeeEntry_, &copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmFee::saveStep() {
    fees::ReceiptDraft draft;
    draft.id = receiptId_;
    draft.studentId = studentId_;
    draft.number = txtReciept_->text();
    const std::optional<QDate> day = static_cast<ui::DateBox*>(dtpDate_)->value();
    // An empty date box gives today, combined with the loaded or opening time.
    draft.date = QDateTime(day.value_or(QDate::currentDate()), time_);
    draft.label = txtName_->toPlainText();
    draft.remarks = txtRemarks_->toPlainText();
    draft.total = txtTotal_->text();
    // A stored receipt keeps its own academic year; a new one gets the current year.
    draft.academicYear = receiptYear_.isEmpty() ? app_.gAcademicYear : receiptYear_;
    // The list position is stored as the fee code, not the code number.
    draft.feeCode = lstFeeCode_->currentIndex();
    // Every row is sent, empty ones included; SaveReceipt skips amounts that read as zero.
    for (int r = 0; r < lstReciept_->rowCount(); ++r) {
        auto cell = [&](int c) { return lstReciept_->item(r, c) ? lstReciept_->item(r, c)->text() : QString(); };
        draft.rows.push_back({cell(0), cell(1), cell(2), cell(3)});
    }
    try {
        // A zero total stores nothing but still counts as success, and Save stays enabled.
        if (const std::optional<qint32> id = fees::SaveReceipt(app_.db(), draft)) {
            receiptId_ = *id;
            cmdSave_->setEnabled(false);
        }
        // Returning true lets cmdPrint_Click go on to mark the receipt paid and print it.
        return true;
    } catch (const fees::FeeError& e) {
        // FeeError text explains why the receipt cannot be stored; a database error is shown as
        // critical. Both return false.
        ui::warn(e.message(), kFeeTitle, this);
    } catch (const db::Error& e) {
        ui::critical(e.message(), kFeeTitle, this);
    }
    return false;
}

void frmFee::cmdSave_Click() { saveStep(); }

void frmFee::cmdPrint_Click() {
    // Saving first puts a non-cancelled receipt back to saved; the update below marks it paid
    // again.
    if (!saveStep()) return;
    try {
        // Without a stored id nothing is marked, but the report still opens with id "0".
        if (receiptId_ > 0) fees::MarkReceiptPaid(app_.db(), receiptId_);
    } catch (const db::Error& e) {
        ui::critical(e.message(), kFeeTitle, this);
        return;
    }
    ShowFeeReceiptReport(app_, QString::number(receiptId_), this);
}

void frmFee::cmdCancel_Click() {
    try {
        switch (status()) {
        case fees::kPaid:
            // A cancelled status of "3" in the tag stops editing and makes further clicks do
            // nothing.
            fees::CancelReceipt(app_.db(), receiptId_);
            cmdCancel_->setProperty("Tag", QStringLiteral("3"));
            break;
        case fees::kSaved:
            // Only deleting asks for confirmation; cancelling a paid receipt does not.
            if (!ui::askYesNo(QStringLiteral("Are you sure to delete this bill"), QStringLiteral("Delete"),
                              ui::Icon::Question, this))
                return;
            fees::DeleteReceipt(app_.db(), receiptId_);
            cmdCancel_->setProperty("Tag", QStringLiteral("0"));
            // With the id cleared, the next save looks the receipt up by number and year and
            // inserts it again.
            receiptId_ = 0;
            break;
        default: break;
        }
    } catch (const db::Error& e) {
        ui::critical(e.message(), kFeeTitle, this);
    }
}

// Only unlocks the number field; the form keeps its contents.
void frmFee::cmdNew_Click() { txtReciept_->setEnabled(true); }

void frmFee::cmdBrowse_Click() {
    const qint32 sid = BrowseStudentDialog(app_, false, this);
    // 0 means the browse dialog ended without a choice, and the form is left unchanged.
    if (sid == 0) return;
    studentId_ = sid;
    if (const std::optional<fees::FeeStudent> s = fees::LoadFeeStudent(app_.db(), sid)) {
        payerText_ = s->payer;
        txtName_->setProperty("Tag", QString::number(sid));
        studentSex_ = s->sex;
        txtName_->setPlainText(payerText_);
        // The grid is refilled only when isLoading_ is already cleared.
        selectFeeCode(s->feeCode);
    } else {
        // A student id that loads nothing still stays in studentId_, but the tag marks no student,
        // so the boys' list is used.
        txtName_->setProperty("Tag", QStringLiteral("0"));
        studentSex_ = -1;
    }
    // The cancel button is disabled once a student has been chosen, whether or not that student
    // loaded.
    cmdCancel_->setEnabled(false);
}
