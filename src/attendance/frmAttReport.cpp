/*
 * Builds and runs the attendance report window. It has a choice frame (course and class through
 * ClassSubjectSelector, a month list, a subject, and the report or shortage option with its
 * threshold) and a hidden wait frame. The selector's hooks refill the month list whenever the
 * course or class changes. Show and SMS both copy the controls into a ReportChoice through
 * choice(), disable the choice frame with hold(), run the attendance builders, and then restore
 * the frame before they show an error or open the report.
 */
#include "attendance/frmAttReport.h"

#include "attendance/ClassSubjectSelector.h"
#include "common/AppState.h"
#include "common/BusyPointer.h"
#include "common/DatabaseStep.h"
#include "messaging/frmSMSMessenger.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportLaunchers.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An up-down control: only the arrows show, so no text is drawn in it; its value goes to the
// threshold box beside it.
class UpDownArrows : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // With no text produced, no number is drawn beside the arrows. Reading text back always gives
    // the current value, and every edit is accepted, so typing can never change or reject the
    // value.
    QString textFromValue(int) const override { return QString(); }
    int valueFromText(const QString&) const override { return value(); }
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
};

const QString kAttReportTitle = QStringLiteral("Attendance Report");
// This value lies inside the 50..100 range that the up-down control is given.
constexpr int kDefaultThreshold = 75;

QLabel* attReportLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    return label;
}

}  // namespace

frmAttReport::frmAttReport(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(QStringLiteral("frmAttReport"));
    setWindowTitle(kAttReportTitle);
    // The window works on attendance rows from the moment it opens.
    app_.gMarksMode = 0;
    buildControls();
    // A database error while the lists fill is shown, and the window still opens.
    try {
        selector_->FillCourseList();
        FillMonthList();
    } catch (const db::Error& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
    }
    udControl_->setValue(kDefaultThreshold);
    // The box text is also written directly, so it reads 75 whether or not setValue emitted a
    // change.
    txtPercent_->setText(QString::number(kDefaultThreshold));
    optAtt_[0]->setChecked(true);
    // The explicit call applies the disabled threshold state even if toggled did not fire for the
    // first option.
    optAtt_Click(0);
}

void frmAttReport::buildControls() {
    Frame2_ = new QFrame(this);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Frame2_->setFrameShape(QFrame::StyledPanel);
    attendance::ClassSubjectSelector::Hooks hooks;
    // The month list depends on both the course number and the class text, so both hooks refill
    // it.
    hooks.afterCourse = [this] { FillMonthList(); };
    hooks.beforeClass = [this] { FillMonthList(); };
    selector_ = new attendance::ClassSubjectSelector(app_, Frame2_, attendance::ClassSubjectSelector::Form::Short,
                                                     std::move(hooks));
    QComboBox* lstClass = selector_->lstClass();
    // The class box is editable so a class can be typed. NoInsert keeps typed text out of the
    // list, and with no completer the text is never filled out to an entry. choice() tells typed
    // text from a chosen entry by comparing them.
    lstClass->setEditable(true);
    lstClass->setInsertPolicy(QComboBox::NoInsert);
    lstClass->setCompleter(nullptr);
    lstMonth_ = new QComboBox(Frame2_);
    lstMonth_->setObjectName(QStringLiteral("lstMonth"));
    lstMonth_->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    optAtt_[0] = new QRadioButton(QStringLiteral("Attendance Report"), Frame2_);
    optAtt_[1] = new QRadioButton(QStringLiteral("Attendance Shortage"), Frame2_);
    for (int i = 0; i < 2; ++i) {
        optAtt_[i]->setObjectName(QStringLiteral("optAtt_%1").arg(i));
        // Only the button being switched on runs optAtt_Click, so each change of option applies
        // once and not again for the button turning off.
        connect(optAtt_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optAtt_Click(i);
        });
    }
    txtPercent_ = new QLineEdit(Frame2_);
    txtPercent_->setObjectName(QStringLiteral("txtPercent"));
    txtPercent_->setAlignment(Qt::AlignCenter);
    // Read-only: only the up-down arrows change the threshold, through the valueChanged connection
    // below.
    txtPercent_->setReadOnly(true);
    txtPercent_->setFixedWidth(44);
    udControl_ = new UpDownArrows(Frame2_);
    udControl_->setObjectName(QStringLiteral("udControl"));
    udControl_->setRange(50, 100);
    udControl_->setSingleStep(1);
    udControl_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only its arrows show: the value is written into the threshold box.
    udControl_->setFixedWidth(20);
    connect(udControl_, &QSpinBox::valueChanged, this, [this](int value) { txtPercent_->setText(QString::number(value)); });

    auto* grid = new QGridLayout(Frame2_);
    grid->addWidget(attReportLabel(QStringLiteral("Course"), Frame2_), 0, 0);
    grid->addWidget(selector_->lstCourse(), 0, 1);
    grid->addWidget(attReportLabel(QStringLiteral("Class"), Frame2_), 1, 0);
    grid->addWidget(lstClass, 1, 1);
    grid->addWidget(attReportLabel(QStringLiteral("Month"), Frame2_), 2, 0);
    grid->addWidget(lstMonth_, 2, 1);
    grid->addWidget(attReportLabel(QStringLiteral("Subject"), Frame2_), 3, 0);
    grid->addWidget(selector_->lstSubjects(), 3, 1);
    grid->addWidget(optAtt_[0], 4, 0, 1, 2);
    auto* shortage = new QHBoxLayout;
    shortage->addWidget(optAtt_[1]);
    shortage->addWidget(txtPercent_);
    shortage->addWidget(udControl_);
    shortage->addSpacing(2);
    shortage->addWidget(attReportLabel(QStringLiteral("%"), Frame2_));
    shortage->addStretch();
    grid->addLayout(shortage, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    cmdShow_ = new QPushButton(QStringLiteral("Show"), Frame2_);
    cmdShow_->setObjectName(QStringLiteral("cmdShow"));
    cmdShow_->setDefault(true);
    cmdSMS_ = new QPushButton(QStringLiteral("SMS"), Frame2_);
    cmdSMS_->setObjectName(QStringLiteral("cmdSMS"));
    cmdClose_ = new QPushButton(QStringLiteral("Cancel"), Frame2_);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdShow_);
    buttons->addWidget(cmdSMS_);
    buttons->addWidget(cmdClose_);
    grid->addLayout(buttons, 6, 0, 1, 2);
    connect(cmdShow_, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdSMS_, &QPushButton::clicked, this, [this] { cmdSMS_Click(); });
    // With WA_DeleteOnClose set by MakeAttendanceReportWindow, closing also deletes the window.
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    // Show is the default button and Cancel the cancel button.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        new QShortcut(QKeySequence(key), this, this, [this] { if (Frame2_->isEnabled()) cmdShow_->click(); },
                      Qt::WidgetWithChildrenShortcut);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, [this] { if (Frame2_->isEnabled()) cmdClose_->click(); },
                  Qt::WidgetWithChildrenShortcut);

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    auto* wait = new QLabel(QStringLiteral("Please wait for a while ...."), Frame1_);
    wait->setObjectName(QStringLiteral("Label2"));
    auto* waitLayout = new QHBoxLayout(Frame1_);
    waitLayout->addWidget(wait, 0, Qt::AlignCenter);
    // The wait frame stays hidden until hold(true) shows it.
    Frame1_->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Frame2_);
    outer->addWidget(Frame1_);
}

void frmAttReport::FillClassList() { selector_->FillClassList(); }

void frmAttReport::FillMonthList() {
    const std::vector<attendance::ListItem> months =
        attendance::ReportMonthItems(app_.db(), app_.gAcademicYear, selector_->courseNumber(), selector_->className());
    // Signals are blocked so the clear and refill emit no index changes. Index -1 then leaves no
    // month chosen, so choice() sets no month until the user picks one.
    const QSignalBlocker quiet(lstMonth_);
    lstMonth_->clear();
    for (const attendance::ListItem& month : months) lstMonth_->addItem(month.text, month.data);
    lstMonth_->setCurrentIndex(-1);
}

void frmAttReport::optAtt_Click(int index) {
    const bool shortage = index == 1;
    txtPercent_->setEnabled(shortage);
    // The window colour while it counts, the button face while it does not.
    QPalette palette = txtPercent_->palette();
    const QPalette standard = QApplication::palette();
    const QColor background = standard.color(shortage ? QPalette::Base : QPalette::Button);
    // All three groups are set because the box is disabled when not in shortage mode, and the
    // Disabled group is what shows the button face then.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, background);
    txtPercent_->setPalette(palette);
    udControl_->setEnabled(shortage);
}

attendance::ReportChoice frmAttReport::choice() const {
    attendance::ReportChoice c;
    c.year = app_.gAcademicYear;
    c.course = selector_->courseNumber();
    c.courseText = selector_->lstCourse()->currentText();
    QComboBox* lstClass = selector_->lstClass();
    c.classText = lstClass->currentText();
    // The class counts as chosen only when the text matches the entry at the current index. If the
    // list holds "II" at the current index and the text has been edited to "II A", the class is
    // not chosen.
    c.classChosen = lstClass->currentIndex() >= 0 && lstClass->itemText(lstClass->currentIndex()) == c.classText;
    for (int n = 0; n < lstClass->count(); ++n) c.classList << lstClass->itemText(n);
    if (lstMonth_->currentIndex() >= 0) {
        // The month is the item number stored as the entry's data, not its text.
        c.month = lstMonth_->currentData().toInt();
        c.monthText = lstMonth_->currentText();
    }
    QComboBox* lstSubjects = selector_->lstSubjects();
    // Index 0 stands for all subjects (cmdShow_Click reads it the same way), so subject fields are
    // filled only above it.
    if (lstSubjects->currentIndex() > 0) {
        c.subjectItem = lstSubjects->currentText();
        c.language = lstSubjects->currentData().toInt() == attendance::kLanguageSubject;
    }
    // The threshold is set only for the shortage option; the box text is read through Val and
    // CInt.
    if (optAtt_[1]->isChecked()) c.threshold = vb::CInt(vb::Val(txtPercent_->text()));
    c.collegeName = app_.gCollegeName;
    c.collegePlace = app_.gCollegePlace;
    c.collegeAddress = app_.gCollegeAddress;
    return c;
}

void frmAttReport::hold(bool waiting) {
    Frame1_->setVisible(waiting);
    Frame2_->setEnabled(!waiting);
    // Processing events here lets the wait frame paint before the blocking work starts.
    QApplication::processEvents();
}

void frmAttReport::cmdShow_Click() {
    const DatabaseStep step(app_);
    hold(true);
    const attendance::ReportChoice c = choice();
    const bool allSubjects = selector_->lstSubjects()->currentIndex() == 0;
    QString report;
    try {
        const BusyPointer busy;
        if (allSubjects) {
            // Only Built names a report; any other outcome leaves report empty, and the method
            // returns silently further down.
            if (attendance::BuildClassAttendance(app_.db(), c, false) == attendance::BuildOutcome::Built)
                report = QStringLiteral("at.rpt");
        } else {
            switch (attendance::BuildSubjectAttendance(app_.db(), c)) {
            case attendance::BuildOutcome::Built:
                report = QStringLiteral("at0.rpt");
                break;
            case attendance::BuildOutcome::NoData:
                hold(false);
                ui::inform(QStringLiteral("No data found"), kAttReportTitle, this);
                return;
            // Skipped leaves report empty, so nothing is shown and no message appears.
            case attendance::BuildOutcome::Skipped:
                break;
            }
        }
    } catch (const db::Error& e) {
        // The frame is restored before the message so the window is usable again after it closes.
        hold(false);
        ui::critical(e.message(), ui::kAppTitle, this);
        return;
    }
    hold(false);
    if (report.isEmpty()) return;
    if (allSubjects) {
        ShowReport(app_, report, QString());
        return;
    }
    // The one-subject report opens after a short pause, the window answering meanwhile.
    QPointer<frmAttReport> self(this);
    QTimer::singleShot(showDelayMs, this, [self, report] {
        if (self) ShowReport(self->app_, report, QString());
    });
}

void frmAttReport::cmdSMS_Click() {
    // The texts queued and handed to the modem sender, which reads them.
    const DatabaseStep step(app_);
    hold(true);
    std::optional<int> queued;
    try {
        const BusyPointer busy;
        attendance::ReportChoice c = choice();
        // The threshold goes in as the raw box text, separately from the choice's threshold field.
        queued = attendance::QueueAttendanceTexts(app_.db(), c, txtPercent_->text(), QDateTime::currentDateTime());
    } catch (const db::Error& e) {
        hold(false);
        ui::critical(e.message(), ui::kAppTitle, this);
        return;
    }
    hold(false);
    // Only a returned count, not nullopt, hands over to the modem sender.
    if (queued) HandOverToModemSender(app_);
}

QWidget* MakeAttendanceReportWindow(AppState& app, QWidget* parent) {
    auto* w = new frmAttReport(app, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}
