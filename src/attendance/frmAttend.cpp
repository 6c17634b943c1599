/*
 * Runs the modal daily attendance entry dialog. The user picks course, combination, class,
 * subject, period and a date within the term; LoadLessonRoll then fills a checkable tree in which
 * a tick in the sid column means present. Save writes all ticks in one call, writes the returned
 * lesson id and per-row atids back into the tree, and then may text the parents of absentees,
 * counting send rounds; Resend reuses Save with resend_ set. While saving, held_ records each
 * control's enabled state so it can be restored, and saving_ blocks re-entry and closing while
 * processEvents runs.
 */
#include "attendance/frmAttend.h"

#include "attendance/AttendanceExports.h"
#include "attendance/ClassSubjectSelector.h"
#include "attendance/DailySave.h"
#include "common/AppState.h"
#include "common/BusyPointer.h"
#include "common/ShellOpen.h"
#include "messaging/SmsGateway.h"
#include "platform/db/Database.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Prompts.h"
#include "shell/Background.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kAttendTitle = QStringLiteral("Daily Attendance Entry");
// cmdSMS_Click allows a resend only while rounds_ is below this.
constexpr int kMaxRounds = 3;

// Twips of the window's size to pixels of a control's, never below zero.
int marginPixels(int windowPixels, int marginTwips) {
    // The window size is converted to twips, the margin is subtracted, the result is clamped at
    // zero, and it is converted back to pixels, so a small window yields a zero-sized control
    // instead of a negative one.
    return std::max(0, windowPixels * kTwipsPerPixel - marginTwips) / kTwipsPerPixel;
}

// A null roll number shows as blank.
QString rollNumberText(const QVariant& rollNo) { return rollNo.isNull() ? QString() : rollNo.toString(); }

}  // namespace

frmAttend::frmAttend(AppState& app, std::pair<QDate, QDate> term, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmAttend"));
    setWindowTitle(kAttendTitle);
    setModal(true);
    buildControls();
    // Wide enough for the combination list beside the course at the width of the longest
    // combination the subject catalogue makes.
    resize(900, 600);

    // Opening: period 1 (which loads nothing yet), the courses with the first chosen, and the
    // date limited to the academic year, opening on today brought into it.
    lstPeriod_->setCurrentIndex(0);
    selector_->FillCourseList();
    DTPicker1_->setDateRange(term.first, term.second);
    // A date before the term opens on the term's first day, and one after it opens on the last
    // day.
    DTPicker1_->setDate(std::clamp(QDate::currentDate(), term.first, term.second));
    // loadedDate_ is set, and the connection made, only after the first setDate, so opening does
    // not count as a chosen date.
    loadedDate_ = DTPicker1_->date();
    connect(DTPicker1_, &QDateEdit::dateChanged, this, [this] { dateChosen(); });
}

void frmAttend::buildControls() {
    attendance::ClassSubjectSelector::Hooks hooks;
    // The hook can fire freely because LoadDailyRoll returns early until class, subject and period
    // are all chosen.
    hooks.loader = [this] { LoadDailyRoll(); };
    selector_ = new attendance::ClassSubjectSelector(app_, this, attendance::ClassSubjectSelector::Form::Full, hooks);

    lstPeriod_ = new QComboBox(this);
    lstPeriod_->setObjectName(QStringLiteral("lstPeriod"));
    for (int p = 1; p <= 8; ++p) lstPeriod_->addItem(QString::number(p));
    lstPeriod_->setCurrentIndex(-1);
    // The -1 index emitted by clearing is ignored. Setting index 0 in the constructor reaches
    // LoadDailyRoll, which loads nothing while no class or subject is chosen.
    connect(lstPeriod_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) LoadDailyRoll();
    });

    DTPicker1_ = new ui::DateBox(this, QStringLiteral("DTPicker1"), ui::EarliestDate(), false);
    // A typed date counts when it is complete (Enter) or the box is left, not at every keystroke.
    DTPicker1_->setKeyboardTracking(false);

    txtTopic_ = new QLineEdit(this);
    txtTopic_->setObjectName(QStringLiteral("txtTopic"));

    lstAtt_ = new QTreeWidget(this);
    lstAtt_->setObjectName(QStringLiteral("lstAtt"));
    lstAtt_->setColumnCount(kRollColumns);
    lstAtt_->setHeaderLabels({QStringLiteral("sid"), QStringLiteral("Roll No"), QStringLiteral("Name"),
                              QStringLiteral("Sub No"), QStringLiteral("atid"), QStringLiteral("extra"),
                              QStringLiteral("Father")});
    lstAtt_->setRootIsDecorated(false);
    lstAtt_->setUniformRowHeights(true);
    lstAtt_->setAllColumnsShowFocus(true);
    lstAtt_->header()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < kRollColumns; ++c) lstAtt_->resizeColumnToContents(c);
    connect(lstAtt_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // settingTicks_ marks ticks set by code, so only a user's tick in the sid column triggers
        // a recount.
        if (column == kColSid && !settingTicks_) rowTickChanged(item);
    });
    connect(lstAtt_, &QTreeWidget::itemDoubleClicked, this, [this] { lstAtt_DblClick(); });

    chkPresent_ = new QCheckBox(QStringLiteral("&All Present"), this);
    chkPresent_->setObjectName(QStringLiteral("chkPresent"));
    connect(chkPresent_, &QCheckBox::toggled, this, [this] { chkPresent_Click(); });
    chkSMS_ = new QCheckBox(QStringLiteral("&Send SMS Alert to Parents"), this);
    chkSMS_->setObjectName(QStringLiteral("chkSMS"));
    chkSMS_->setToolTip(QStringLiteral("SMS will be sent to parents if pupils are absent."));

    fraButton_ = new QFrame(this);
    fraButton_->setObjectName(QStringLiteral("fraButton"));
    fraButton_->setFrameShape(QFrame::StyledPanel);
    auto button = [this](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, fraButton_);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        // With autoDefault off, Enter in the dialog presses none of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    cmdSave_ = button("cmdSave", QStringLiteral("Save"), QStringLiteral("Save and Process SMS"));
    cmdSMS_ = button("cmdSMS", QStringLiteral("Resend SMS"), QString());
    cmdAbsentee_ = button("cmdAbsentee", QStringLiteral("Absentee List"), QStringLiteral("Abesntees List of a day"));
    cmdAttBook_ = button("cmdAttBook", QStringLiteral("Attendance Book"), QStringLiteral("Cumulative Attendance Report"));
    cmdClose_ = button("cmdClose", QStringLiteral("&Close"), QString());
    // LoadDailyRoll enables Resend once rounds exist, and showAbsentCount enables the absentee
    // list when someone is absent.
    cmdSMS_->setEnabled(false);
    cmdAbsentee_->setEnabled(false);
    cmdAttBook_->setEnabled(false);
    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdSMS_, &QPushButton::clicked, this, [this] { cmdSMS_Click(); });
    connect(cmdAbsentee_, &QPushButton::clicked, this, [this] { cmdAbsentee_Click(); });
    connect(cmdAttBook_, &QPushButton::clicked, this, [this] { cmdAttBook_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        if (name) l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblCountCaption_ = label(nullptr, QStringLiteral("Total Candidates:"));
    lblCount_ = label("lblCount", QString());
    lblAbsentCaption_ = label(nullptr, QStringLiteral("Total Absent       :"));
    lblAbsent_ = label("lblAbsent", QString());
    lblSMSStatus_ = label("lblSMSStatus", QString());
    lblAttId_ = label(nullptr, QStringLiteral("Lesson id"));
    // Lesson id 0 means no lesson is saved yet; Save passes this text to SaveLessonTicks.
    txtAttId_ = new QLineEdit(QStringLiteral("0"), this);
    txtAttId_->setObjectName(QStringLiteral("txtAttId"));
    txtAttId_->setReadOnly(true);
    // placeControls uses these captions by index 0..6, in this order.
    captions_ = {label(nullptr, QStringLiteral("Course")), label(nullptr, QStringLiteral("Combination")),
                 label(nullptr, QStringLiteral("Class")),  label(nullptr, QStringLiteral("Subject")),
                 label(nullptr, QStringLiteral("Period")), label(nullptr, QStringLiteral("Date")),
                 label(nullptr, QStringLiteral("Topic"))};
}

void frmAttend::placeControls() {
    const int w = width();
    const int h = height();
    constexpr int left = 8;
    constexpr int field = 92;
    // The lesson: four rows above the roll.
    auto row = [&](int y, QLabel* caption, int x, QWidget* control, int width) {
        caption->setGeometry(x, y + 4, field - 8, 20);
        control->setGeometry(x + field, y, width, 26);
    };
    row(8, captions_[0], left, selector_->lstCourse(), 150);
    // The combination list keeps the width of its entries (it takes it whenever they change).
    row(8, captions_[1], 260, selector_->lstScheme(), std::max(200, selector_->lstScheme()->sizeHint().width()));
    row(40, captions_[2], left, selector_->lstClass(), 80);
    row(40, captions_[3], 190, selector_->lstSubjects(), 180);
    selector_->lstTheory()->setGeometry(470, 40, 84, 26);
    row(72, captions_[4], left, lstPeriod_, 60);
    row(72, captions_[5], 170, DTPicker1_, 140);
    row(104, captions_[6], left, txtTopic_, 446);

    // The roll and the button frame follow the window's size.
    constexpr int rollTop = 136;
    // The roll's width and height shrink and grow with the window through the twip margins.
    lstAtt_->setGeometry(left, rollTop, marginPixels(w, 4000), marginPixels(h, 3100));
    fraButton_->setGeometry(marginPixels(w, 3500), marginPixels(h, 8000), 200, 230);
    int y = 12;
    for (QPushButton* b : {cmdSave_, cmdSMS_, cmdAbsentee_, cmdAttBook_, cmdClose_}) {
        b->setGeometry(12, y, 176, 32);
        y += 42;
    }

    // Totals and the sending below the roll.
    const int below = rollTop + lstAtt_->height() + 8;
    chkPresent_->setGeometry(left, below, 130, 24);
    chkSMS_->setGeometry(left, below + 30, 225, 24);
    lblCountCaption_->setGeometry(240, below + 2, 125, 20);
    lblCount_->setGeometry(368, below + 2, 50, 20);
    lblAbsentCaption_->setGeometry(240, below + 32, 125, 20);
    lblAbsent_->setGeometry(368, below + 32, 50, 20);
    lblAttId_->setGeometry(425, below + 2, 65, 20);
    txtAttId_->setGeometry(490, below, 60, 24);
    lblSMSStatus_->setGeometry(425, below + 32, std::max(0, w - 433), 20);
}

void frmAttend::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // No placement is done while the window is minimized.
    if (!isMinimized()) placeControls();
}

bool frmAttend::hasRollChoice() const {
    return !selector_->className().isEmpty() && !selector_->subjectItem().isEmpty() && lstPeriod_->currentIndex() >= 0;
}

attendance::Lesson frmAttend::chosenLesson() const {
    attendance::Lesson lesson;
    lesson.year = app_.gAcademicYear;
    lesson.course = selector_->courseNumber();
    lesson.cls = selector_->className();
    lesson.date = DTPicker1_->date();
    // The period number comes from the entry text, "1" to "8".
    lesson.period = lstPeriod_->currentText().toInt();
    lesson.subjectCode = selector_->subjectCode();
    lesson.language = selector_->languageSubject();
    return lesson;
}

void frmAttend::LoadDailyRoll() {
    // An incomplete choice returns before the clear, so the previous rows stay.
    if (!hasRollChoice()) return;
    {
        // Blocking signals stops the clear from emitting itemChanged for removed rows.
        const QSignalBlocker quiet(lstAtt_);
        lstAtt_->clear();
    }
    const attendance::Lesson lesson = chosenLesson();
    attendance::LessonRoll roll;
    try {
        roll = attendance::LoadLessonRoll(app_.db(), lesson);
    } catch (const db::Error& e) {
        // rollLoaded_ is cleared on failure so a double-click toggles nothing.
        rollLoaded_ = false;
        ui::critical(e.message(), ui::kAppTitle, this);
        return;
    }
    // Recording the date stops dateChosen from reloading the same day.
    loadedDate_ = lesson.date;
    if (roll.periodTaken)
        ui::msgBox(QStringLiteral("Period ") + QString::number(lesson.period) +
                       QStringLiteral(" is already alloted for other classes"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Change Period"), this);
    // Save stays disabled while the period is taken by other classes.
    cmdSave_->setEnabled(!roll.periodTaken);

    BusyPointer busy;
    rollLoaded_ = false;
    // With no rows, rollLoaded_ remains false and the roll stays empty.
    if (roll.rows.empty()) {
        ui::critical(QStringLiteral("Please Generate student keylist for the academic year ") + app_.gAcademicYear,
                     QStringLiteral("Incomplete Data"), this);
        return;
    }
    lblCount_->setText(QString::number(roll.rows.size()));

    txtAttId_->setText(QString::number(roll.lessonId));
    rounds_ = roll.rounds;
    // No rounds yet means nothing to resend. After two rounds, for example, the button reads
    // "Resend SMS (2)".
    if (rounds_ == 0) {
        cmdSMS_->setText(QStringLiteral("Resend SMS"));
        cmdSMS_->setEnabled(false);
    } else {
        cmdSMS_->setText(QStringLiteral("Resend SMS (%1)").arg(rounds_));
        cmdSMS_->setEnabled(true);
    }

    // Ticks set while building the rows must not trigger recounts, and repaints are held until
    // every row has been added in one batch.
    settingTicks_ = true;
    lstAtt_->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(roll.rows.size()));
    for (const attendance::RollRow& r : roll.rows) {
        auto* item = new QTreeWidgetItem(QStringList{QString::number(r.sid), rollNumberText(r.rollNo), r.name,
                                                     r.subjectColumn, QString::number(r.atid), r.mobile, r.father});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kColSid, r.present ? Qt::Checked : Qt::Unchecked);
        items << item;
    }
    lstAtt_->addTopLevelItems(items);
    for (int c = 0; c < kRollColumns; ++c) lstAtt_->resizeColumnToContents(c);
    lstAtt_->setUpdatesEnabled(true);
    settingTicks_ = false;
    // The absent count comes from the loaded roll, not from a recount.
    showAbsentCount(roll.absent);
    rollLoaded_ = true;

    if (roll.lessonId == 0) {
        // A new lesson starts all present, also when the box is ticked already.
        const QSignalBlocker quiet(chkPresent_);
        // With the signal blocked, setChecked cannot run chkPresent_Click, so the direct call
        // below is its only run.
        chkPresent_->setChecked(true);
        chkPresent_Click();
    }
}

void frmAttend::showAbsentCount(int absent) {
    lblAbsent_->setText(QString::number(absent));
    cmdAbsentee_->setEnabled(absent > 0);
}

void frmAttend::chkPresent_Click() {
    const bool present = chkPresent_->isChecked();
    settingTicks_ = true;
    for (int n = 0; n < lstAtt_->topLevelItemCount(); ++n)
        lstAtt_->topLevelItem(n)->setCheckState(kColSid, present ? Qt::Checked : Qt::Unchecked);
    settingTicks_ = false;
    // Everyone is either present or absent, so the count is zero or the whole roll.
    lblAbsent_->setText(QString::number(present ? 0 : lstAtt_->topLevelItemCount()));
}

void frmAttend::rowTickChanged(QTreeWidgetItem*) {
    int absent = 0;
    for (int n = 0; n < lstAtt_->topLevelItemCount(); ++n)
        if (lstAtt_->topLevelItem(n)->checkState(kColSid) != Qt::Checked) ++absent;
    showAbsentCount(absent);
}

void frmAttend::lstAtt_DblClick() {
    QTreeWidgetItem* item = lstAtt_->currentItem();
    // Only a selected current row of a loaded roll toggles.
    if (!rollLoaded_ || !item || !item->isSelected()) return;
    settingTicks_ = true;
    item->setCheckState(kColSid, item->checkState(kColSid) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    settingTicks_ = false;
}

void frmAttend::dateChosen() {
    // The calendar and a finished typing both land here; a date that did not change loads nothing.
    if (DTPicker1_->date() == loadedDate_) return;
    loadedDate_ = DTPicker1_->date();
    LoadDailyRoll();
}

void frmAttend::holdLesson(bool hold) {
    if (hold) {
        // Each control's enabled state is stored before it is disabled, so holdLesson(false) puts
        // back exactly what was there; a Resend that was disabled before stays disabled.
        held_.clear();
        const QList<QWidget*> lesson = {selector_->lstCourse(), selector_->lstScheme(), selector_->lstClass(),
                                        selector_->lstSubjects(), selector_->lstTheory(), lstPeriod_, DTPicker1_,
                                        txtTopic_, lstAtt_, chkPresent_, chkSMS_, cmdSave_, cmdSMS_,
                                        cmdAbsentee_, cmdAttBook_, cmdClose_};
        for (QWidget* w : lesson) {
            held_.push_back({w, w->isEnabled()});
            w->setEnabled(false);
        }
        return;
    }
    for (const auto& [w, enabled] : held_) w->setEnabled(enabled);
    held_.clear();
}

void frmAttend::cmdSave_Click() {
    // saving_ guards against re-entry, because processEvents during sending can deliver another
    // click. An empty roll saves nothing.
    if (saving_ || lstAtt_->topLevelItemCount() == 0) return;
    saving_ = true;
    holdLesson(true);
    BusyPointer busy;
    // Processing events lets the disabled controls and busy pointer show before the work starts.
    QApplication::processEvents();
    const attendance::Lesson lesson = chosenLesson();
    const QString subjectItem = selector_->subjectItem();
    try {
        // The settings are reloaded on each save, so gateway details changed meanwhile apply.
        LoadSMSSettings(app_);
        if (chkSMS_->isChecked() && (app_.gSMSUser.isEmpty() || app_.gSMSPassword.isEmpty())) {
            ui::critical(QStringLiteral("Message Cannot be sent as SMS Gateway information is not set.\r\n"
                                        "Please register for SMS and set the details in settings"),
                         QStringLiteral("SMS Cannot be Sent"), this);
            chkSMS_->setChecked(false);
            // Stays disabled until the window is opened again.
            for (auto& entry : held_)
                if (entry.first == chkSMS_) entry.second = false;
        }

        // The attendance, in one transaction, before any message.
        std::vector<attendance::RollTick> ticks;
        std::vector<attendance::Absentee> absentees;
        // Messages go out on the first save with the box ticked, or on a resend. With rounds_ 1, a
        // plain Save sends nothing, while Resend sets resend_ and sends.
        const bool sendNow = chkSMS_->isChecked() && (rounds_ == 0 || resend_);
        for (int n = 0; n < lstAtt_->topLevelItemCount(); ++n) {
            const QTreeWidgetItem* item = lstAtt_->topLevelItem(n);
            const bool present = item->checkState(kColSid) == Qt::Checked;
            ticks.push_back({item->text(kColSid).toLongLong(), item->text(kColAtid).toLongLong(), present});
            if (!present && sendNow)
                absentees.push_back({item->text(kColSid).toLongLong(), item->text(kColRollNo), item->text(kColName),
                                     item->text(kColExtra)});
        }
        const attendance::SavedTicks saved =
            attendance::SaveLessonTicks(app_.db(), lesson, txtTopic_->text(), txtAttId_->text().toLongLong(), ticks);
        txtAttId_->setText(QString::number(saved.lessonId));
        for (int n = 0; n < lstAtt_->topLevelItemCount(); ++n)
            lstAtt_->topLevelItem(n)->setText(kColAtid, QString::number(saved.atids[static_cast<size_t>(n)]));

        const attendance::SendOutcome outcome = attendance::SendAbsenceMessages(
            app_.db(), absentees, saved.lessonId,
            [&](const attendance::Absentee& a) {
                return attendance::AbsenceMessage(a.name, subjectItem, lesson.date, lesson.period, app_.gSMSFooter);
            },
            [this](const QString& number, const QString& text) {
                // Events are processed after each send so the window keeps updating between
                // messages.
                const GatewayReply reply = SendSMSNow(app_, number, text);
                QApplication::processEvents();
                return reply;
            },
            [this](int i, int n) {
                lblSMSStatus_->setText(QStringLiteral("Sending %1 of %2").arg(i).arg(n));
                QApplication::processEvents();
            },
            QDate::currentDate());

        lblSMSStatus_->clear();
        if (!outcome.improper.isEmpty())
            ui::critical(QStringLiteral("SMS not sent to following due to improper Mobile Number\r\n") + outcome.improper,
                         QStringLiteral("Incorrect Mobile Number"), this);
        if (!outcome.failed.isEmpty())
            ui::critical(QStringLiteral("SMS not sent to following due to gateway error\r\n") + outcome.failed,
                         QStringLiteral("SMS Sending Failed"), this);
        // A round counts only when at least one message went out; it is stored first and then
        // counted locally.
        if (outcome.sent > 0) {
            lblSMSStatus_->setText(QStringLiteral("Total %1 SMS Sent").arg(outcome.sent));
            attendance::SetLessonRounds(app_.db(), saved.lessonId, rounds_ + 1);
            ++rounds_;
        }
    } catch (const db::Error& e) {
        // On a database error, rounds_ is left as it was.
        lblSMSStatus_->clear();
        ui::critical(e.message(), ui::kAppTitle, this);
    }
    // Both the success and error paths reach here, so the controls and saving_ are always
    // restored.
    holdLesson(false);
    saving_ = false;
    QApplication::processEvents();
}

void frmAttend::cmdSMS_Click() {
    if (saving_) return;
    // With rounds_ 2, a resend is allowed; after it succeeds rounds_ becomes 3, and the next click
    // shows the limit message.
    if (rounds_ < kMaxRounds) {
        resend_ = true;
        chkSMS_->setChecked(true);
        cmdSave_Click();
        // The caption is refreshed from rounds_ as updated by the save.
        cmdSMS_->setText(QStringLiteral("Resend SMS (%1)").arg(rounds_));
        resend_ = false;
        return;
    }
    ui::critical(QStringLiteral("Sorry already %1 SMS's have been sent\r\nYou reached the limit").arg(rounds_),
                 QStringLiteral("SMS Sending Limited"), this);
}

void frmAttend::cmdAbsentee_Click() {
    std::vector<attendance::AbsenteeRow> absentees;
    for (int n = 0; n < lstAtt_->topLevelItemCount(); ++n) {
        const QTreeWidgetItem* item = lstAtt_->topLevelItem(n);
        // Any row not ticked is listed as absent.
        if (item->checkState(kColSid) != Qt::Checked)
            absentees.push_back({item->text(kColRollNo), item->text(kColName), item->text(kColExtra)});
    }
    try {
        const QString path = attendance::WriteAbsenteeList(attendance::ExportFolder(), selector_->lstCourse()->currentText(),
                                                           selector_->className(), selector_->subjectItem(), absentees);
        ShellOpen(path, 10, QString(), QString(), QStringLiteral("open"));
    } catch (const attendance::ExportError& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
    }
}

void frmAttend::cmdAttBook_Click() {
    try {
        const attendance::BookChoice choice{app_.gAcademicYear, selector_->courseNumber(), selector_->className(),
                                            selector_->subjectItem(), selector_->languageSubject()};
        const BusyPointer busy;
        // nullopt means there is no file, so nothing is opened.
        const std::optional<QString> path =
            attendance::WriteAttendanceBook(app_.db(), attendance::ExportFolder(), choice);
        if (path) ShellOpen(*path, 10, QString(), QString(), QStringLiteral("open"));
    } catch (const attendance::ExportError& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
    } catch (const db::Error& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
    }
}

void frmAttend::cmdClose_Click() {
    if (saving_) return;
    // The main window's menus are refreshed with the current marks mode before closing.
    if (mdiMain* main = mdiMain::instance()) main->RefreshEntryReportMenus(static_cast<int>(app_.gMarksMode));
    close();
}

void frmAttend::closeEvent(QCloseEvent* event) {
    // The window must not go away under its own sending.
    if (saving_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmAttend::reject() {
    // Escape and other rejects are ignored while a save runs.
    if (!saving_) QDialog::reject();
}

QWidget* MakeAttendWindow(AppState& app, QWidget* parent) {
    try {
        const auto term = attendance::TermRange(app.db(), app.gAcademicYear);
        // A year without term dates gets a message and no window, and the caller receives nullptr.
        if (!term) {
            ui::critical(QStringLiteral("The first and last day of the academic year ") + app.gAcademicYear +
                             QStringLiteral(" are not set.\r\nSet the term dates of the year in Settings first."),
                         kAttendTitle, parent);
            return nullptr;
        }
        auto* w = new frmAttend(app, *term, parent);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    } catch (const db::Error& e) {
        ui::critical(e.message(), kAttendTitle, parent);
        return nullptr;
    }
}
