/*
 * Lists stored fee receipts in a tree that LoadRecieptBook refills from fees::LoadBook, using the
 * filter box and the two date pickers. Each row keeps its receipt id in column 0's user role, and
 * Details and Print read it back through selectedId. Details and New open a frmFee dialog modally
 * on the stack, then call activate, which resets the pickers' bounds and refills the list;
 * activate also runs each time the window is activated. Once prepareForStudent sets a student id,
 * the filter is hidden and the list always shows that student's whole book.
 */
#include "fees/frmFeeReciept.h"

#include "common/AppState.h"
#include "fees/frmFee.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportLaunchers.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Auto-default is off on each button, so Enter presses only Details, the one button made default
// explicitly.
QPushButton* bookButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmFeeReciept::frmFeeReciept(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmFeeReciept"));
    setWindowTitle(QStringLiteral("Reciept Book"));
    setModal(true);

    auto* menus = new QMenuBar(this);
    QMenu* print = menus->addMenu(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("mnuPrint"));
    QMenu* bill = print->addMenu(QStringLiteral("Fee Colllections"));
    bill->setObjectName(QStringLiteral("mnuBill"));
    const QString items[] = {QStringLiteral("Un Paid Receipts"), QStringLiteral("Paid Receipts"),
                             QStringLiteral("Cancelled Receipts")};
    // The status number indexes the captions, so 1 is unpaid, 2 paid and 3 cancelled; 0 is left
    // for the cumulative statement below.
    for (int status = 1; status <= 3; ++status) {
        QAction* a = bill->addAction(items[status - 1]);
        a->setObjectName(QStringLiteral("mnuBillPaid_%1").arg(status));
        connect(a, &QAction::triggered, this, [this, status] { printStatement(status); });
    }
    QAction* cumulative = print->addAction(QStringLiteral("Cumulative Fee Collections"));
    cumulative->setObjectName(QStringLiteral("mnuBillCum"));
    connect(cumulative, &QAction::triggered, this, [this] { printStatement(0); });

    lstFilter_ = new QComboBox(this);
    lstFilter_->setObjectName(QStringLiteral("lstFilter"));
    lstFilter_->addItems({QStringLiteral("All"), QStringLiteral("Of Date"), QStringLiteral("In between!")});
    // No selection to start with, so the constructor's closing setCurrentIndex(0) is a real change
    // and runs filterChanged once every widget exists.
    lstFilter_->setCurrentIndex(-1);
    lstFilter_->setMinimumContentsLength(12);
    dtpFrom_ = new ui::DateBox(this, QStringLiteral("dtpFrom"), QDate(1900, 1, 1), false);
    dtpTo_ = new ui::DateBox(this, QStringLiteral("dtpTo"), QDate(1900, 1, 1), false);
    // A whole date in each, whatever the layout's room.
    for (ui::DateBox* box : {dtpFrom_, dtpTo_}) box->setMinimumWidth(box->sizeHint().width());

    ListView1_ = new QTreeWidget(this);
    ListView1_->setObjectName(QStringLiteral("ListView1"));
    ListView1_->setRootIsDecorated(false);
    ListView1_->setUniformRowHeights(true);
    ListView1_->setHeaderLabels({QStringLiteral("Sl No"), QStringLiteral("Reciept No"), QStringLiteral("Date"),
                                 QStringLiteral("To"), QStringLiteral("Amount"), QStringLiteral("Remarks"),
                                 QStringLiteral("Status")});
    // Seven widths, one per header label, in the same order.
    const int widths[] = {50, 80, 95, 220, 80, 140, 80};
    for (int c = 0; c < 7; ++c) ListView1_->setColumnWidth(c, widths[c]);
    ListView1_->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    ListView1_->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    ListView1_->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    ListView1_->setMinimumSize(760, 300);

    cmdNew_ = bookButton(this, "cmdNew", QStringLiteral("New"));
    cmdDetails_ = bookButton(this, "cmdDetails", QStringLiteral("Details"));
    cmdDetails_->setDefault(true);
    cmdPrint_ = bookButton(this, "cmdPrint", QStringLiteral("Print"));
    cmdPrint_->setToolTip(QStringLiteral("Print Receipt"));
    cmdClose_ = bookButton(this, "cmdClose", QStringLiteral("Close"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Show Reciept"), this));
    filters->addWidget(lstFilter_);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("From"), this));
    filters->addWidget(dtpFrom_);
    filters->addWidget(new QLabel(QStringLiteral("To"), this));
    filters->addWidget(dtpTo_);
    filters->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdNew_, cmdDetails_, cmdPrint_, cmdClose_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(filters);
    layout->addWidget(ListView1_, 1);
    layout->addLayout(buttons);

    // Changing either date refills the list at once; activate blocks these signals while it moves
    // the pickers' bounds.
    connect(lstFilter_, &QComboBox::currentIndexChanged, this, [this](int) { filterChanged(); });
    connect(dtpFrom_, &QDateEdit::dateChanged, this, [this] { LoadRecieptBook(); });
    connect(dtpTo_, &QDateEdit::dateChanged, this, [this] { LoadRecieptBook(); });
    connect(ListView1_, &QTreeWidget::itemDoubleClicked, this, [this] { cmdDetails_Click(); });
    connect(cmdDetails_, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    connect(cmdNew_, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);

    // The window's load: the filter selects "All", which fills the list.
    lstFilter_->setCurrentIndex(0);
}

// filter() answers All whenever a student id is set, so the pickers' dates no longer matter and
// are disabled.
void frmFeeReciept::prepareForStudent(qint32 studentId) {
    bookStudentId_ = studentId;
    setWindowTitle(QStringLiteral("Fee Reciept [") + QString::number(studentId) + u']');
    lstFilter_->hide();
    dtpFrom_->setEnabled(false);
    dtpTo_->setEnabled(false);
    LoadRecieptBook();
}

void frmFeeReciept::FeeReciept(qint32 studentId) {
    prepareForStudent(studentId);
    exec();
}

// The cast relies on the combo order (All, Of Date, In between!) matching BookFilter's values;
// index -1, as during construction, is treated as All.
fees::BookFilter frmFeeReciept::filter() const {
    // A student's book always lists all of that student's receipts.
    if (bookStudentId_ > 0 || lstFilter_->currentIndex() < 0) return fees::BookFilter::All;
    return static_cast<fees::BookFilter>(lstFilter_->currentIndex());
}

// From is used by both Of Date and Between, To only by Between: choosing "Of Date" enables From
// and disables To.
void frmFeeReciept::filterChanged() {
    const fees::BookFilter f = filter();
    dtpFrom_->setEnabled(f != fees::BookFilter::All);
    dtpTo_->setEnabled(f == fees::BookFilter::Between);
    LoadRecieptBook();
}

void frmFeeReciept::LoadRecieptBook() {
    // Cleared before the query, so a database error leaves an empty list rather than stale rows.
    ListView1_->clear();
    try {
        const std::vector<fees::BookRow> rows = fees::LoadBook(app_.db(), bookStudentId_, filter(),
                                                               dtpFrom_->date(), dtpTo_->date());
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<int>(rows.size()));
        for (const fees::BookRow& r : rows) {
            auto* item = new QTreeWidgetItem({r.sl, r.number, r.date, r.to, r.amount, r.remarks, r.status});
            // The id is what Details and Print use; the visible Sl No and number columns are text
            // only.
            item->setData(0, Qt::UserRole, r.id);
            item->setTextAlignment(1, Qt::AlignCenter);
            item->setTextAlignment(2, Qt::AlignCenter);
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        ListView1_->addTopLevelItems(items);
    } catch (const db::Error& e) {
        ui::critical(e.message(), windowTitle(), this);
    }
    // Worked out after the try, so a failed load also disables Details and Print.
    const bool any = ListView1_->topLevelItemCount() > 0;
    cmdDetails_->setEnabled(any);
    cmdPrint_->setEnabled(any);
}

void frmFeeReciept::activate() {
    try {
        // Bounds change only when the range has a value; otherwise the pickers keep their present
        // limits.
        if (const auto range = fees::ReceiptDateRange(app_.db())) {
            // Blocked so that setting bounds, which may move a picker's date, triggers no refill
            // per box; the single refill comes at the end.
            const QSignalBlocker blockFrom(dtpFrom_);
            const QSignalBlocker blockTo(dtpTo_);
            for (ui::DateBox* box : {dtpFrom_, dtpTo_}) {
                box->setFirstDate(range->first);
                box->setLastDate(range->second);
            }
        }
    } catch (const db::Error& e) {
        ui::critical(e.message(), windowTitle(), this);
    }
    LoadRecieptBook();
}

bool frmFeeReciept::event(QEvent* e) {
    // The base handler runs first and its result is returned unchanged; activation only adds a
    // refresh.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) activate();
    return handled;
}

qint32 frmFeeReciept::selectedId() const {
    const QTreeWidgetItem* item = ListView1_->currentItem();
    // A row that is current but deselected counts as no selection and gives 0.
    return item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : 0;
}

void frmFeeReciept::cmdDetails_Click() {
    const qint32 id = selectedId();
    if (id == 0) return;
    {
        frmFee receipt(app_, this);
        receipt.FeeById(id, bookStudentId_);
    }
    activate();
}

void frmFeeReciept::cmdNew_Click() {
    {
        frmFee receipt(app_, this);
        // Without a student the receipt opens untitled and is shown with exec; with one, Fee(0,
        // id) starts a new receipt for that student.
        if (bookStudentId_ <= 0) {
            receipt.loadUntitled();
            receipt.exec();
        } else {
            receipt.Fee(0, bookStudentId_);
        }
    }
    activate();
}

void frmFeeReciept::cmdPrint_Click() {
    // Does nothing when no row is selected; the id goes to the report as text.
    if (const qint32 id = selectedId()) ShowFeeReceiptReport(app_, QString::number(id), this);
}

void frmFeeReciept::printStatement(int status) {
    const QString formula = fees::StatementFormula(app_.gAcademicYear, status, filter(), dtpFrom_->date(), dtpTo_->date());
    // Status 1 to 3 uses the payment report, 0 the cumulative statement, both with the same
    // formula built from the year, status and filter.
    ShowReport(app_, status > 0 ? QStringLiteral("feepayment.rpt") : QStringLiteral("feestatement.rpt"), formula, this);
}

// A new book on the stack, shown modally and destroyed when it closes.
void ShowFeeReceiptForm(AppState& app, qint32 studentId, QWidget* parent) {
    frmFeeReciept book(app, parent);
    book.FeeReciept(studentId);
}
