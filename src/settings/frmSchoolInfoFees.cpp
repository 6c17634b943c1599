// The settings window's tabs "Fee Heads" and "Fee Stucture": the fee-head grid with its editor and
// the new-head panel, the fee-code grid with its editor and the head distribution.
#include "settings/frmSchoolInfo.h"
#include "settings/ColumnWidths.h"

#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "settings/FeeCodes.h"
#include "settings/FeeHeads.h"
#include "common/NameHelpers.h"
#include "settings/SettingsError.h"
#include "common/AppState.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace schoolinfo;

namespace {

// Grid columns.
constexpr int kHeadId = 0, kHeadName = 1, kHeadFee = 2;
// Columns of the fee-code grid. kBfd and kGfd hold the boys' and girls' head distributions and are
// hidden by their zero widths.
constexpr int kCode = 0, kDescr = 1, kBoys = 2, kGirls = 3, kBfd = 4, kGfd = 5;

// Column widths are given in twips, at 15 twips a pixel.
constexpr int twips(int t) { return t / 15; }

// Builds a read-only, single-selection grid that starts with one row and one column per header.
// Each width, in twips, sets its column's width; a width of 0 hides the column instead. Example:
// 1000 twips becomes 1000 / 15 = 66 pixels by integer division.
QTableWidget* feeGrid(QWidget* parent, const char* name, const QStringList& headers, std::initializer_list<int> widths) {
    auto* g = new QTableWidget(1, static_cast<int>(headers.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    // With no edit triggers, cells change only through the floating editors placed over them or
    // through code.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    int column = 0;
    for (int w : widths) {
        if (w == 0)
            g->setColumnHidden(column, true);
        else
            g->setColumnWidth(column, twips(w));
        ++column;
    }
    return g;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A cell that was never set has no item, so it reads as an empty string.
QString cellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses the cell's item when there is one; otherwise it creates a new one, which the grid then
// owns.
void setCellText(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

void showError(QWidget* parent, const SettingsError& e, ui::Icon icon = ui::Icon::Exclamation) {
    ui::msgBox(e.message(), ui::Buttons::Ok, icon, e.title(), parent);
}

void showDbError(QWidget* parent, const db::Error& e, const QString& title) {
    ui::msgBox(e.message(), ui::Buttons::Ok, ui::Icon::Exclamation, title, parent);
}

// The editor floating over a cell of a grid.
void placeOver(QLineEdit* editor, QTableWidget* grid, int row, int column) {
    // Reparents the editor only when needed, then fits it to the cell's rectangle in viewport
    // coordinates and fills it with the cell's current text.
    if (editor->parentWidget() != grid->viewport()) editor->setParent(grid->viewport());
    editor->setGeometry(grid->visualRect(grid->model()->index(row, column)));
    editor->setText(cellText(grid, row, column));
    editor->show();
}

}  // namespace

// ---- building ----

void frmSchoolInfo::buildFeeHeadsTab(QWidget* page) {
    // Holds the grid and its buttons, so setDownloadRunning disables them as one while the
    // Download button outside stays apart.
    feeHeadsEdits_ = new QWidget(page);
    gdHeads_ = feeGrid(feeHeadsEdits_, "gdHeads",
                       {QStringLiteral("Sl No"), QStringLiteral("Account Head"), QStringLiteral("Fee")}, {700, 2500, 1000});
    // The editor is a child of the viewport, so placeOver can position it with the viewport
    // coordinates from visualRect.
    txtFee_ = new QLineEdit(gdHeads_->viewport());
    txtFee_->setObjectName(QStringLiteral("txtFee"));
    // Digits only: a fee is a whole number. Backspace and the editing keys work as ever.
    txtFee_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,12}")), txtFee_));
    // Click focus only, so tabbing never lands in the hidden editor; typed keys reach it through
    // feeHeadKeyPress.
    txtFee_->setFocusPolicy(Qt::ClickFocus);
    txtFee_->hide();

    cmdNewFee_ = button(feeHeadsEdits_, "cmdNewFee", QStringLiteral("New"));
    cmdNewFee_->setToolTip(QStringLiteral("Account Heads"));
    cmdFeeEdit_ = button(feeHeadsEdits_, "cmdFeeEdit", QStringLiteral("Edit"));
    cmdFeeDelete_ = button(feeHeadsEdits_, "cmdFeeDelete", QStringLiteral("Delete"));
    auto* note = new QLabel(
        QStringLiteral("Fee amount is automatically saved on entering new value followed by pressing ENTER button."),
        feeHeadsEdits_);
    note->setWordWrap(true);

    auto* commands = new QGridLayout;
    commands->addWidget(cmdNewFee_, 0, 0);
    commands->addWidget(new QLabel(QStringLiteral("Create New Fee Head"), feeHeadsEdits_), 0, 1);
    commands->addWidget(cmdFeeEdit_, 1, 0);
    commands->addWidget(new QLabel(QStringLiteral("Modify Fee Head"), feeHeadsEdits_), 1, 1);
    commands->addWidget(cmdFeeDelete_, 2, 0);
    commands->addWidget(new QLabel(QStringLiteral("Delete Fee Head"), feeHeadsEdits_), 2, 1);
    commands->addWidget(note, 3, 0, 1, 2);
    commands->setRowStretch(4, 1);
    auto* edits = new QHBoxLayout(feeHeadsEdits_);
    edits->setContentsMargins(0, 0, 0, 0);
    edits->addWidget(gdHeads_, 1);
    edits->addLayout(commands);

    // The download stays apart from the edits, which are disabled while it runs.
    cmdSync_ = button(page, "cmdSync", QStringLiteral("Download"));
    lblSync_ = new QLabel(QStringLiteral("Fee Structure from Internet"), page);
    lblSync_->setObjectName(QStringLiteral("lblSync"));
    Animation1_ = new QLabel(page);
    Animation1_->setObjectName(QStringLiteral("Animation1"));
    Animation1_->hide();
    auto* sync = new QHBoxLayout;
    sync->addWidget(lblSync_);
    sync->addWidget(cmdSync_);
    sync->addWidget(Animation1_);
    sync->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(feeHeadsEdits_, 1);
    layout->addLayout(sync);

    gdHeads_->installEventFilter(this);
    // Pressing any cell moves to that row's Fee column and shows the editor there, so only fees
    // are edited in place.
    connect(gdHeads_, &QTableWidget::cellPressed, this, [this](int row, int) {
        gdHeads_->setCurrentCell(row, kHeadFee);
        placeFeeEditor();
    });
    connect(gdHeads_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { feeHeadRowChanged(row); });
    // Enter in the editor saves the fee and moves the editor down one row.
    connect(txtFee_, &QLineEdit::returnPressed, this, &frmSchoolInfo::SaveHeadFeeCell);
    connect(cmdNewFee_, &QPushButton::clicked, this, &frmSchoolInfo::cmdNewFee_Click);
    connect(cmdFeeEdit_, &QPushButton::clicked, this, &frmSchoolInfo::cmdFeeEdit_Click);
    connect(cmdFeeDelete_, &QPushButton::clicked, this, &frmSchoolInfo::cmdFeeDelete_Click);
    connect(cmdSync_, &QPushButton::clicked, this, &frmSchoolInfo::cmdSync_Click);
}

void frmSchoolInfo::buildFeePanel() {
    // The new-head panel is parented to the window itself, so cmdNewFee_Click can center it over
    // the whole window. It stays hidden until then.
    fraFee_ = new QFrame(this);
    fraFee_->setObjectName(QStringLiteral("fraFee"));
    fraFee_->setFrameShape(QFrame::Panel);
    fraFee_->setFrameShadow(QFrame::Raised);
    fraFee_->setAutoFillBackground(true);
    txtHead_ = new QLineEdit(fraFee_);
    txtHead_->setObjectName(QStringLiteral("txtHead"));
    txtNote_ = new QLineEdit(fraFee_);
    txtNote_->setObjectName(QStringLiteral("txtNote"));
    cmdFeeOK_ = button(fraFee_, "cmdFeeOK", QStringLiteral("OK"));
    cmdFeeCancel_ = button(fraFee_, "cmdFeeCancel", QStringLiteral("Cancel"));
    auto* form = new QFormLayout(fraFee_);
    form->addRow(new QLabel(QStringLiteral("New Item"), fraFee_), txtHead_);
    form->addRow(new QLabel(QStringLiteral("Narration"), fraFee_), txtNote_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdFeeOK_);
    buttons->addWidget(cmdFeeCancel_);
    form->addRow(buttons);
    fraFee_->setMinimumWidth(320);
    fraFee_->adjustSize();
    fraFee_->hide();
    connect(cmdFeeOK_, &QPushButton::clicked, this, &frmSchoolInfo::cmdFeeOK_Click);
    connect(cmdFeeCancel_, &QPushButton::clicked, this, &frmSchoolInfo::cmdFeeCancel_Click);
}

void frmSchoolInfo::buildFeeCodesTab(QWidget* page) {
    auto* box = new QGroupBox(QStringLiteral("Fee Codes and Distribution"), page);
    // Holds the code grid and the distribution widgets, which are disabled together during a
    // download.
    feeCodesEdits_ = new QWidget(box);
    gdFee_ = feeGrid(feeCodesEdits_, "gdFee",
                     {QStringLiteral("Code No"), QStringLiteral("Description"), QStringLiteral("Fee Boys"),
                      QStringLiteral("Fee Girls"), QStringLiteral("BFD"), QStringLiteral("GFD")},
                     {700, 3000, 1000, 1000, 0, 0});
    txtFeeEntry_ = new QLineEdit(gdFee_->viewport());
    txtFeeEntry_->setObjectName(QStringLiteral("txtFeeEntry"));
    txtFeeEntry_->setFocusPolicy(Qt::ClickFocus);
    txtFeeEntry_->hide();

    lstSex_ = new QListWidget(feeCodesEdits_);
    lstSex_->setObjectName(QStringLiteral("lstSex"));
    lstSex_->addItems({QStringLiteral("Boys"), QStringLiteral("Girls")});
    lstSex_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Caps the list at two rows' height plus frames and a small margin: enough for Boys and Girls.
    lstSex_->setMaximumHeight(lstSex_->sizeHintForRow(0) * 2 + 2 * lstSex_->frameWidth() + 4);
    lstFeeDistro_ = new QTreeWidget(feeCodesEdits_);
    lstFeeDistro_->setObjectName(QStringLiteral("lstFeeDistro"));
    lstFeeDistro_->setRootIsDecorated(false);
    lstFeeDistro_->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Fee Head"), QStringLiteral("Fee")});
    lstFeeDistro_->setColumnWidth(0, twips(900));
    lstFeeDistro_->setColumnWidth(1, twips(2500));
    cmdApply_ = button(feeCodesEdits_, "cmdApply", QStringLiteral("Apply"));

    auto* distribution = new QVBoxLayout;
    auto* sex = new QHBoxLayout;
    sex->addWidget(new QLabel(QStringLiteral("Fee for"), feeCodesEdits_));
    sex->addWidget(lstSex_, 1);
    distribution->addLayout(sex);
    distribution->addWidget(lstFeeDistro_, 1);
    distribution->addWidget(cmdApply_, 0, Qt::AlignRight);
    auto* edits = new QHBoxLayout(feeCodesEdits_);
    edits->setContentsMargins(0, 0, 0, 0);
    edits->addWidget(gdFee_, 3);
    edits->addLayout(distribution, 2);

    cmdDownload_ = button(box, "cmdDownload", QStringLiteral("Download"));
    cmdDownload_->setToolTip(QStringLiteral("Download Pre defined Sample settings from Server"));
    Animation2_ = new QLabel(box);
    Animation2_->setObjectName(QStringLiteral("Animation2"));
    Animation2_->hide();
    auto* download = new QHBoxLayout;
    download->addWidget(cmdDownload_);
    download->addWidget(Animation2_);
    download->addStretch();
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(feeCodesEdits_, 1);
    inner->addLayout(download);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);

    gdFee_->installEventFilter(this);
    // Only the Description column opens the code editor. Fee amounts change only through Apply.
    connect(gdFee_, &QTableWidget::cellPressed, this, [this](int, int column) {
        if (column == kDescr) placeFeeEntry();
    });
    // The ticks follow the current code.
    connect(gdFee_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // previous is the previous row, so moving between columns of the same row does not refresh
        // the ticks.
        if (row != previous) refreshTicks();
    });
    connect(txtFeeEntry_, &QLineEdit::returnPressed, this, [this] {
        // The flag is set even when CommitFeeCodeCell then returns early on a row without a code.
        feeCodesChanged_ = true;
        CommitFeeCodeCell();
    });
    connect(lstSex_, &QListWidget::itemSelectionChanged, this, &frmSchoolInfo::refreshTicks);
    connect(cmdApply_, &QPushButton::clicked, this, &frmSchoolInfo::cmdApply_Click);
    connect(cmdDownload_, &QPushButton::clicked, this, &frmSchoolInfo::cmdDownload_Click);
}

// ---- fee heads ----

void frmSchoolInfo::LoadFeeHeads() {
    // Calls the schoolinfo free function of the same name, not this member.
    const std::vector<FeeHead> heads = schoolinfo::LoadFeeHeads(app_.db());
    // An empty table leaves the grid one empty row.
    gdHeads_->setRowCount(std::max<int>(1, static_cast<int>(heads.size())));
    // The distribution list is rebuilt from the same heads, in the grid's order, and every item
    // starts unchecked.
    lstFeeDistro_->clear();
    for (int r = 0; r < static_cast<int>(heads.size()); ++r) {
        const FeeHead& h = heads[r];
        setCellText(gdHeads_, r, kHeadId, QString::number(h.id));
        setCellText(gdHeads_, r, kHeadName, h.name);
        setCellText(gdHeads_, r, kHeadFee, h.fee);
        // Each item is parented to lstFeeDistro_. Its column 0 holds the id that ShowDistribution
        // and TickedHeadIds match on.
        auto* item = new QTreeWidgetItem(lstFeeDistro_, {QString::number(h.id), h.name, h.fee});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    WidenColumnsToContents(gdHeads_);
    WidenColumnsToContents(lstFeeDistro_);
}

// Returns 0 when the Sl No cell is empty or not a number, as in the empty row of an empty table.
// Callers treat 0 as no head.
qint64 frmSchoolInfo::feeHeadId(int row) const {
    bool ok = false;
    const qint64 id = cellText(gdHeads_, row, kHeadId).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

void frmSchoolInfo::feeHeadRowChanged(int row) {
    // The standard heads at the top are neither renamed nor deleted.
    if (row < 0) return;
    // HeadRowEditable decides by row position. A row of -1 returns above and leaves both buttons
    // as they were.
    cmdFeeEdit_->setEnabled(HeadRowEditable(row));
    cmdFeeDelete_->setEnabled(HeadRowEditable(row));
}

// Forces the current cell into the Fee column, updates Edit and Delete for the row, and shows
// txtFee_ over it. feeEditorShown_ then lets typed keys go to the editor.
void frmSchoolInfo::placeFeeEditor() {
    const int row = gdHeads_->currentRow();
    if (row < 0) return;
    if (gdHeads_->currentColumn() != kHeadFee) gdHeads_->setCurrentCell(row, kHeadFee);
    feeHeadRowChanged(row);
    placeOver(txtFee_, gdHeads_, row, kHeadFee);
    feeEditorShown_ = true;
}

// Returns true when the key has been used. Up and Down move one row and place the editor again.
// Example: on row 0, Up gives -1, so the current cell stays and the editor is placed again on row
// 0.
bool frmSchoolInfo::feeHeadKeyPress(QKeyEvent* key) {
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const int row = gdHeads_->currentRow() + (key->key() == Qt::Key_Up ? -1 : 1);
        if (row >= 0 && row < gdHeads_->rowCount()) gdHeads_->setCurrentCell(row, kHeadFee);
        placeFeeEditor();
        return true;
    }
    // Enter left unhandled by the editor comes up to the grid: it has been dealt with.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
    // Keys without text, such as Shift or Left, are left to the grid. Before the editor is first
    // shown, every key is left to the grid.
    if (!feeEditorShown_ || key->text().isEmpty()) return false;
    // Any other key goes to the editor, which takes digits only.
    txtFee_->setFocus();
    // Delivers the same event to the editor, so the first typed digit is not lost while focus
    // moves.
    txtFee_->event(key);
    return true;
}

// SaveHeadFee gets the cell's old text and the typed text; the cell takes the returned text only
// when a value comes back. On error the editor keeps focus and the row stays. Otherwise the editor
// moves down a row and focus returns to the grid.
void frmSchoolInfo::SaveHeadFeeCell() {
    const int row = gdHeads_->currentRow();
    if (row < 0) return;
    const qint64 id = feeHeadId(row);
    // An id of 0, as on the empty row, skips saving but still moves on.
    if (id != 0) {
        try {
            if (const auto shown = SaveHeadFee(app_.db(), id, cellText(gdHeads_, row, kHeadFee), txtFee_->text()))
                setCellText(gdHeads_, row, kHeadFee, *shown);
        } catch (const SettingsError& e) {
            showError(this, e);
            txtFee_->setFocus();
            return;
        } catch (const db::Error& e) {
            showDbError(this, e, kFeeHeadsTitle);
            txtFee_->setFocus();
            return;
        }
    }
    // On the last row the current cell stays, and the editor is placed again over it.
    if (row + 1 < gdHeads_->rowCount()) gdHeads_->setCurrentCell(row + 1, kHeadFee);
    placeFeeEditor();
    gdHeads_->setFocus();
}

void frmSchoolInfo::cmdNewFee_Click() {
    // The grid stays disabled while the panel is open; Cancel and every OK attempt past the
    // blank-name check enable it again.
    gdHeads_->setEnabled(false);
    fraFee_->adjustSize();
    fraFee_->move((width() - fraFee_->width()) / 2, (height() - fraFee_->height()) / 2);
    fraFee_->show();
    fraFee_->raise();
    txtHead_->setFocus();
}

void frmSchoolInfo::cmdFeeCancel_Click() {
    gdHeads_->setEnabled(true);
    fraFee_->hide();
}

void frmSchoolInfo::cmdFeeOK_Click() {
    // A blank name returns with the panel still open and the grid still disabled.
    if (txtHead_->text().trimmed().isEmpty()) return;
    try {
        const std::optional<FeeHead> head = AddFeeHead(app_.db(), txtHead_->text(), txtNote_->text());
        // When AddFeeHead gives no head, the panel stays open and nothing is added.
        if (head) {
            // The grid's empty row of an empty table takes the first head.
            int row = gdHeads_->rowCount();
            if (row == 1 && feeHeadId(0) == 0)
                row = 0;
            else
                gdHeads_->setRowCount(row + 1);
            setCellText(gdHeads_, row, kHeadId, QString::number(head->id));
            setCellText(gdHeads_, row, kHeadName, head->name);
            setCellText(gdHeads_, row, kHeadFee, head->fee);
            fraFee_->hide();
        }
    } catch (const SettingsError& e) {
        // Errors leave the panel open with its text, so the name can be corrected.
        showError(this, e, ui::Icon::Information);
    } catch (const db::Error& e) {
        showDbError(this, e, kFeeHeadsTitle);
    }
    gdHeads_->setEnabled(true);
}

void frmSchoolInfo::cmdFeeEdit_Click() {
    const int row = gdHeads_->currentRow();
    if (row < 0 || !HeadRowEditable(row)) return;
    const qint64 id = feeHeadId(row);
    if (id == 0) return;
    const QString shown = cellText(gdHeads_, row, kHeadName);
    const std::optional<QString> answer =
        ui::prompter().input(QStringLiteral("Enter Fee Head"), QStringLiteral("Modify Fee Head"), shown, this);
    // IsRenameAnswer decides whether the prompt's answer counts as a change from the shown name. A
    // confirmation follows before anything is stored.
    if (!IsRenameAnswer(answer, shown)) return;
    if (!ui::askYesNo(QStringLiteral("Are you sure to change ?"), ui::kAppTitle, ui::Icon::Question, this)) return;
    try {
        RenameFeeHead(app_.db(), id, *answer);
    } catch (const db::Error& e) {
        showDbError(this, e, QStringLiteral("Modify Fee Head"));
        return;
    }
    // The grid shows the name in ProperCase form, not as typed.
    setCellText(gdHeads_, row, kHeadName, ProperCase(*answer));
}

void frmSchoolInfo::cmdFeeDelete_Click() {
    const int row = gdHeads_->currentRow();
    if (row < 0 || !HeadRowEditable(row)) return;
    const qint64 id = feeHeadId(row);
    if (id == 0) return;
    if (!ui::askYesNo(QStringLiteral("Are you sure to delete fee head ") + cellText(gdHeads_, row, kHeadName),
                      QStringLiteral("Delete Fee Head"), ui::Icon::Question, this))
        return;
    try {
        DeleteFeeHead(app_.db(), id);
    } catch (const db::Error& e) {
        showDbError(this, e, QStringLiteral("Delete Fee Head"));
        return;
    }
    // The row is removed only after the database delete has succeeded.
    gdHeads_->removeRow(row);
    // A shown editor moves onto the new current row. With no rows left it is hidden, since
    // placeFeeEditor would return on row -1 and leave it over the removed cell.
    if (feeEditorShown_) {
        if (gdHeads_->rowCount() > 0)
            placeFeeEditor();
        else
            txtFee_->hide();
    }
}

// ---- fee codes ----

void frmSchoolInfo::LoadFeeCodeGrid() {
    const std::vector<FeeCodeRow> rows = LoadFeeCodes(app_.db());
    // An empty table leaves the grid one empty row, which Save & Exit passes over.
    gdFee_->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const FeeCodeRow& c = rows[r];
        // The order of the six values follows the column constants, kCode through kGfd.
        const std::array<QString, 6> cells = {c.code, c.descr, c.boys, c.girls, c.bfd, c.gfd};
        for (int k = 0; k < 6; ++k) setCellText(gdFee_, r, k, cells[k]);
    }
    WidenColumnsToContents(gdFee_);
}

// Collects every row in grid order, including rows without a code, such as the all-empty row of an
// empty table.
std::vector<FeeCodeRow> frmSchoolInfo::feeCodeRows() const {
    std::vector<FeeCodeRow> rows;
    for (int r = 0; r < gdFee_->rowCount(); ++r)
        rows.push_back({cellText(gdFee_, r, kCode), cellText(gdFee_, r, kDescr), cellText(gdFee_, r, kBoys),
                        cellText(gdFee_, r, kGirls), cellText(gdFee_, r, kBfd), cellText(gdFee_, r, kGfd)});
    return rows;
}

bool frmSchoolInfo::rowHasFeeCode(int row) const {
    // A row counts as a fee code only when its Code No cell has non-blank text; row -1 never does.
    return row >= 0 && !cellText(gdFee_, row, kCode).trimmed().isEmpty();
}

void frmSchoolInfo::placeFeeEntry() {
    const int row = gdFee_->currentRow();
    // The editor appears only on the Description cell of a row with a code. It then updates the
    // ticks for that row.
    if (gdFee_->currentColumn() != kDescr || !rowHasFeeCode(row)) return;
    placeOver(txtFeeEntry_, gdFee_, row, kDescr);
    feeEntryShown_ = true;
    refreshTicks();
}

bool frmSchoolInfo::feeCodeKeyPress(QKeyEvent* key) {
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        // Like feeHeadKeyPress, but keeps the current column, clamped to 0 when there is none. The
        // editor reappears only if that column is Description.
        const int row = gdFee_->currentRow() + (key->key() == Qt::Key_Up ? -1 : 1);
        const int column = std::max(gdFee_->currentColumn(), 0);
        if (row >= 0 && row < gdFee_->rowCount()) gdFee_->setCurrentCell(row, column);
        placeFeeEntry();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
    if (!feeEntryShown_ || key->text().isEmpty()) return false;
    txtFeeEntry_->setFocus();
    txtFeeEntry_->event(key);
    return true;
}

void frmSchoolInfo::CommitFeeCodeCell() {
    const int row = gdFee_->currentRow();
    if (!rowHasFeeCode(row)) return;
    // Only the Description cell changes, holding the trimmed text; then the editor moves down as
    // the fee editor does.
    setCellText(gdFee_, row, kDescr, txtFeeEntry_->text().trimmed());
    if (row + 1 < gdFee_->rowCount()) gdFee_->setCurrentCell(row + 1, kDescr);
    placeFeeEntry();
    gdFee_->setFocus();
}

int frmSchoolInfo::sexPosition() const {
    const QList<QListWidgetItem*> chosen = lstSex_->selectedItems();
    // 0 for Boys, 1 for Girls, -1 when nothing is selected.
    return chosen.isEmpty() ? -1 : lstSex_->row(chosen.first());
}

void frmSchoolInfo::refreshTicks() {
    const int row = gdFee_->currentRow();
    if (row < 0) return;
    // Anything but Boys, including no selection, shows the girls' distribution from GFD.
    ShowDistribution(cellText(gdFee_, row, sexPosition() == 0 ? kBfd : kGfd));
}

void frmSchoolInfo::ShowDistribution(const QString& distribution) {
    QStringList ids;
    for (int n = 0; n < lstFeeDistro_->topLevelItemCount(); ++n) ids << lstFeeDistro_->topLevelItem(n)->text(0);
    // DistributionTicks gives one flag per id, in list order, and the items are ticked by those
    // same positions.
    const std::vector<bool> ticks = DistributionTicks(ids, distribution);
    for (int n = 0; n < lstFeeDistro_->topLevelItemCount(); ++n)
        lstFeeDistro_->topLevelItem(n)->setCheckState(0, ticks[static_cast<size_t>(n)] ? Qt::Checked : Qt::Unchecked);
}

// Collects ids and tick states side by side and leaves the joining to schoolinfo::TickedHeadIds.
QString frmSchoolInfo::TickedHeadIds() const {
    QStringList ids;
    std::vector<bool> ticked;
    for (int n = 0; n < lstFeeDistro_->topLevelItemCount(); ++n) {
        const QTreeWidgetItem* item = lstFeeDistro_->topLevelItem(n);
        ids << item->text(0);
        ticked.push_back(item->checkState(0) == Qt::Checked);
    }
    return schoolinfo::TickedHeadIds(ids, ticked);
}

// Writes the ticked ids into the distribution column of the chosen sex, and the sum of those
// heads' fees into the matching fee column. Girls is used unless Boys is selected.
void frmSchoolInfo::cmdApply_Click() {
    const int row = gdFee_->currentRow();
    if (!rowHasFeeCode(row)) return;
    const bool boys = sexPosition() == 0;
    const QString ids = TickedHeadIds();
    // A joined id list longer than kMaxDistributionLength changes nothing; the user is asked to
    // tick fewer heads.
    if (ids.size() > kMaxDistributionLength) {
        ui::msgBox(QStringLiteral("The ticked fee heads do not fit into the %1 characters of a fee code; "
                                  "tick fewer heads.")
                       .arg(kMaxDistributionLength),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kFeeCodesTitle, this);
        return;
    }
    double total = 0;
    try {
        total = SumHeadFees(app_.db(), ids);
    } catch (const db::Error& e) {
        showDbError(this, e, kFeeCodesTitle);
        return;
    }
    // Set only after the sum has succeeded, just before both cells change.
    feeCodesChanged_ = true;
    setCellText(gdFee_, row, boys ? kBfd : kGfd, ids);
    setCellText(gdFee_, row, boys ? kBoys : kGirls, TotalText(total));
}
