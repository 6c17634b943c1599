/*
 * Runs the modal monthly entry window, which holds either each student's attendance for a month or
 * each student's marks for a test, depending on mode_. The shared selector chooses course,
 * combination, class, subject and part, and lstMonth_ chooses the month or test. With all of these
 * chosen, LoadAttendanceGrid fills dbGrid_ and rows_ from the database in the same order. The line
 * editor txtEntry_ sits over the current value cell, and each value is stored through saveRow,
 * gated by pendingSave_. The maximum in txtMax_ is stored when that box loses the focus, and it is
 * frozen or freed by the two padlock labels.
 */
#include "attendance/frmAttendm.h"

#include "attendance/ClassSubjectSelector.h"
#include "attendance/MonthlyImport.h"
#include "attendance/MonthlyItems.h"
#include "common/AppState.h"
#include "common/BusyPointer.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "shell/Background.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace {

const QString kTag = QStringLiteral("Tag");

// Twips to pixels.
constexpr int px(int twips) { return twips / kTwipsPerPixel; }

// The grid's column widths in twips; the width-0 columns are hidden.
constexpr int kColumnTwips[kGridColumns] = {0, 1000, 5500, 0, 0, 1500};

// The class grid: only the value column can become the current column, whatever is clicked or
// whichever key moves the cursor; a press and a typed character are handed to the window, which
// opens its editor.
class MonthlyGridTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    // Set by buildGrid: onPress opens the editor after a click, pressRefused can swallow a click,
    // and onCharacter opens the editor on a typed character.
    std::function<void()> onPress;
    std::function<bool()> pressRefused;
    std::function<void()> onCharacter;

protected:
    // Keeps keyboard moves in the value column: the base class picks the row, and the column is
    // replaced by kGridValue.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
        return to.isValid() ? model()->index(to.row(), kGridValue) : to;
    }
    void mousePressEvent(QMouseEvent* event) override { press(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { press(event); }
    // Moves and releases are swallowed, so a drag never selects a range of cells.
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override {
        // A printable key opens the editor and is consumed here, so the character does not reach
        // the grid. Escape and Tab keep their usual handling.
        if (!event->text().isEmpty() && event->key() != Qt::Key_Escape && event->key() != Qt::Key_Tab &&
            event->key() != Qt::Key_Backtab) {
            if (onCharacter) onCharacter();
            return;
        }
        QTableWidget::keyPressEvent(event);
    }

private:
    void press(QMouseEvent* event) {
        event->accept();
        // While the editor shows a value above the maximum, the click is swallowed and the current
        // cell stays where it is.
        if (pressRefused && pressRefused()) return;
        const int row = rowAt(event->position().toPoint().y());
        // A click anywhere on a row moves to that row's value cell. A click below the last row
        // leaves the current cell unchanged.
        if (row >= 0) setCurrentCell(row, kGridValue);
        if (onPress) onPress();
    }
};

// A padlock of 16 by 16 pixels, shut or open.
QPixmap padlockPicture(bool shut) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    QPainterPath shackle;
    // The open shackle is the shut one with a shorter right leg (ending at y 6 rather than 8),
    // shifted 3 pixels right and 1 up.
    const qreal right = shut ? 12 : 15;
    shackle.moveTo(4, 8);
    shackle.lineTo(4, 5);
    shackle.arcTo(QRectF(4, 1, 8, 8), 180, -180);
    shackle.lineTo(12, shut ? 8 : 6);
    if (!shut) shackle.translate(right - 12, -1);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(shut ? QColor(200, 150, 30) : QColor(120, 170, 60));
    // The body spans x 2 to 14 and y 7 to 15, covering the shackle's feet. A filled dot and a bar
    // draw the keyhole.
    p.drawRoundedRect(QRectF(2, 7, 12, 8), 1.5, 1.5);
    p.setBrush(QColor(60, 40, 10));
    p.drawEllipse(QRectF(7, 9.5, 2, 2));
    p.drawRect(QRectF(7.5, 11, 1, 2.5));
    return picture;
}

QTableWidgetItem* gridItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Without Qt::ItemIsEditable, the cell's text is changed only through txtEntry_ or from code.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

frmAttendm::frmAttendm(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    // Only a gMarksMode of exactly 1 gives marks mode; any other value gives attendance mode 0.
    mode_ = static_cast<int>(app_.gMarksMode) == 1 ? 1 : 0;
    setObjectName(QStringLiteral("frmAttendm"));
    setModal(true);
    buildControls();
    // Wide enough for the longest combination the subject catalogue makes beside the course.
    resize(900, 560);

    // The load: headings mark, captions by mode, the courses with the first chosen (which fills
    // the combinations and the classes), the grid, the flags and the items.
    dbGrid_->setProperty("Tag", QStringLiteral("0"));
    setWindowTitle(marksMode() ? QStringLiteral("Marks Entry") : QStringLiteral("Attendance Entry"));
    lblItem_->setText(marksMode() ? QStringLiteral("Test") : QStringLiteral("Month"));
    Label1_4_->setText(marksMode() ? QStringLiteral("Max Marks") : QStringLiteral("Max Class Conducted"));
    cmdAttImport_->setVisible(!marksMode());
    // Filling the courses selects the first course, which can run the selector's clear hooks and
    // its loader. The loader does nothing yet because no month is chosen.
    guarded([this] { selector_->FillCourseList(); });
    // The flags are reset after the course fill, so nothing done during it counts as a pending
    // entry or a loaded grid.
    pendingSave_ = false;
    gridLoaded_ = false;
    ready_ = true;
    if (marksMode())
        FillTestItems();
    else
        FillMonthItems();

    // Connected last, once every control exists, because focusMoved reads txtEntry_ and txtMax_.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) { focusMoved(from, to); });
}

// The focus moves while the controls go; none of that is a leave of a box.
frmAttendm::~frmAttendm() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

// Runs a database step and turns a db::Error into a message box. Any other exception passes
// through to the caller.
template <typename Step>
void frmAttendm::guarded(Step&& step) {
    try {
        step();
    } catch (const db::Error& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
    }
}

void frmAttendm::buildControls() {
    attendance::ClassSubjectSelector::Hooks hooks;
    hooks.loader = [this] { LoadAttendanceGrid(); };
    auto clear = [this] {
        // A keep of 0 asks ClearGrid for the full reset: first row blanked, all other rows
        // removed.
        qint16 keep = 0;
        ClearGrid(keep);
    };
    hooks.beforeCombination = clear;
    hooks.beforeClass = clear;
    // A change of subject also hides the editor, so it never stays over a cell of the old subject.
    hooks.beforeSubject = [this, clear] {
        clear();
        hideEditor();
    };
    selector_ = new attendance::ClassSubjectSelector(app_, this, attendance::ClassSubjectSelector::Form::Full, hooks);
    selector_->lstScheme()->setToolTip(QStringLiteral("Subject Combinations"));
    // The lists keep the widths the window gives them, wide enough for their entries.
    for (QComboBox* list : {selector_->lstCourse(), selector_->lstScheme(), selector_->lstClass(),
                            selector_->lstSubjects(), selector_->lstTheory()})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);

    lstMonth_ = new QComboBox(this);
    lstMonth_->setObjectName(QStringLiteral("lstMonth"));
    lstMonth_->setEditable(true);
    // A typed text never becomes an entry: only an entry of the list chooses an item.
    lstMonth_->setInsertPolicy(QComboBox::NoInsert);
    // Changes made under the QSignalBlocker in FillMonthItems and FillTestItems never get here. An
    // index of -1 from other changes is ignored.
    connect(lstMonth_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        LoadAttendanceGrid();
        txtMax_->setFocus();
    });

    txtMax_ = new QLineEdit(this);
    txtMax_->setObjectName(QStringLiteral("txtMax"));

    auto padlock = [this](const char* name, bool shut, const QString& tip) {
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(name));
        image->setPixmap(padlockPicture(shut));
        image->setAlignment(Qt::AlignCenter);
        image->setToolTip(tip);
        // The filter turns a mouse release on either padlock into its click handler.
        image->installEventFilter(this);
        return image;
    };
    imgLock_ = padlock("imgLock", true, QStringLiteral("Unlock Test No 01"));
    imgUnlock_ = padlock("imgUnlock", false, QStringLiteral("Lock Test No 1"));
    // The window starts unlocked, so txtMax_, which already exists, is editable.
    applyLock(false);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, Enter pressed in the editor or in the maximum box does not click a
        // button of the dialog.
        b->setAutoDefault(false);
        return b;
    };
    cmdAttImport_ = button("cmdAttImport", QStringLiteral("Import"));
    cmdImport_ = button("cmdImport", QStringLiteral("import"));
    // The import of annual marks stays hidden and shares the Import button's place.
    cmdImport_->hide();
    cmdClose_ = button("cmdClose", QStringLiteral("&Close"));
    connect(cmdAttImport_, &QPushButton::clicked, this, [this] { cmdAttImport_Click(); });
    connect(cmdImport_, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        if (name) l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblCount_ = label("lblCount", QString());
    lblItem_ = label("lblItem", QString());
    Label1_4_ = label("Label1_4", QString());
    captions_ = {label(nullptr, QStringLiteral("Course")), label(nullptr, QStringLiteral("Combination")),
                 label(nullptr, QStringLiteral("Class")), label(nullptr, QStringLiteral("Subject"))};

    buildGrid();
}

void frmAttendm::buildGrid() {
    // One row exists from the start. ClearGrid keeps at least that row, and openEditor moves the
    // current cell to it.
    auto* grid = new MonthlyGridTable(1, kGridColumns, this);
    dbGrid_ = grid;
    dbGrid_->setObjectName(QStringLiteral("dbGrid"));
    dbGrid_->verticalHeader()->hide();
    dbGrid_->horizontalHeader()->setSectionsClickable(false);
    dbGrid_->horizontalHeader()->setHighlightSections(false);
    dbGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control, as it leaves any other control.
    dbGrid_->setTabKeyNavigation(false);
    dbGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbGrid_->setHorizontalHeaderLabels(QStringList(kGridColumns, QString()));
    for (int c = 0; c < kGridColumns; ++c) {
        dbGrid_->setColumnWidth(c, px(kColumnTwips[c]));
        dbGrid_->setColumnHidden(c, kColumnTwips[c] == 0);
        dbGrid_->setItem(0, c, gridItem(QString()));
    }
    dbGrid_->setCurrentCell(0, kGridValue);
    grid->onPress = [this] { gridPressed(); };
    // A click is refused only while an entry above the maximum is still being typed.
    grid->pressRefused = [this] { return txtEntry_->isVisible() && aboveMax(); };
    grid->onCharacter = [this] { openEditor(); };
    connect(dbGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int column, int previousRow, int previousColumn) {
        // A move within the same cell, or the first move (previousRow -1), stores nothing. Any
        // other move stores the row that was left, if an entry is pending.
        if (previousRow >= 0 && (row != previousRow || column != previousColumn)) leaveCell(previousRow);
    });

    // Being a child of the viewport, the editor uses the same coordinates as visualItemRect.
    txtEntry_ = new QLineEdit(dbGrid_->viewport());
    txtEntry_->setObjectName(QStringLiteral("txtEntry"));
    txtEntry_->setFrame(false);
    txtEntry_->setAutoFillBackground(true);
    txtEntry_->hide();
    txtEntry_->installEventFilter(this);
    // The editor follows its cell when the grid scrolls.
    connect(dbGrid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (txtEntry_->isVisible() && dbGrid_->currentItem())
            txtEntry_->setGeometry(dbGrid_->visualItemRect(dbGrid_->currentItem()));
    });
}

void frmAttendm::placeControls() {
    constexpr int left = 8;
    // Places a caption 4 pixels below its control's top so the texts line up, with the control 4
    // pixels to the caption's right.
    auto row = [](QLabel* caption, int x, int y, int captionWidth, QWidget* control, int width) {
        caption->setGeometry(x, y + 4, captionWidth, 20);
        control->setGeometry(x + captionWidth + 4, y, width, 26);
    };
    // Course and combination; class, subject and part; item, Import, maximum, count and Close.
    row(captions_[0], left, 8, 70, selector_->lstCourse(), 150);
    // The combination list reaches to the window's right margin.
    row(captions_[1], 250, 8, 90, selector_->lstScheme(), std::max(220, width() - left - (250 + 90 + 4)));
    row(captions_[2], left, 42, 70, selector_->lstClass(), 80);
    row(captions_[3], 180, 42, 60, selector_->lstSubjects(), 220);
    selector_->lstTheory()->setGeometry(470, 42, 100, 26);
    row(lblItem_, left, 78, 70, lstMonth_, 160);
    cmdAttImport_->setGeometry(250, 76, 64, 30);
    cmdImport_->setGeometry(250, 76, 64, 30);
    row(Label1_4_, 320, 78, 140, txtMax_, 50);
    // Both padlocks share one place; applyLock shows only one of them.
    imgLock_->setGeometry(518, 81, px(300), px(300));
    imgUnlock_->setGeometry(518, 81, px(300), px(300));
    lblCount_->setGeometry(546, 82, 90, 20);
    cmdClose_->setGeometry(width() - 76, 76, 68, 30);

    // The grid fills the window below them, 2040 twips from its top.
    const int top = px(2040);
    // The height is converted to twips, 3100 is taken off and the result is converted back. A
    // window lower than 3100 twips gets a grid of height zero, never a negative one.
    dbGrid_->setGeometry(left, top, std::max(0, width() - 2 * left), std::max(0, height() * kTwipsPerPixel - 3100) / kTwipsPerPixel);
}

void frmAttendm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimised window keeps its layout, so nothing is squeezed to its small size.
    if (!isMinimized()) placeControls();
}

void frmAttendm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only the change into the maximised state is handled; every other state change passes through
    // untouched.
    if (event->type() != QEvent::WindowStateChange || !isMaximized()) return;
    // Maximised: back to the normal state, 10680 twips wide and as high as the main window less
    // 100 twips, the grid 3100 twips shorter than the window.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    int h = height();
    // Without a main window, the height stays as it is and only the width changes.
    if (mdiMain* main = mdiMain::instance()) h = std::max(0, main->frameGeometry().height() * kTwipsPerPixel - 100) / kTwipsPerPixel;
    resize(px(10680), h);
}

// ---- lists and loading -----------------------------------------------------------------------

void frmAttendm::FillMonthItems() {
    {
        // The clear runs quietly so it loads no grid, and the blocker ends before the message box
        // below appears.
        const QSignalBlocker quiet(lstMonth_);
        lstMonth_->clear();
    }
    std::optional<attendance::TermDates> terms;
    guarded([&] { terms = attendance::ReadTermDates(app_.db(), app_.gAcademicYear); });
    // When the term dates are missing or unreadable, the list stays empty, so no month can be
    // chosen and no grid loads.
    if (!terms) {
        ui::inform(QStringLiteral("The term dates of the academic year ") + app_.gAcademicYear +
                       QStringLiteral(" are not set.\r\nSet them in Settings to list its months."),
                   windowTitle(), this);
        return;
    }
    const QSignalBlocker quiet(lstMonth_);
    for (const attendance::ListItem& item : attendance::MonthItems(*terms)) lstMonth_->addItem(item.text, item.data);
    // The list opens with nothing chosen, so only the user's choice loads a grid.
    lstMonth_->setCurrentIndex(-1);
    lstMonth_->setEditText(QString());
}

void frmAttendm::FillTestItems() {
    const QSignalBlocker quiet(lstMonth_);
    lstMonth_->clear();
    for (const attendance::ListItem& item : attendance::TestItems()) lstMonth_->addItem(item.text, item.data);
    lstMonth_->setCurrentIndex(-1);
    lstMonth_->setEditText(QString());
}

// With keep 0, the current cell moves to the first row, whose columns kGridSid through kGridName
// are blanked, and keep becomes 2. Rows are then removed while rowCount + 1 > keep, so 30 rows
// shrink to 1. A keep of 5 would leave 4 rows, and the first row is never removed.
void frmAttendm::ClearGrid(qint16& keep) {
    if (keep == 0) {
        dbGrid_->setCurrentCell(0, kGridValue);
        for (int c = kGridSid; c <= kGridName; ++c)
            if (QTableWidgetItem* item = dbGrid_->item(0, c)) item->setText(QString());
        keep = 2;
    }
    // keep counts the heading row, which is the grid's header here.
    while (dbGrid_->rowCount() + 1 > keep && dbGrid_->rowCount() > 1) dbGrid_->removeRow(dbGrid_->rowCount() - 1);
    // No entry reaches a cleared grid: its first row no longer stands for a loaded student.
    gridLoaded_ = false;
    // rows_ is emptied with the grid, so saveRow's bounds check refuses every row until the next
    // load.
    rows_.clear();
    hideEditor();
}

bool frmAttendm::practical() const {
    // The second entry of the part list chooses the practical part. A language subject is never
    // practical.
    return !selector_->languageSubject() && selector_->lstTheory()->currentIndex() == 1;
}

bool frmAttendm::hasGridChoice() const {
    // A grid loads only when a month or test, a class and a subject are all chosen.
    return lstMonth_->currentIndex() >= 0 && !selector_->className().isEmpty() && !selector_->subjectItem().isEmpty();
}

attendance::GridChoice frmAttendm::currentChoice() const {
    attendance::GridChoice c;
    c.year = app_.gAcademicYear;
    c.course = selector_->courseNumber();
    c.cls = selector_->className();
    c.subjectCode = selector_->subjectCode();
    c.language = selector_->languageSubject();
    c.practical = practical();
    c.ma = mode_;
    c.item = lstMonth_->currentData().toInt();
    // Every subject in the list contributes its code, not just the chosen one.
    for (int i = 0; i < selector_->lstSubjects()->count(); ++i)
        c.classSubjectCodes << attendance::SubjectCodeOf(selector_->lstSubjects()->itemText(i));
    return c;
}

void frmAttendm::LoadAttendanceGrid() {
    if (!hasGridChoice()) return;
    // ready_ stays false during the load, so lockClicked and the import refuse to run meanwhile.
    ready_ = false;
    gridLoaded_ = false;
    qint16 keep = 0;
    ClearGrid(keep);
    attendance::LoadedGrid grid;
    bool failed = false;
    {
        BusyPointer busy;
        try {
            grid = attendance::LoadGrid(app_.db(), currentChoice());
        } catch (const db::Error& e) {
            failed = true;
            grid.rows.clear();
            ui::critical(e.message(), ui::kAppTitle, this);
        }
    }
    if (failed) return;
    // A successful query that returns no students leaves the grid cleared and gridLoaded_ false.
    if (grid.rows.empty()) {
        ui::critical(QStringLiteral("Please Generate student keylist for the current academic year"),
                     QStringLiteral("Incomplete Data"), this);
        return;
    }
    lblCount_->setText(QStringLiteral("Total : ") + QString::number(grid.rows.size()));
    gridLoaded_ = true;
    // The headings are written only the first time; the Tag property then turns from "0" to "1".
    if (dbGrid_->property("Tag").toString() == u"0") {
        dbGrid_->setHorizontalHeaderLabels({QStringLiteral("sid"), QStringLiteral("Roll No"), QStringLiteral("Name"),
                                            QStringLiteral("Sub No"), QStringLiteral("iao.id"),
                                            marksMode() ? QStringLiteral("Marks") : QStringLiteral("Attendnace")});
        dbGrid_->setProperty("Tag", QStringLiteral("1"));
    }

    dbGrid_->setUpdatesEnabled(false);
    {
        // Signals are blocked so the cursor's move to the first row calls no leaveCell.
        const QSignalBlocker quiet(dbGrid_);
        dbGrid_->setRowCount(static_cast<int>(grid.rows.size()));
        int r = 0;
        for (const attendance::GridRow& row : grid.rows) {
            const QString texts[kGridColumns] = {QString::number(row.sid), row.rollNo.isNull() ? QString() : row.rollNo.toString(),
                                                 row.name, row.subNo, QString::number(row.iaoId), row.value};
            for (int c = 0; c < kGridColumns; ++c) {
                // Existing items are reused and only missing ones are created; each cell gets the
                // gridItem flags.
                if (QTableWidgetItem* item = dbGrid_->item(r, c))
                    item->setText(texts[c]);
                else
                    dbGrid_->setItem(r, c, gridItem(texts[c]));
            }
            ++r;
        }
        dbGrid_->setCurrentCell(0, kGridValue);
    }
    dbGrid_->setUpdatesEnabled(true);
    // rows_ keeps the grid's row order, so grid row r and rows_[r] are the same student. saveRow
    // and the import rely on this.
    rows_ = std::move(grid.rows);
    showMax(grid.max);
    ready_ = true;
}

void frmAttendm::showMax(const marks::PartMax& max) {
    txtMax_->setText(max.shown);
    applyLock(max.locked);
}

void frmAttendm::applyLock(bool locked) {
    imgLock_->setVisible(locked);
    imgUnlock_->setVisible(!locked);
    // The lock state lives in the Tag property of imgLock_, read back by locked().
    imgLock_->setProperty("Tag", locked ? QStringLiteral("1") : QStringLiteral("0"));
    if (txtMax_) txtMax_->setReadOnly(locked);
}

bool frmAttendm::locked() const { return vb::Val(imgLock_->property("Tag").toString()) == 1; }

// ---- the editor ------------------------------------------------------------------------------

void frmAttendm::openEditor(bool takeFocus) {
    if (!gridLoaded_) return;
    // A locked maximum also freezes the entry: the editor turns grey and read-only.
    const bool frozen = locked();
    txtEntry_->setReadOnly(frozen);
    QPalette colours = txtEntry_->palette();
    colours.setColor(QPalette::Base, frozen ? QColor(192, 192, 192) : QColor(128, 255, 255));
    txtEntry_->setPalette(colours);
    // With no current row, the cursor moves to the first row and the editor stays hidden until the
    // next call.
    if (dbGrid_->currentRow() < 0) {
        dbGrid_->setCurrentCell(0, kGridValue);
        return;
    }
    QTableWidgetItem* cell = dbGrid_->item(dbGrid_->currentRow(), kGridValue);
    if (!cell) return;
    dbGrid_->scrollToItem(cell);
    txtEntry_->setGeometry(dbGrid_->visualItemRect(cell));
    txtEntry_->setText(cell->text());
    // Opening the editor counts as a pending entry, so leaving the row stores its value even when
    // nothing was typed.
    pendingSave_ = true;
    txtEntry_->show();
    txtEntry_->selectAll();
    if (takeFocus) txtEntry_->setFocus();
}

void frmAttendm::hideEditor(QWidget* focusTo) {
    if (!txtEntry_ || !txtEntry_->isVisible()) return;
    // The counter makes focusMoved ignore the focus moves caused by hiding the editor.
    ++quietFocus_;
    // The focus goes first, or hiding the focused editor would pass it on by itself.
    if (focusTo)
        focusTo->setFocus();
    else if (txtEntry_->hasFocus())
        dbGrid_->setFocus();
    txtEntry_->hide();
    --quietFocus_;
}

void frmAttendm::quietFocus(QWidget* to) {
    ++quietFocus_;
    to->setFocus();
    --quietFocus_;
}

// Returns true, after a message, when the maximum is empty. The editor is then hidden and the
// focus sent to txtMax_.
bool frmAttendm::maxMissing() {
    if (!txtMax_->text().isEmpty()) return false;
    ui::msgBox(QStringLiteral("Enter the Maximum marks for the subject"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Marks Entry"), this);
    hideEditor(txtMax_);
    return true;
}

// Compares the numbers the two texts read as: an entry of 35 against a maximum of 30 is above it.
bool frmAttendm::aboveMax() const { return vb::Val(txtEntry_->text()) > vb::Val(txtMax_->text()); }

// Returns true when the key is consumed. A false result lets the key reach txtEntry_ as typing.
bool frmAttendm::editorKey(int key) {
    if (key == Qt::Key_Escape) {
        hideEditor(dbGrid_);
        return true;
    }
    // Every key but Escape checks the maximum first, so typing with an empty maximum brings up the
    // message.
    if (maxMissing()) return true;
    const bool commits = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down ||
                         key == Qt::Key_Left || key == Qt::Key_Right;
    if (aboveMax()) return commits;  // refused without a word; typing goes on
    if (!commits) return false;
    commitEntry();
    moveEditor(key);
    return true;
}

void frmAttendm::commitEntry() {
    const QString typed = txtEntry_->text().trimmed();
    // Any text containing an a, of either case (such as "ab" or "A"), becomes "Ab". Any other text
    // is stored as the number it reads as.
    const QString value = typed.contains(u'a', Qt::CaseInsensitive) ? QStringLiteral("Ab") : vb::CStr(vb::Val(typed));
    txtEntry_->setText(value);
    if (QTableWidgetItem* cell = dbGrid_->item(dbGrid_->currentRow(), kGridValue)) cell->setText(value);
    pendingSave_ = true;
    // A row of 0 means the current row.
    SaveGridCell(0);
    // The pending flag is cleared even when saveRow refused, so the move below stores nothing
    // twice.
    pendingSave_ = false;
}

void frmAttendm::moveEditor(int key) {
    const int row = dbGrid_->currentRow();
    int to = row;
    if (key == Qt::Key_Up)
        to = row - 1;
    else if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter)
        to = row + 1;
    // Left and Right find no other entry column; Up from the first student and Down from the last
    // leave the editor where it is.
    if (to == row || to < 0 || to >= dbGrid_->rowCount()) return;
    // The cursor move reaches leaveCell, which stores nothing because commitEntry cleared
    // pendingSave_.
    dbGrid_->setCurrentCell(to, kGridValue);
    openEditor();
}

void frmAttendm::gridPressed() {
    if (!gridLoaded_) return;
    openEditor();
    // Key 0 is neither Escape nor a commit key: only the empty-maximum check runs. With an empty
    // maximum, the click ends in the message and the focus in txtMax_.
    editorKey(0);
}

void frmAttendm::focusMoved(QWidget* from, QWidget* to) {
    // Only a move to another control of this window leaves a box: a message, a popup list or
    // another window taking the focus does not.
    if (quietFocus_ > 0 || !from || !to || to->window() != this) return;
    // Leaving the editor stores its row, and leaving the maximum box stores the maximum.
    if (from == txtEntry_ && to != txtEntry_)
        editorLeft();
    else if (from == txtMax_ && to != txtMax_)
        MaxValidation();
}

void frmAttendm::editorLeft() {
    if (!txtEntry_->isVisible() || !gridLoaded_) return;
    if (aboveMax()) {
        // An entry above the maximum keeps the focus, and the quiet move calls focusMoved no
        // second time.
        quietFocus(txtEntry_);
        return;
    }
    // The text as typed, not trimmed or converted.
    if (QTableWidgetItem* cell = dbGrid_->item(dbGrid_->currentRow(), kGridValue)) cell->setText(txtEntry_->text());
    pendingSave_ = true;
    SaveGridCell(0);
    pendingSave_ = false;
    // The editor opens again over the same cell without taking the focus back, which also marks
    // the row pending again.
    openEditor(false);
}

bool frmAttendm::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the editor are filtered; other events on it pass on.
    if (watched == txtEntry_ && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent*>(event)->key());
    // A padlock counts as clicked when the button is released over it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == imgUnlock_) imgUnlock_Click();
        if (watched == imgLock_) imgLock_Click();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- storing ---------------------------------------------------------------------------------

void frmAttendm::leaveCell(int previousRow) {
    // Stores the value cell of the row just left, only when an entry is pending.
    if (!pendingSave_) return;
    const QTableWidgetItem* cell = dbGrid_->item(previousRow, kGridValue);
    saveRow(previousRow, cell ? cell->text() : QString());
}

void frmAttendm::SaveGridCell(qint16 row) {
    if (!pendingSave_) return;
    // Any nonzero row is one-based: SaveGridCell(3) stores table row 2.
    const int tableRow = row == 0 ? dbGrid_->currentRow() : row - 1;
    const QTableWidgetItem* cell = dbGrid_->item(tableRow, kGridValue);
    saveRow(tableRow, cell ? cell->text() : QString());
}

void frmAttendm::saveRow(int tableRow, const QString& text) {
    if (!pendingSave_) return;
    // Nothing is stored while the maximum is locked, with no subject chosen or with no grid
    // loaded.
    if (locked() || selector_->subjectItem().isEmpty() || !gridLoaded_) return;
    if (tableRow < 0 || tableRow >= static_cast<int>(rows_.size())) return;
    const attendance::GridRow& r = rows_[static_cast<size_t>(tableRow)];
    // A row without a stored column or without a positive iao id is skipped silently.
    if (r.column && r.iaoId > 0) guarded([&] { marks::StoreValue(app_.db(), r.iaoId, *r.column, text); });
    // Cleared only when the checks above passed, even if the store raised an error and guarded
    // reported it.
    pendingSave_ = false;
}

void frmAttendm::MaxValidation() {
    // With no grid loaded, the maximum is only emptied.
    if (!gridLoaded_) {
        txtMax_->clear();
        return;
    }
    const double value = vb::Val(txtMax_->text());
    // The text is normalised to its number even when the maximum is locked. A locked maximum is
    // just not stored.
    txtMax_->setText(vb::CStr(value));
    if (locked()) return;
    guarded([&] { marks::StoreMax(app_.db(), currentChoice().maxKey(), practical(), value); });
}

void frmAttendm::lockClicked(bool lock) {
    // Refused during a load or with no grid, since currentChoice would then describe a lesson with
    // no rows.
    if (!ready_ || !gridLoaded_) return;
    const attendance::GridChoice choice = currentChoice();
    guarded([&] {
        // The current maximum is stored with the new lock state, and the lock is then read back
        // rather than assumed.
        marks::SetMaxLock(app_.db(), choice.maxKey(), choice.practical, vb::Val(txtMax_->text()), lock);
        // Unlocking the practical part leaves a lock of the whole subject in place.
        applyLock(marks::MaxOfPart(marks::ReadMax(app_.db(), choice.maxKey()), choice.practical).locked);
    });
}

// The open padlock locks and the shut one unlocks.
void frmAttendm::imgUnlock_Click() { lockClicked(true); }

void frmAttendm::imgLock_Click() { lockClicked(false); }

// ---- commands --------------------------------------------------------------------------------

void frmAttendm::cmdAttImport_Click() {
    // Needs a loaded grid and no load in progress, because the counts are matched to rows_.
    if (!hasGridChoice() || !gridLoaded_ || !ready_) return;
    const QString title = QStringLiteral("Import Attendance");
    if (ui::msgBox(QStringLiteral("This will calculate cumulative atttendance from daily attendance entry\r\n"
                                  "This operation will clear previous data"),
                   ui::Buttons::OkCancel, ui::Icon::Information, title, this) != ui::Answer::Ok)
        return;
    // The lock is checked only after the user has confirmed.
    if (locked()) {
        ui::inform(QStringLiteral("The maximum is locked.\r\nUnlock it to import the attendance"), title, this);
        return;
    }
    const attendance::GridChoice choice = currentChoice();
    const QString monthText = lstMonth_->itemText(lstMonth_->currentIndex());
    attendance::MonthAttendance counts;
    bool failed = false;
    {
        BusyPointer busy;
        try {
            // Counts the daily entries of the class and subject up to the last date of the chosen
            // month.
            counts = attendance::CountMonthAttendance(app_.db(), choice.year, choice.course, choice.cls,
                                                      choice.subjectCode, attendance::LastDate(choice.item));
        } catch (const db::Error& e) {
            failed = true;
            ui::critical(e.message(), ui::kAppTitle, this);
        }
    }
    if (failed) return;
    // With no lessons held, a Yes ends the import. A No goes on with every student at a held count
    // of 0.
    if (counts.held <= 0 &&
        ui::msgBox(QStringLiteral("No any attendance entry has be done till ") + monthText +
                       QStringLiteral("\r\nSkip the Import operation"),
                   ui::Buttons::YesNo, ui::Icon::Information, QStringLiteral("No Entry Found"), this) == ui::Answer::Yes)
        return;
    const int held = std::max(0, counts.held);

    std::vector<attendance::ImportedValue> values;
    values.reserve(rows_.size());
    for (const attendance::GridRow& r : rows_)
        values.push_back({r.iaoId, r.column, attendance::AttendedText(counts.attended.value(r.sid, 0))});
    // The busy pointer lives inside the try, so it ends before any error message appears.
    try {
        BusyPointer busy;
        attendance::StoreMonthAttendance(app_.db(), choice.maxKey(), choice.practical, held, values);
    } catch (const db::Error& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
        return;
    }
    // The held count becomes the new maximum on the screen.
    txtMax_->setText(vb::CStr(held));
    // values follows rows_ and therefore the grid's rows, so value r belongs in table row r.
    for (size_t r = 0; r < values.size(); ++r)
        if (QTableWidgetItem* cell = dbGrid_->item(static_cast<int>(r), kGridValue)) cell->setText(values[r].value);
    // A visible editor is reopened so it shows the imported value instead of the old one.
    if (txtEntry_->isVisible()) openEditor(false);
}

void frmAttendm::cmdImport_Click() {
    // Copies the marks for the whole academic year and course, not just the chosen class or
    // subject.
    if (!ui::askYesNo(QStringLiteral("Are you sure to import Annual Exam marks to Supplimentry ?"),
                      QStringLiteral("Supplimentry Marks"), ui::Icon::None, this))
        return;
    try {
        BusyPointer busy;
        attendance::CopyAnnualToSupplementary(app_.db(), app_.gAcademicYear, selector_->courseNumber());
    } catch (const db::Error& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
        return;
    }
    ui::inform(QStringLiteral("Annual Exam Marks Imported Successfully"), QStringLiteral("Import"), this);
}

void frmAttendm::cmdClose_Click() {
    // The main window's entry and report menus are refreshed for this window's mode before it
    // closes.
    if (mdiMain* main = mdiMain::instance()) main->RefreshEntryReportMenus(mode_);
    close();
}

QWidget* MakeAttendmWindow(AppState& app, QWidget* parent) {
    auto* w = new frmAttendm(app, parent);
    // The window deletes itself on close, so the caller keeps no pointer to it after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}
