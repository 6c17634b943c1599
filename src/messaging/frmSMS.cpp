/*
 * Shows the SMS centre window. Load fills the course and day lists. Choosing a day or status runs
 * ShowDay, which reloads rsMessages_ and resets the scroll bar; ShowRow then shows the row at the
 * bar's position. Custom SMS switches to compose mode: the button reads Save, the TO and message
 * boxes become editable, and today's unsent rows are shown. The recipient picker frame lies over
 * the window, and OK turns the picked keys into TO entries whose item data is the number that Save
 * queues. Cancel leaves compose mode, closes the picker, or closes the window in that order,
 * offering to hand queued rows to the modem sender.
 */
#include "messaging/frmSMS.h"

#include "common/AppState.h"
#include "common/DatabaseStep.h"
#include "common/NameHelpers.h"
#include "messaging/SmsCentre.h"
#include "messaging/frmSMSMessenger.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace smscentre;

namespace {

const QString kSmsTitle = QStringLiteral("SMS");
const QString kCustomSms = QStringLiteral("Custom SMS");
// The Custom SMS button shows this text while a message is being composed.
const QString kSaveSms = QStringLiteral("Save");
// The picker lies this far below the window's top edge (120 twips).
constexpr int kRecipientListTop = 8;

QLabel* centreLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* centreButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QComboBox* centreList(const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

// Both the date list items and the search for today in cmdCustSMS_Click use this format, so they
// must stay the same.
QString centreDayText(const QDate& day) { return vb::FormatDate(day, u"dd-MMM-yyyy"); }

}  // namespace

frmSMS::frmSMS(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmSMS"));
    setWindowTitle(QStringLiteral("SMS Center"));

    lstDate_ = centreList("lstDate", this);
    lstDate_->setMinimumContentsLength(12);
    lstStatus_ = centreList("lstStatus", this);
    lstStatus_->addItems(StatusEntries());
    lstStatus_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lstStatus_->setMinimumContentsLength(16);
    vsSMS_ = new QScrollBar(Qt::Vertical, this);
    vsSMS_->setObjectName(QStringLiteral("vsSMS"));
    // The bar stays at 0..0 until ShowDay finds rows.
    vsSMS_->setRange(0, 0);
    lstCellTo_ = centreList("lstCellTo", this);
    // Typing is allowed, but NoInsert keeps Enter from adding items; only lstCellTo_Validate and
    // cmOK_Click add entries, each with its number as item data.
    lstCellTo_->setEditable(true);
    lstCellTo_->setInsertPolicy(QComboBox::NoInsert);
    lstCellTo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lstCellTo_->setMinimumContentsLength(28);
    txtMsg_ = new QPlainTextEdit(this);
    txtMsg_->setObjectName(QStringLiteral("txtMsg"));
    txtMsg_->setTabChangesFocus(true);
    lblMsg_ = centreLabel(QStringLiteral("Message"), "lblMsg", this);
    lblMsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The count starts at "0/1" for the empty box.
    lblCount_ = centreLabel(CountText(QString()), "lblCount", this);
    cmdDelete_ = centreButton(QStringLiteral("Delete"), "cmdDelete", this);
    cmdReSend_ = centreButton(QStringLiteral("Resend"), "cmdReSend", this);
    cmdCustSMS_ = centreButton(kCustomSms, "cmdCustSMS", this);
    cmdAddRecipients_ = centreButton(QStringLiteral("Add Recipients List"), "cmdAddRecipients", this);
    cmCancel_ = centreButton(QStringLiteral("Cancel"), "cmCancel", this);
    // Both buttons wait for ShowDay to find rows.
    cmdDelete_->setEnabled(false);
    cmdReSend_->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(centreLabel(QStringLiteral("Date"), "lblDate", this), 0, 0);
    grid->addWidget(lstDate_, 0, 1);
    grid->addWidget(centreLabel(QStringLiteral("Status"), "lblStatus", this), 0, 2, Qt::AlignRight);
    grid->addWidget(lstStatus_, 0, 3);
    grid->addWidget(lblMsg_, 1, 0);
    auto* messageRow = new QHBoxLayout;
    messageRow->setSpacing(0);
    messageRow->addWidget(txtMsg_, 1);
    messageRow->addWidget(vsSMS_);
    grid->addLayout(messageRow, 1, 1, 1, 3);
    grid->addWidget(centreLabel(QStringLiteral("TO"), "lblTo", this), 2, 0);
    grid->addWidget(lstCellTo_, 2, 1, 1, 3);
    lblCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(lblCount_, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdDelete_, cmdReSend_, cmdCustSMS_, cmdAddRecipients_, cmCancel_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    // The recipient picker lies over the window when called.
    fraRecipientList_ = new QFrame(this);
    fraRecipientList_->setObjectName(QStringLiteral("fraRecipientList"));
    fraRecipientList_->setFrameShape(QFrame::StyledPanel);
    fraRecipientList_->setFrameShadow(QFrame::Raised);
    fraRecipientList_->setAutoFillBackground(true);
    // Index 0 is class, 1 admission year and 2 staff; optReg_Click and FillRecipients rely on this
    // order.
    const char* options[] = {"&Class", "&Admit Year", "&Staff List"};
    auto* optionRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        optReg_[i] = new QRadioButton(QString::fromLatin1(options[i]), fraRecipientList_);
        optReg_[i]->setObjectName(QStringLiteral("optReg_%1").arg(i));
        optionRow->addWidget(optReg_[i]);
        connect(optReg_[i], &QRadioButton::clicked, this, [this, i] { optReg_Click(i); });
    }
    optionRow->addStretch();
    lstCourse_ = centreList("lstCourse", fraRecipientList_);
    lstCourse_->setMinimumContentsLength(10);
    lstClass_ = centreList("lstClass", fraRecipientList_);
    lstClass_->setMinimumContentsLength(4);
    lstAdmYear_ = centreList("lstAdmYear", fraRecipientList_);
    lstAdmYear_->setMinimumContentsLength(4);
    lstRecipient_ = new QListWidget(fraRecipientList_);
    lstRecipient_->setObjectName(QStringLiteral("lstRecipient"));
    // Several recipients can be picked at once; cmOK_Click reads every selected item.
    lstRecipient_->setSelectionMode(QAbstractItemView::MultiSelection);
    cmOK_ = centreButton(QStringLiteral("OK"), "cmOK", fraRecipientList_);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(centreLabel(QStringLiteral("Course"), "lblCourse", fraRecipientList_));
    choiceRow->addWidget(lstCourse_, 1);
    choiceRow->addWidget(lstClass_);
    choiceRow->addWidget(lstAdmYear_);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(cmOK_);
    auto* picker = new QVBoxLayout(fraRecipientList_);
    picker->addLayout(optionRow);
    picker->addLayout(choiceRow);
    picker->addWidget(lstRecipient_, 1);
    picker->addLayout(okRow);
    fraRecipientList_->hide();

    connect(lstDate_, &QComboBox::activated, this, [this] { lstDate_Click(); });
    connect(lstStatus_, &QComboBox::activated, this, [this] { lstStatus_Click(); });
    // Each scroll step shows one row; ShowDay and cmdDelete_Click block this signal while they
    // reset the bar, then call ShowRow once themselves.
    connect(vsSMS_, &QScrollBar::valueChanged, this, [this] { ShowRow(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdReSend_, &QPushButton::clicked, this, [this] { cmdReSend_Click(); });
    connect(cmdCustSMS_, &QPushButton::clicked, this, [this] { cmdCustSMS_Click(); });
    connect(cmdAddRecipients_, &QPushButton::clicked, this, [this] { cmdAddRecipients_Click(); });
    connect(cmCancel_, &QPushButton::clicked, this, [this] { cmCancel_Click(); });
    // The count follows every edit, whether typed or set by ShowRow.
    connect(txtMsg_, &QPlainTextEdit::textChanged, this,
            [this] { lblCount_->setText(CountText(txtMsg_->toPlainText())); });
    connect(lstCourse_, &QComboBox::activated, this, [this] { lstCourse_Click(); });
    connect(lstClass_, &QComboBox::activated, this, [this] { FillRecipients(); });
    connect(lstAdmYear_, &QComboBox::activated, this, [this] { FillRecipients(); });
    connect(cmOK_, &QPushButton::clicked, this, [this] { cmOK_Click(); });
    // The application-wide focus signal is the only way this window sees focus leave the TO box;
    // the destructor disconnects it.
    connect(qApp, &QApplication::focusChanged, this, &frmSMS::onFocusChanged);

    // Both boxes are read-only until compose mode starts.
    lockComposer(true);
    // Big enough for the picker lying over the window.
    const QSize own = layout->sizeHint();
    // The picker needs its size plus the inset on both sides, because placeRecipientList sets its
    // geometry inside the window.
    const QSize over = fraRecipientList_->sizeHint() + QSize(2 * kRecipientListTop, 2 * kRecipientListTop);
    resize(std::max({own.width(), over.width(), 520}), std::max({own.height(), over.height(), 380}));
    // Load runs last, once every widget it fills exists.
    Load();
}

// The focus moves while the window's widgets are taken down: this half-destroyed window must not
// hear of it.
frmSMS::~frmSMS() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

void frmSMS::reportError(const QString& text) { ui::warn(text, kSmsTitle, this); }

void frmSMS::Load() {
    // lstDate_Click ignores activations while IsLoading is set; RowsQueued starts false, so Cancel
    // asks nothing until Save queues rows.
    IsLoading = true;
    RowsQueued = false;
    try {
        lstCourse_->clear();
        for (const Course& c : RecipientCourses(app_.db())) lstCourse_->addItem(c.name, c.number);
        if (lstCourse_->count() > 0) {
            lstCourse_->setCurrentIndex(0);
            // The first course is chosen and its classes and years are filled, so the picker has
            // choices when first opened.
            FillClassesAndYears();
        }
        lstDate_->clear();
        // Each item carries its QDate as data for ShowDay; the latest day then becomes current, or
        // no day when the list is empty (index -1).
        for (const QDate& day : OutboxDinaDays(app_.db())) lstDate_->addItem(centreDayText(day), day);
        // The latest day is chosen; its rows wait for a click.
        lstDate_->setCurrentIndex(lstDate_->count() - 1);
    } catch (const db::Error& e) {
        // An error stops the remaining filling, but IsLoading is still reset below.
        reportError(e.message());
    }
    IsLoading = false;
}

const outbox::Message* frmSMS::shownMessage() const {
    // Null when no row is shown or shownRow_ no longer fits the list.
    return shownRow_ >= 0 && shownRow_ < static_cast<int>(rsMessages_.size()) ? &rsMessages_[shownRow_] : nullptr;
}

void frmSMS::lstDate_Click() {
    if (IsLoading || lstDate_->currentIndex() < 0) return;
    ShowDay();
}

void frmSMS::lstStatus_Click() {
    ShowDay();
    ShowRow();
}

void frmSMS::ShowDay() {
    rsMessages_.clear();
    // The status entry is turned into a Stat filter by StatusOfEntry; entry 0 shows all rows.
    const int entry = lstStatus_->currentIndex();
    if (lstDate_->currentIndex() >= 0) {
        try {
            // On a database error rsMessages_ stays empty and the window shows nothing.
            rsMessages_ = outbox::MessagesOfDay(app_.db(), lstDate_->currentData().toDate(), StatusOfEntry(entry));
        } catch (const db::Error& e) {
            reportError(e.message());
        }
    }
    // Any TO entries picked or typed are dropped with the old list.
    lstCellTo_->clear();
    const int rows = static_cast<int>(rsMessages_.size());
    // The first row of the new list is shown whatever the scroll bar held before.
    {
        const QSignalBlocker quiet(vsSMS_);
        // Positions run 1..rows, one per row, so three rows give a range of 1..3 starting at 1; an
        // empty list gives 0..0.
        vsSMS_->setRange(rows > 0 ? 1 : 0, rows);
        vsSMS_->setValue(rows > 0 ? 1 : 0);
    }
    cmdDelete_->setEnabled(rows > 0 && !ComposeMode);
    // Resend is offered only under the Sent (2) and Sending Failed (3) filters.
    cmdReSend_->setEnabled(rows > 0 && (entry == 2 || entry == 3));
    ShowRow();
}

void frmSMS::ShowRow() {
    const int rows = static_cast<int>(rsMessages_.size());
    if (rows == 0) {
        shownRow_ = -1;
        lstCellTo_->setEditText(QString());
        txtMsg_->setPlainText(QString());
        lblMsg_->setText(QStringLiteral("Message"));
        return;
    }
    const int position = vsSMS_->value();
    // Position p shows row p-1; a position outside 1..rows falls back to the first row.
    shownRow_ = position >= 1 && position <= rows ? position - 1 : 0;
    const outbox::Message& m = rsMessages_[shownRow_];
    lstCellTo_->setEditText(m.ge);
    txtMsg_->setPlainText(ShownText(m.suddi));
    // The label counts from 1, e.g. "Message\n2/3".
    lblMsg_->setText(QStringLiteral("Message\n%1/%2").arg(shownRow_ + 1).arg(rows));
}

void frmSMS::cmdDelete_Click() {
    const outbox::Message* shown = shownMessage();
    if (!shown) return;
    if (!ui::askYesNo(QStringLiteral("Delete this message"), kSmsTitle, ui::Icon::Information, this)) return;
    try {
        outbox::DeleteMessage(app_.db(), shown->id);
    } catch (const db::Error& e) {
        reportError(e.message());
        return;
    }
    // shownRow_ still points at the deleted row, so that element is erased from the local list.
    rsMessages_.erase(rsMessages_.begin() + shownRow_);
    const int rows = static_cast<int>(rsMessages_.size());
    {
        // The row after the deleted one takes its place; after the last, the one before it.
        const QSignalBlocker quiet(vsSMS_);
        if (rows > 0) {
            // Lowering the maximum clamps the value: with 3 rows at position 3, deleting leaves
            // maximum 2 and position 2, the row before; at position 1 the same value now shows the
            // next row.
            vsSMS_->setMaximum(rows);
        } else {
            vsSMS_->setRange(0, 0);
            vsSMS_->setValue(0);
            cmdDelete_->setEnabled(false);
        }
    }
    ShowRow();
}

void frmSMS::cmdReSend_Click() {
    const outbox::Message* shown = shownMessage();
    if (!shown) return;
    try {
        outbox::SetMessageStatus(app_.db(), shown->id, outbox::kWaiting);
        // The local copy is changed only if the update did not throw; the row stays in the list
        // under the current filter.
        rsMessages_[shownRow_].stat = outbox::kWaiting;
    } catch (const db::Error& e) {
        reportError(e.message());
    }
}

void frmSMS::lockComposer(bool locked) {
    // lineEdit() exists because the TO list is editable.
    lstCellTo_->lineEdit()->setReadOnly(locked);
    txtMsg_->setReadOnly(locked);
}

void frmSMS::cmdCustSMS_Click() {
    if (ComposeMode) {
        // In compose mode the same button acts as Save.
        Save();
        return;
    }
    ComposeMode = true;
    cmdCustSMS_->setText(kSaveSms);
    cmdDelete_->setEnabled(false);
    const QDate today = QDate::currentDate();
    // Today is added to the date list when missing, so the rows about to be queued have a day to
    // show under.
    int entry = lstDate_->findText(centreDayText(today));
    if (entry < 0) {
        lstDate_->addItem(centreDayText(today), today);
        entry = lstDate_->count() - 1;
    }
    lstDate_->setCurrentIndex(entry);
    // Entry 1 is Unsent Messages, so today's waiting rows are shown while composing.
    lstStatus_->setCurrentIndex(1);
    lstStatus_Click();
    lstCellTo_->clear();
    lstCellTo_->setEditText(QString());
    lockComposer(false);
}

bool frmSMS::lstCellTo_Validate() {
    // Outside compose mode no check is made.
    if (!ComposeMode) return true;
    const QString typed = lstCellTo_->currentText();
    // A recipient already listed (typed or picked) is left as it is.
    if (lstCellTo_->findText(typed, Qt::MatchExactly) >= 0) return true;
    // Any 10 or 11 characters pass; anything else keeps focus in the TO box.
    if (!IsMobileNumberLength(typed)) {
        ui::inform(QStringLiteral("Enter a valid mobile number"), kSmsTitle, this);
        lstCellTo_->setFocus();
        return false;
    }
    // The typed number becomes both the text and the data that Save sends to.
    lstCellTo_->addItem(typed, typed);
    lstCellTo_->setCurrentIndex(lstCellTo_->count() - 1);
    return true;
}

void frmSMS::onFocusChanged(QWidget* old, QWidget* now) {
    // Leaving the TO box for another control of this window; Save checks the box itself, and a
    // message box or the box's own drop-down is no other control.
    if (!ComposeMode || !old || !now) return;
    // Only focus leaving the TO box, or a widget inside it, is checked.
    if (old != lstCellTo_ && !lstCellTo_->isAncestorOf(old)) return;
    // Moving to the Save button is skipped because Save validates itself; a target outside this
    // window is skipped too.
    if (now == lstCellTo_ || lstCellTo_->isAncestorOf(now) || now == cmdCustSMS_ || !isAncestorOf(now)) return;
    lstCellTo_Validate();
}

void frmSMS::Save() {
    const QString typed = lstCellTo_->currentText();
    // Typed text is validated only when it is not blank and not already listed; a failed check
    // stops the save.
    if (!TrimBlanks(typed).isEmpty() && lstCellTo_->findText(typed, Qt::MatchExactly) < 0 && !lstCellTo_Validate())
        return;
    // After validation the current text must still be non-blank.
    if (TrimBlanks(lstCellTo_->currentText()).isEmpty()) {
        ui::inform(QStringLiteral("Enter phone"), kSmsTitle, this);
        return;
    }
    if (TrimBlanks(txtMsg_->toPlainText()).isEmpty()) {
        ui::inform(QStringLiteral("Blank Message cannot be sent"), kSmsTitle, this);
        return;
    }
    // RowsQueued is set before the queuing, so it stays set even when the queuing throws.
    RowsQueued = true;
    const DatabaseStep step(app_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // User input is excluded, so the wait cursor can appear without clicks being handled mid-save.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QStringList numbers;
    // The numbers come from every listed entry's data, not from the edit text; a picked "number,
    // Name" entry sends to its number.
    for (int i = 0; i < lstCellTo_->count(); ++i) numbers << lstCellTo_->itemData(i).toString();
    try {
        // The box text is stored with single CRs and queued for today.
        QueueCustomMessages(app_.db(), numbers, StoredText(txtMsg_->toPlainText()), QDate::currentDate());
    } catch (const db::Error& e) {
        // On failure compose mode stays on, with the text and recipients kept.
        QApplication::restoreOverrideCursor();
        reportError(e.message());
        return;
    }
    cmdCustSMS_->setText(kCustomSms);
    ComposeMode = false;
    lockComposer(true);
    QApplication::restoreOverrideCursor();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmSMS::placeRecipientList() {
    // The picker is inset by kRecipientListTop on every side.
    fraRecipientList_->setGeometry(kRecipientListTop, kRecipientListTop, width() - 2 * kRecipientListTop,
                                   height() - 2 * kRecipientListTop);
}

void frmSMS::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picker follows every resize so it keeps covering the window.
    placeRecipientList();
}

void frmSMS::cmdAddRecipients_Click() {
    placeRecipientList();
    fraRecipientList_->raise();
    fraRecipientList_->show();
    // The button stays disabled until OK or Cancel hides the picker.
    cmdAddRecipients_->setEnabled(false);
}

void frmSMS::lstCourse_Click() { FillClassesAndYears(); }

void frmSMS::FillClassesAndYears() {
    lstClass_->clear();
    lstAdmYear_->clear();
    if (lstCourse_->currentIndex() < 0) return;
    const int course = lstCourse_->currentData().toInt();
    try {
        // Classes are those of the shared academic year gAcademicYear.
        lstClass_->addItems(CourseClasses(app_.db(), app_.gAcademicYear, course));
        lstAdmYear_->addItems(AdmissionYears(app_.db(), course));
    } catch (const db::Error& e) {
        reportError(e.message());
    }
    // Nothing is chosen until clicked.
    lstClass_->setCurrentIndex(-1);
    // With no class or year current, FillRecipients lists nothing for those options until one is
    // chosen.
    lstAdmYear_->setCurrentIndex(-1);
}

void frmSMS::optReg_Click(int index) {
    // Only the choice list of the chosen option is enabled; the staff option disables both.
    lstClass_->setEnabled(index == 0);
    lstAdmYear_->setEnabled(index == 1);
    FillRecipients();
}

void frmSMS::FillRecipients() {
    lstRecipient_->clear();
    const bool course = lstCourse_->currentIndex() >= 0;
    std::vector<Recipient> list;
    try {
        // Each branch needs its option checked and, for students, a chosen course and class or
        // year; otherwise the list stays empty.
        if (optReg_[0]->isChecked() && course && lstClass_->currentIndex() >= 0)
            list = ClassRecipients(app_.db(), app_.gAcademicYear, lstCourse_->currentData().toInt(), lstClass_->currentText());
        else if (optReg_[1]->isChecked() && course && lstAdmYear_->currentIndex() >= 0)
            list = YearRecipients(app_.db(), lstCourse_->currentData().toInt(), lstAdmYear_->currentText().toInt());
        else if (optReg_[2]->isChecked())
            list = StaffRecipients(app_.db());
    } catch (const db::Error& e) {
        reportError(e.message());
    }
    for (const Recipient& r : list) {
        auto* item = new QListWidgetItem(r.text, lstRecipient_);
        // The key (sid or staff ID) is kept in UserRole for cmOK_Click.
        item->setData(Qt::UserRole, r.key);
    }
}

void frmSMS::cmOK_Click() {
    fraRecipientList_->hide();
    cmdAddRecipients_->setEnabled(true);
    // OK replaces the TO list rather than adding to it.
    lstCellTo_->clear();
    // The staff option decides whether the keys are looked up in mastar or Students.
    const bool staff = optReg_[2]->isChecked();
    try {
        for (int i = 0; i < lstRecipient_->count(); ++i) {
            QListWidgetItem* item = lstRecipient_->item(i);
            if (!item->isSelected()) continue;
            const qint64 key = item->data(Qt::UserRole).toLongLong();
            const std::optional<ToEntry> entry =
                staff ? StaffToEntry(app_.db(), key) : StudentToEntry(app_.db(), key);
            // A recipient without a usable mobile number is skipped without a message.
            if (entry) lstCellTo_->addItem(entry->text, entry->number);
        }
    } catch (const db::Error& e) {
        reportError(e.message());
    }
    // The message appears whenever no entry resulted, including when recipients were picked but
    // none had a number.
    if (lstCellTo_->count() == 0) ui::inform(QStringLiteral("None are selected"), QStringLiteral("Recipient List "), this);
}

void frmSMS::cmCancel_Click() {
    // Leaving compose mode keeps the text and recipients shown, only locking them again.
    if (ComposeMode) {
        cmdCustSMS_->setText(kCustomSms);
        lockComposer(true);
        ComposeMode = false;
        return;
    }
    if (!fraRecipientList_->isHidden()) {
        fraRecipientList_->hide();
        cmdAddRecipients_->setEnabled(true);
        return;
    }
    // The question is asked only when Save queued rows while this window was open.
    if (RowsQueued &&
        ui::msgBox(QStringLiteral("Send unsent items now ?"), ui::Buttons::YesNo, ui::Icon::Question, kSmsTitle, this) ==
            ui::Answer::Yes)
        HandOverToModemSender(app_);
    close();
}

QWidget* MakeSmsCentreWindow(AppState& app, QWidget* parent) {
    auto* w = new frmSMS(app, parent);
    // Closing deletes the window, and the destructor then disconnects the focus signal.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}
