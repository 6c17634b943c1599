/*
 * Implements the transfer-certificate window, of which one exists at a time. It loads a student's
 * admission details and any stored TC row into a scrolling form, numbers a new certificate from
 * the academic year's serial, saves the entries, prints the original or a duplicate, and lets a
 * software manager unlock a printed one. A student id arrives through the student box's "Tag"
 * property, read by the queued Form_Activate, or through the Browse dialog. LoadTCStudent resets
 * the Tag to "0", so a given id loads once. records::tcIssueState shares the current student, a
 * replaced TC number to restore, and the count of printed originals that closing reports. Changes
 * are found by comparing each entry at focus-in and focus-out, and a one-second timer then enables
 * Save.
 */
#include "records/frmTCIssueReg.h"

#include "admission/BrowseStudentDialog.h"
#include "common/AppState.h"
#include "common/DatabaseStep.h"
#include "common/NumberWords.h"
#include "common/UserRights.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ValueBoxWidth.h"
#include "platform/ui/WholeTextTip.h"
#include "platform/ui/WindowActivation.h"
#include "reports/ReportLaunchers.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace records {

// A function-local static, created on first use. It is shared by every window of this kind and
// outlives each window.
TCIssueState& tcIssueState() {
    static TCIssueState state;
    return state;
}

}  // namespace records

namespace {

const QString kTCIssueTitle = QStringLiteral("TC Issue");
// The QPointer becomes null when the window is deleted on close, so instance() and instanceFor()
// never return a destroyed window.
QPointer<frmTCIssueReg> theTCIssueWindow;

// A padlock drawn in the window's colours: the shackle closed into the body, or swung open.
QPixmap padlockPicture(bool locked) {
    // The 28×32 size matches the fixed size of the padlock labels.
    QPixmap picture(28, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    QPainterPath shackle;
    // Locked, the shackle's legs are at x 7 and 21 and both reach the body's top at y 15. Open, it
    // is shifted to x 1 and its left leg stops at y 12, above the body, while the right leg at x
    // 15 still reaches it.
    const qreal left = locked ? 7 : 1;
    shackle.moveTo(left, locked ? 15 : 12);
    shackle.arcTo(QRectF(left, 2, 14, 16), 180, -180);
    shackle.lineTo(left + 14, 15);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(locked ? QColor(196, 150, 30) : QColor(120, 160, 90));
    p.drawRoundedRect(QRectF(3, 15, 22, 15), 2, 2);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(12, 19, 4, 4));
    return picture;
}

QString dayMonthYear(const std::optional<QDateTime>& moment) {
    // No moment gives an empty text, so the label reads only its prefix.
    return moment ? vb::FormatDate(moment->date(), u"dd-mm-yyyy") : QString();
}

// A control that keeps its room in the layout while hidden, so that nothing moves when it shows.
void keepRoomWhenHidden(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    // Without this a hidden widget gives up its layout space, and showing it later would shift the
    // rows around it.
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// The first year of birth the admission register takes.
constexpr int kEarliestBirthYear = 1945;

// The frame of the entries: it scrolls them up and down only, so it asks for the whole width of
// the panel with room for its scroll bar, and for the panel's whole height, which a window too
// short for it scrolls.
class EntriesFrame : public QScrollArea {
public:
    explicit EntriesFrame(QWidget* parent) : QScrollArea(parent) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
    }
    QSize sizeHint() const override {
        return widget() ? around(widget()->sizeHint()) : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override {
        const QSize least = QScrollArea::minimumSizeHint();
        // Keeps the panel's least width but only the scroll area's least height, so the window may
        // be made short and scrolled, never narrow.
        return widget() ? QSize(around(widget()->minimumSizeHint()).width(), least.height()) : least;
    }

private:
    QSize around(const QSize& panel) const {
        // Adds the frame on both sides, plus the vertical scroll bar's width, to the panel's own
        // size, so the window opens with every entry in view and no horizontal bar.
        return panel + QSize(2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 2 * frameWidth());
    }
};

// The widest text DateInWords gives for a date of birth: its widest day, month and year, each
// over every value the admission register takes.
int widestDateInWords(const QFontMetrics& fm) {
    // Each part's widest value is taken separately, so the sum is at least the width of any single
    // date's words, even when those widest parts never occur together.
    int day = 0, month = 0, year = 0;
    for (int d = 1; d <= 31; ++d) day = std::max(day, fm.horizontalAdvance(NumberInWords(d)));
    for (int m = 1; m <= 12; ++m) month = std::max(month, fm.horizontalAdvance(vb::MonthName(m)));
    // Covers every year from 1945 up to the current year, so the width grows as the years pass.
    for (int y = kEarliestBirthYear; y <= QDate::currentDate().year(); ++y)
        year = std::max(year, fm.horizontalAdvance(NumberInWords(y)));
    return day + month + year + 2 * fm.horizontalAdvance(u' ');
}

// The widest date of birth as "dd-mmm-yyyy".
int widestDate(const QFontMetrics& fm) {
    int widest = 0;
    for (int m = 1; m <= 12; ++m)
        widest = std::max(widest, fm.horizontalAdvance(vb::FormatDate(QDate(2000, m, 28), u"dd-mmm-yyyy")));
    return widest;
}

// The widest languages text: the two widest titles joined as a new entry joins them.
int widestLanguages(const QFontMetrics& fm, const QStringList& titles) {
    QVector<int> widths;
    for (const QString& title : titles) widths << fm.horizontalAdvance(title);
    std::sort(widths.begin(), widths.end(), std::greater<>());
    // With no titles, value(0) gives 0; with one title, its own width.
    if (widths.size() < 2) return widths.value(0);
    // For example, titles of widths 80, 60 and 40 give 80 + width(", ") + 60.
    return widths[0] + fm.horizontalAdvance(QStringLiteral(", ")) + widths[1];
}

int widestText(const QFontMetrics& fm, const QStringList& texts) {
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, fm.horizontalAdvance(text));
    return widest;
}

}  // namespace

frmTCIssueReg::frmTCIssueReg(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmTCIssueReg"));
    setWindowTitle(kTCIssueTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    // Registers this window as the single instance that instance() and instanceFor() return.
    theTCIssueWindow = this;

    // "?" means no TC number yet. The Tag holds the serial taken from the year's numbering, or "0"
    // when the number was typed or stored.
    txtTCNo_ = new QLineEdit(QStringLiteral("?"), this);
    txtTCNo_->setObjectName(QStringLiteral("txtTCNo"));
    txtTCNo_->setMaxLength(15);
    txtTCNo_->setAlignment(Qt::AlignCenter);
    txtTCNo_->setProperty("Tag", QStringLiteral("0"));
    cmdNewNumber_ = new QPushButton(QStringLiteral("..."), this);
    cmdNewNumber_->setObjectName(QStringLiteral("cmdNewNumber"));
    txtStudent_ = new QLineEdit(this);
    txtStudent_->setObjectName(QStringLiteral("txtStudent"));
    txtStudent_->setReadOnly(true);
    // A Tag of "0" means no student is waiting to be loaded; ShowTCIssueWindow puts the student id
    // here.
    txtStudent_->setProperty("Tag", QStringLiteral("0"));
    cmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse_->setToolTip(QStringLiteral("Browse Student"));
    for (QPushButton* b : {cmdNewNumber_, cmdBrowse_}) b->setFixedWidth(32);

    cmdSave_ = new QPushButton(QStringLiteral("Save"), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdReport_ = new QPushButton(QStringLiteral("Print TC"), this);
    cmdReport_->setObjectName(QStringLiteral("cmdReport"));
    cmdReport_->setToolTip(QStringLiteral("Print TC"));
    cmdDuplicateTC_ = new QPushButton(QStringLiteral("Duplicate Copy"), this);
    cmdDuplicateTC_->setObjectName(QStringLiteral("cmdDuplicateTC"));
    cmdDuplicateTC_->setToolTip(QStringLiteral("Issue Duplicate TC "));
    cmdExit_ = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    for (int i = 0; i < 2; ++i) {
        imgLock_[i] = new QLabel(this);
        imgLock_[i]->setObjectName(QStringLiteral("imgLock_%1").arg(i));
        imgLock_[i]->setPixmap(padlockPicture(i == 1));
        imgLock_[i]->setToolTip(QStringLiteral("Field Locked By Admin"));
        imgLock_[i]->setFixedSize(28, 32);
        // The filter turns mouse releases on the padlocks into imgLock_Click.
        imgLock_[i]->installEventFilter(this);
        keepRoomWhenHidden(imgLock_[i]);
        imgLock_[i]->hide();
    }
    lblOrgTC_ = new QLabel(this);
    lblOrgTC_->setObjectName(QStringLiteral("lblOrgTC"));
    lblDupTC_ = new QLabel(this);
    lblDupTC_->setObjectName(QStringLiteral("lblDupTC"));
    for (QLabel* mark : {lblOrgTC_, lblDupTC_}) {
        mark->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
        // The marks keep their line while hidden, so that the entries stay in view when they show.
        keepRoomWhenHidden(mark);
        mark->setMinimumHeight(mark->fontMetrics().height());
        mark->hide();
    }
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    // Runs every second for the window's life, polling changed_ from the event filter.
    Timer1_->setInterval(1000);

    buildPanel();

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("TC Number"), this), 0, 0);
    head->addWidget(txtTCNo_, 0, 1);
    head->addWidget(cmdNewNumber_, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Student Name"), this), 1, 0);
    head->addWidget(txtStudent_, 1, 1);
    head->addWidget(cmdBrowse_, 1, 2);
    head->setColumnStretch(1, 1);
    auto* marks = new QHBoxLayout;
    marks->addWidget(lblOrgTC_);
    marks->addStretch();
    marks->addWidget(lblDupTC_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imgLock_[0]);
    buttons->addWidget(imgLock_[1]);
    buttons->addStretch();
    for (QPushButton* b : {cmdSave_, cmdReport_, cmdDuplicateTC_, cmdExit_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(marks);
    layout->addWidget(picBase_, 1);
    layout->addLayout(buttons);
    // It opens with every entry in view.
    resize(sizeHint());

    connect(cmdNewNumber_, &QPushButton::clicked, this, [this] { cmdNewNumber_Click(); });
    connect(cmdBrowse_, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReport_, &QPushButton::clicked, this, [this] { cmdReport_Click(); });
    connect(cmdDuplicateTC_, &QPushButton::clicked, this, [this] { cmdDuplicateTC_Click(); });
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    // A number set by the window counts as a change too.
    connect(txtTCNo_, &QLineEdit::textChanged, this, [this] { cmdSave_->setEnabled(true); });
    connect(Timer1_, &QTimer::timeout, this, [this] {
        if (changed_) cmdSave_->setEnabled(true);
    });

    // Load: nothing to save, print or duplicate yet.
    cmdSave_->setEnabled(false);
    cmdReport_->setEnabled(false);
    cmdDuplicateTC_->setEnabled(false);
    Timer1_->start();
    // Queued, so Form_Activate runs after the activation has finished. Repeated calls, from here,
    // showEvent and ShowTCIssueWindow, find the Tag back at "0" after the first load and return.
    ui::onActivation(this, [this] { QMetaObject::invokeMethod(this, &frmTCIssueReg::Form_Activate, Qt::QueuedConnection); });
}

frmTCIssueReg::~frmTCIssueReg() = default;

QLineEdit* frmTCIssueReg::addText(const char* name, int maxLength) {
    auto* box = new QLineEdit(picContainer_);
    box->setObjectName(QString::fromLatin1(name));
    // A length of 0 leaves Qt's default limit in place.
    if (maxLength > 0) box->setMaxLength(maxLength);
    // A stored entry longer than the values the boxes are made for is whole in the tool tip.
    ui::KeepWholeTextInToolTip(box);
    return box;
}

ui::DateBox* frmTCIssueReg::addDate(const char* name, const QDate& first) {
    auto* box = new ui::DateBox(picContainer_, QString::fromLatin1(name), first, false);
    // Date boxes join the focus change tracking in eventFilter.
    box->installEventFilter(this);
    return box;
}

void frmTCIssueReg::buildPanel() {
    picBase_ = new EntriesFrame(this);
    picBase_->setObjectName(QStringLiteral("picBase"));
    // Created without a parent; setWidget at the end of buildPanel gives it to the scroll area,
    // which then owns it.
    picContainer_ = new QWidget;
    picContainer_->setObjectName(QStringLiteral("picContainer"));

    txtSlNo_ = addText("txtSlNo", 5);
    txtDOBWords_ = addText("txtDOBWords", 75);
    txtDOB_ = addText("txtDOB", 0);
    txtDOB_->setReadOnly(true);
    txtLastStandard_ = addText("txtLastStandard", 25);
    txtFld2_ = addText("txtFld2", 20);
    // These texts are the defaults before any student is loaded. ClearTCEntry later sets the
    // scholarship box to "Nil" for a new entry.
    txtFld2_->setText(QStringLiteral("- Yes -"));
    txtLanguage_ = addText("txtLanguage", 50);
    txtSubjects_ = addText("txtSubjects", 100);
    dtpFld7_ = addDate("dtpFld7", QDate(1601, 1, 1));
    txtFld8_ = addText("txtFld8", 15);
    txtFld8_->setText(QStringLiteral("Paid"));
    txtFld9_ = addText("txtFld9", 0);
    txtFld9_->setText(QStringLiteral("- No -"));
    txtScholership_ = addText("txtScholership", 35);
    txtScholership_->setText(QStringLiteral("- No -"));
    txtFld11_ = addText("txtFld11", 15);
    txtFld11_->setText(QStringLiteral("- No -"));
    txtClassConducted_ = addText("txtClassConducted", 4);
    txtClassAttended_ = addText("txtClassAttended", 4);
    for (QLineEdit* days : {txtClassConducted_, txtClassAttended_}) days->setFixedWidth(60);
    dtpFld12_ = addDate("dtpFld12", QDate(1960, 1, 1));
    dptTCApplication_ = addDate("dptTCApplication", QDate(1960, 1, 1));
    dtpTCIssue_ = addDate("dtpTCIssue", QDate(1960, 1, 1));
    txtCharecter_ = addText("txtCharecter", 35);
    txtCharecter_->setText(QStringLiteral("Good"));
    txtCRNo_ = addText("txtCRNo", 15);
    // Called once every box exists, because it measures the date-of-birth, language and subject
    // boxes.
    fitBoxesToLongestValues();

    // Every box but the worded date of birth takes part in the change tracking.
    for (QLineEdit* box : {txtSlNo_, txtLastStandard_, txtFld2_, txtLanguage_, txtSubjects_, txtFld8_, txtFld9_,
                           txtScholership_, txtFld11_, txtClassConducted_, txtClassAttended_, txtCharecter_, txtCRNo_})
        box->installEventFilter(this);

    auto* birth = new QHBoxLayout;
    birth->addWidget(txtDOBWords_, 1);
    birth->addWidget(txtDOB_);
    auto* days = new QHBoxLayout;
    days->addWidget(txtClassConducted_);
    days->addWidget(new QLabel(QStringLiteral("Attended"), picContainer_));
    days->addWidget(txtClassAttended_);
    days->addStretch();

    auto* form = new QFormLayout(picContainer_);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Close rows, so that all the entries show at once on a small screen; the boxes of a row keep
    // their usual spacing.
    form->setVerticalSpacing(3);
    // The form's rows are tightened, but the boxes inside a single row keep the form's horizontal
    // spacing.
    for (QHBoxLayout* boxes : {birth, days}) boxes->setSpacing(form->horizontalSpacing());
    auto row = [&](const char* label, auto* field) {
        auto* caption = new QLabel(QString::fromLatin1(label), picContainer_);
        caption->setWordWrap(true);
        // A common least width for all captions lines up the column of boxes.
        caption->setMinimumWidth(340);
        form->addRow(caption, field);
    };
    row("1.  Serial Number", txtSlNo_);
    row("2.  Date of Birth in Words", birth);
    row("3.  Class studying during leaving institution", txtLastStandard_);
    row("4.  Qualified for Promotion to next class", txtFld2_);
    row("5.  Languages Studied", txtLanguage_);
    row("6.  Optional Subjects", txtSubjects_);
    row("7. Date of admission/Promotion to that class", dtpFld7_);
    row("8.  Whether all balance of fee paid or not ?", txtFld8_);
    row("9.  Fee Consessions ( Specify Nature & period)", txtFld9_);
    row("10.  Particulars of Govt. Scholership details.", txtScholership_);
    row("11. Whether medically examined or not ?", txtFld11_);
    row("12. Number of Razuvo days upto the date of leaving", days);
    row("13. Last date of student attendance in institution", dtpFld12_);
    row("14. Date on which the application for TC is applied", dptTCApplication_);
    row("15.TC Issue Date", dtpTCIssue_);
    row("16. Charecter & Behaviour", txtCharecter_);
    row("Cumulative Record No", txtCRNo_);
    picBase_->setWidget(picContainer_);
}

void frmTCIssueReg::fitBoxesToLongestValues() {
    const QFontMetrics fm = txtDOBWords_->fontMetrics();
    // The worded date only gets a least width so that it can still grow with the form; the numeric
    // date has a bounded form and is fixed.
    txtDOBWords_->setMinimumWidth(ui::ValueBoxWidth(txtDOBWords_, widestDateInWords(fm)));
    txtDOB_->setFixedWidth(ui::ValueBoxWidth(txtDOB_, widestDate(fm)));
    try {
        // Language and subject widths come from the database lists. If reading them fails, those
        // two boxes keep their default widths and a message is shown.
        txtLanguage_->setMinimumWidth(ui::ValueBoxWidth(txtLanguage_, widestLanguages(fm, records::LanguageTitles(app_.db()))));
        txtSubjects_->setMinimumWidth(ui::ValueBoxWidth(txtSubjects_, widestText(fm, records::CombinationSubjects(app_.db()))));
    } catch (const db::Error& e) {
        showFailure(e.message());
    }
}

frmTCIssueReg* frmTCIssueReg::instance() { return theTCIssueWindow.data(); }

frmTCIssueReg* frmTCIssueReg::instanceFor(AppState& app, QWidget* parent) {
    // An open window is returned as it is; app and parent are then not used.
    if (theTCIssueWindow) return theTCIssueWindow.data();
    return new frmTCIssueReg(app, parent);
}

bool frmTCIssueReg::canPrint() const {
    // Either right is enough to print.
    return (app_.gUserRights & (rights::kTcPrinting | rights::kSoftwareManager)) != 0;
}

// A user with neither right never gets the print or duplicate button enabled, whatever the caller
// asks.
void frmTCIssueReg::setPrintEnabled(bool on) { cmdReport_->setEnabled(on && canPrint()); }
void frmTCIssueReg::setDuplicateEnabled(bool on) { cmdDuplicateTC_->setEnabled(on && canPrint()); }

void frmTCIssueReg::showPadlocks(bool open, bool locked) {
    // Index 0 shows the open padlock and index 1 the locked one. The calls used are (true, false)
    // for a saved but unprinted TC, (false, true) for a printed one, and (false, false) for a new
    // entry.
    imgLock_[0]->setVisible(open);
    imgLock_[1]->setVisible(locked);
}

void frmTCIssueReg::showFailure(const QString& why) {
    ui::msgBox(why, ui::Buttons::Ok, ui::Icon::Exclamation, kTCIssueTitle, this);
}

void frmTCIssueReg::runLoad(qint32 studentId) {
    // Only database errors are caught and shown; the window stays open with whatever was filled
    // before the failure.
    try {
        LoadTCStudent(studentId);
    } catch (const db::Error& e) {
        showFailure(e.message());
    }
}

void frmTCIssueReg::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A show event also queues a load, so a Tag set before the window appears is read once it is
    // on screen.
    QMetaObject::invokeMethod(this, &frmTCIssueReg::Form_Activate, Qt::QueuedConnection);
}

void frmTCIssueReg::Form_Activate() {
    // Val reads the Tag as a number, and the cast truncates it; "0", or text that is not a number,
    // means nothing to load.
    const double tag = vb::Val(txtStudent_->property("Tag").toString());
    if (tag == 0) return;
    const qint32 studentId = static_cast<qint32>(tag);
    records::tcIssueState().currentStudent = studentId;
    runLoad(studentId);
}

void frmTCIssueReg::cmdBrowse_Click() {
    const qint32 studentId = BrowseStudentDialog(app_, false, this);
    // Nothing chosen: the window stays as it was.
    if (studentId == 0) return;
    // Recorded before loading, like Form_Activate does; LoadTCStudent sets it again.
    records::tcIssueState().currentStudent = studentId;
    runLoad(studentId);
}

void frmTCIssueReg::LoadTCStudent(qint32 studentId) {
    auto& state = records::tcIssueState();
    // The Tag is reset first, so the pending id counts as used even when the load then fails or
    // closes the window.
    txtStudent_->setProperty("Tag", QStringLiteral("0"));
    // A TC number kept for another student is dropped, so a duplicate can restore only a number
    // taken from the student in the window.
    if (state.previousOf != studentId) {
        state.previousNumber.reset();
        state.previousOf = 0;
    }
    rowId_.reset();
    // Until the load finishes, Save refuses to write, and the number, duplicate and padlock
    // handlers find no row.
    loaded_ = false;
    state.currentStudent = studentId;

    const auto student = records::ReadTCStudent(app_.db(), studentId);
    if (!student || !student->complete) {
        ui::msgBox(QStringLiteral("Update candidates Admission details before proceeding"), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Incomplete Entry"), this);
        // The window is deleted on close, so nothing may use its members after this return.
        close();
        return;
    }
    txtStudent_->setText(student->name);
    if (student->dob) {
        txtDOB_->setText(vb::FormatDate(*student->dob, u"dd-mmm-yyyy"));
        txtDOBWords_->setText(DateInWords(*student->dob));
    } else {
        txtDOB_->clear();
        txtDOBWords_->clear();
    }
    // Today stands in when no admission date is known; a stored row's fld7 date, when present,
    // replaces it in FillTCFromRecord.
    dtpFld7_->setValue(student->admitDate.value_or(QDate::currentDate()));

    if (const auto row = records::ReadTCRow(app_.db(), studentId)) {
        FillTCFromRecord(*row);
        rowId_ = row->id;
        // Mode 1 means Save updates rowId_; mode 2 means Save inserts a new row.
        mode_ = 1;
        loaded_ = true;
        return;
    }
    // A new entry.
    ClearTCEntry();
    const QDate today = QDate::currentDate();
    for (ui::DateBox* box : {dtpFld12_, dptTCApplication_, dtpTCIssue_}) box->setValue(today);
    txtClassConducted_->setText(QStringLiteral("-"));
    txtClassAttended_->setText(QStringLiteral("-"));
    // Languages are taken from positions 0 and 2 of the student's subject codes, and optional
    // subjects from positions 4, 6, 8 and 10.
    txtLanguage_->setText(records::SubjectTitles(app_.db(), student->subjectCodes, {0, 2}));
    txtSubjects_->setText(records::SubjectTitles(app_.db(), student->subjectCodes, {4, 6, 8, 10}));
    txtLastStandard_->setText(records::LastStandardOf(app_.db(), studentId));
    // A new entry normally has no stored number, so this takes the year's next serial, or "?" when
    // the year has none.
    GetTCNumber(studentId, false);
    // Nothing is printed, duplicated or unlocked before the first save.
    setPrintEnabled(false);
    setDuplicateEnabled(false);
    showPadlocks(false, false);
    lblOrgTC_->hide();
    lblDupTC_->hide();
    mode_ = 2;
    loaded_ = true;
}

void frmTCIssueReg::FillTCFromRecord(const records::TCRow& row) {
    txtSlNo_->setText(row.text(QStringLiteral("slno")));
    txtCRNo_->setText(row.text(QStringLiteral("fld1")));
    txtFld2_->setText(row.text(QStringLiteral("fld2")));
    // The stored worded date replaces the one worked out from the date of birth in LoadTCStudent.
    txtDOBWords_->setText(row.text(QStringLiteral("fld3")));
    txtLastStandard_->setText(row.text(QStringLiteral("fld4")));
    txtLanguage_->setText(row.text(QStringLiteral("fld5")));
    txtSubjects_->setText(row.text(QStringLiteral("fld6")));
    txtFld8_->setText(row.text(QStringLiteral("fld8")));
    txtFld9_->setText(row.text(QStringLiteral("fld9")));
    txtScholership_->setText(row.text(QStringLiteral("fld10")));
    txtFld11_->setText(row.text(QStringLiteral("fld11")));
    txtClassConducted_->setText(row.text(QStringLiteral("fld15")));
    txtClassAttended_->setText(row.text(QStringLiteral("fld16")));
    // A stored row without a character entry shows "Good", like a new entry does.
    txtCharecter_->setText(row.text(QStringLiteral("fld17"), QStringLiteral("Good")));

    // An empty stored date shows what a new entry shows.
    if (const auto admitted = row.date(QStringLiteral("fld7"))) dtpFld7_->setValue(*admitted);
    const QDate today = QDate::currentDate();
    dtpFld12_->setValue(row.date(QStringLiteral("fld12")).value_or(today));
    dptTCApplication_->setValue(row.date(QStringLiteral("fld13")).value_or(today));
    dtpTCIssue_->setValue(row.date(QStringLiteral("fld14")).value_or(today));

    // The stored number, with "?" when none is stored. The Tag of "0" makes Save pass serial 0, so
    // saving keeps the stored number instead of taking a new serial.
    txtTCNo_->setText(row.text(QStringLiteral("TCNo"), QStringLiteral("?")));
    txtTCNo_->setProperty("Tag", QStringLiteral("0"));

    // fld29 greater than 0 means a duplicate has been issued; its DupIssued time is shown as
    // dd-mm-yyyy.
    if (vb::Val(row.text(QStringLiteral("fld29"))) > 0) {
        lblDupTC_->setText(QStringLiteral("Duplicate TC is already issued on ") +
                           dayMonthYear(row.dateTime(QStringLiteral("DupIssued"))));
        lblDupTC_->show();
    } else {
        lblDupTC_->hide();
    }
    // A stored row can always be duplicated, subject to the user's rights.
    setDuplicateEnabled(true);

    // An issued original locks the row: printing is off until a software manager clicks the locked
    // padlock.
    if (vb::Val(row.text(QStringLiteral("orgissued"))) > 0) {
        setPrintEnabled(false);
        showPadlocks(false, true);
        lblOrgTC_->setText(QStringLiteral("Transfer Certificate issued on ") +
                           dayMonthYear(row.dateTime(QStringLiteral("fld23"))));
        lblOrgTC_->show();
    } else {
        setPrintEnabled(true);
        showPadlocks(true, false);
        lblOrgTC_->hide();
    }
}

void frmTCIssueReg::ClearTCEntry() {
    txtSlNo_->clear();
    txtScholership_->setText(QStringLiteral("Nil"));
    dptTCApplication_->setValue(QDate::currentDate());
    dtpTCIssue_->setValue(QDate::currentDate());
    for (QLineEdit* box : {txtClassConducted_, txtClassAttended_, txtLastStandard_, txtLanguage_, txtSubjects_})
        box->clear();
    txtCharecter_->setText(QStringLiteral("Good"));
}

QString frmTCIssueReg::GetTCNumber(qint32 studentId, bool newNumber) {
    const auto stored = records::StoredTCNumber(app_.db(), studentId);
    if (!stored || newNumber) {
        // Taken when no number is stored or a new one is asked for. For example, serial 12 shows
        // FormatTCNumber(12, year) and sets the Tag to "12", which Save passes on.
        const auto serial = records::NextTCSerial(app_.db(), app_.gAcademicYear);
        if (serial) {
            txtTCNo_->setText(records::FormatTCNumber(*serial, app_.gAcademicYear));
            txtTCNo_->setProperty("Tag", QString::number(*serial));
        } else {
            // A year without its Info row has no numbering: the user types a number.
            txtTCNo_->setText(QStringLiteral("?"));
            txtTCNo_->setProperty("Tag", QStringLiteral("0"));
        }
    } else {
        txtTCNo_->setProperty("Tag", QStringLiteral("0"));
        // A stored number is shown with a Tag of "0"; an empty stored number shows as "?", which
        // Save refuses.
        txtTCNo_->setText(stored->isEmpty() ? QStringLiteral("?") : *stored);
    }
    return txtTCNo_->text();
}

void frmTCIssueReg::cmdNewNumber_Click() {
    // Only a saved row can be renumbered.
    if (!rowId_) return;
    auto& state = records::tcIssueState();
    try {
        const auto stored = records::StoredTCNumber(app_.db(), state.currentStudent);
        // The number being replaced is kept with its student, so an unprinted duplicate can put it
        // back.
        state.previousNumber = stored && !stored->isEmpty() ? *stored : QStringLiteral("?");
        state.previousOf = state.currentStudent;
        GetTCNumber(state.currentStudent, true);
    } catch (const db::Error& e) {
        showFailure(e.message());
    }
}

records::TCEntries frmTCIssueReg::entries() const {
    records::TCEntries e;
    e.tcNo = txtTCNo_->text();
    e.slNo = txtSlNo_->text();
    e.crNo = txtCRNo_->text();
    e.promotion = txtFld2_->text();
    e.dobWords = txtDOBWords_->text();
    e.lastStandard = txtLastStandard_->text();
    e.languages = txtLanguage_->text();
    e.subjects = txtSubjects_->text();
    // An empty date box is passed on as a null QDate.
    e.admitted = dtpFld7_->value().value_or(QDate());
    e.feesPaid = txtFld8_->text();
    e.concessions = txtFld9_->text();
    e.scholarship = txtScholership_->text();
    e.medical = txtFld11_->text();
    e.conducted = txtClassConducted_->text();
    e.attended = txtClassAttended_->text();
    e.lastAttended = dtpFld12_->value().value_or(QDate());
    e.applied = dptTCApplication_->value().value_or(QDate());
    e.issued = dtpTCIssue_->value().value_or(QDate());
    e.character = txtCharecter_->text();
    return e;
}

void frmTCIssueReg::cmdSave_Click() {
    const QString number = txtTCNo_->text().trimmed();
    // The number is checked before loaded_, so with no student loaded the message still asks for a
    // number first.
    if (number.isEmpty() || number == QLatin1String("?")) {
        txtTCNo_->setFocus();
        ui::msgBox(QStringLiteral("Sorry Enter TC Number before proceeding"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("TC Number"), this);
        return;
    }
    if (!loaded_) return;
    // The Tag's serial, or 0 when the number was typed or stored.
    const qint32 serial = static_cast<qint32>(vb::Val(txtTCNo_->property("Tag").toString()));
    try {
        // Mode 2 passes no row id, so SaveTC inserts; the id it returns is kept, so later saves in
        // mode 1 update that row.
        rowId_ = records::SaveTC(app_.db(), mode_ == 2 ? std::nullopt : rowId_, records::tcIssueState().currentStudent,
                                 entries(), serial, app_.gAcademicYear);
    } catch (const db::Error& e) {
        showFailure(e.message());
        return;
    }
    mode_ = 1;
    // Save stays off until the timer or a number change enables it again.
    cmdSave_->setEnabled(false);
    // A locked certificate stays locked: saving its entries does not offer it for printing again.
    setPrintEnabled(imgLock_[1]->isHidden());
}

bool frmTCIssueReg::PrintTCAndConfirm() {
    ShowTCReport(app_, records::tcIssueState().currentStudent, this);
    // Only a Yes counts as printed; the report is shown whatever the answer.
    return ui::msgBox(QStringLiteral("Did TC Printed Successfully"), ui::Buttons::YesNo, ui::Icon::None, ui::kAppTitle,
                      this) == ui::Answer::Yes;
}

void frmTCIssueReg::cmdReport_Click() {
    if (!rowId_ || !canPrint()) return;
    auto& state = records::tcIssueState();
    // Reset before printing, so after an unconfirmed print closing reports nothing.
    state.printCount = 0;
    if (!PrintTCAndConfirm()) return;
    try {
        // The original is confirmed with the last attendance date, or a null date if that box is
        // empty.
        records::ConfirmOriginalTC(app_.db(), *rowId_, state.currentStudent, dtpFld12_->value().value_or(QDate()),
                                   app_.gAcademicYear, QDateTime::currentDateTime());
    } catch (const db::Error& e) {
        showFailure(e.message());
        return;
    }
    // This count is what the closing message reports.
    state.printCount = records::CountPrintedTC();
    cmdReport_->setEnabled(false);
    lblOrgTC_->clear();
}

void frmTCIssueReg::cmdDuplicateTC_Click() {
    if (!rowId_ || !canPrint()) return;
    // Held for the whole duplicate operation, from recording the number until the print is
    // confirmed.
    const DatabaseStep step(app_);
    const auto& state = records::tcIssueState();
    try {
        // The number is recorded before printing, so the printed duplicate carries the number now
        // in the box.
        records::RecordDuplicateNumber(app_.db(), *rowId_, txtTCNo_->text());
    } catch (const db::Error& e) {
        showFailure(e.message());
        return;
    }
    // Lets the window process pending events before the report and the question appear.
    QApplication::processEvents();
    const bool printed = PrintTCAndConfirm();
    try {
        if (printed) {
            records::ConfirmDuplicateTC(app_.db(), *rowId_, QDateTime::currentDateTime());
            cmdDuplicateTC_->setEnabled(false);
            lblDupTC_->clear();
        } else if (state.previousNumber && state.previousOf == state.currentStudent) {
            records::RestoreTCNumber(app_.db(), *rowId_, *state.previousNumber);
        }
    } catch (const db::Error& e) {
        showFailure(e.message());
    }
}

void frmTCIssueReg::imgLock_Click(int index) {
    // Only a software manager can unlock, and only the locked padlock of a saved row.
    if ((app_.gUserRights & rights::kSoftwareManager) == 0) return;
    if (index != 1 || !rowId_ || !imgLock_[1]->isVisible()) return;
    try {
        records::UnlockTC(app_.db(), *rowId_);
    } catch (const db::Error& e) {
        showFailure(e.message());
        return;
    }
    // Unlocked, the original can be printed again; a software manager always passes canPrint.
    showPadlocks(true, false);
    setPrintEnabled(true);
}

bool frmTCIssueReg::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i)
            if (watched == imgLock_[i]) imgLock_Click(i);
    } else if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        const bool in = e->type() == QEvent::FocusIn;
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // Qt sends focus-out to the old widget before focus-in to the new one, so one
            // remembered text or date is enough for all the boxes.
            if (in)
                remembered_ = box->text();
            else if (box->text().trimmed() != remembered_)
                changed_ = true;
        } else if (auto* date = dynamic_cast<ui::DateBox*>(watched)) {
            const QDate value = date->value().value_or(QDate());
            if (in)
                rememberedDate_ = value;
            else if (value != rememberedDate_)
                changed_ = true;
        }
    }
    // The padlock clicks and focus events still go on to their widgets.
    return QWidget::eventFilter(watched, e);
}

void frmTCIssueReg::closeEvent(QCloseEvent* e) {
    rowId_.reset();
    const qint32 count = records::tcIssueState().printCount;
    // A count above 0 is reported in a Yes/No message, and the window closes whichever answer is
    // given.
    if (count > 0)
        ui::msgBox(QStringLiteral("Total ") + QString::number(count) +
                       QStringLiteral(" students left the school\r\nStudent keylist need to be updated\r\n"
                                      "Update roll student numbers ?"),
                   ui::Buttons::YesNo, ui::Icon::None, ui::kAppTitle, this);
    e->accept();
}

void ShowTCIssueWindow(AppState& app, qint32 studentId) {
    mdiMain* main = mdiMain::instance();
    // Inside the main window the window is found through windowFor by its object name; without a
    // main window, the single instance or a new window with no parent is used.
    QWidget* w = main ? main->windowFor(QStringLiteral("frmTCIssueReg")) : frmTCIssueReg::instanceFor(app, nullptr);
    if (!w) return;
    if (auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtStudent")))
        box->setProperty("Tag", QString::number(studentId));
    if (main) {
        main->showModeless(w);
    } else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    w->setFocus();
    // Queued here as well because a window that is already shown gets no new show event to read
    // the Tag.
    if (auto* window = qobject_cast<frmTCIssueReg*>(w))
        QMetaObject::invokeMethod(window, &frmTCIssueReg::Form_Activate, Qt::QueuedConnection);
}
