/*
 * Runs the marks report window, whose caption picks the report mode: the selection frame is read
 * into a MarksChoice, the mode's build fills the work tables, and after a delay the template named
 * by caption, choice and build state opens in the embedded pane. SMS builds the same tables,
 * composes and queues the texts, hands them to the modem sender and closes the window. Four flags
 * keep the steps apart: busy_ from Show until the report opens or the selection returns, showing_
 * once a report is shown, smsRunning_ while texts are queued, and smsQueued_ afterwards. Show and
 * SMS do nothing while any of them is set.
 */
#include "exams/frmMarksRep.h"

#include "common/AppState.h"
#include "common/DatabaseStep.h"
#include "common/PictureFiles.h"
#include "exams/MarksLists.h"
#include "exams/MarksReportModes.h"
#include "exams/MarksSms.h"
#include "exams/MarksSelection.h"
#include "exams/ResultSheet.h"
#include "messaging/frmSMSMessenger.h"
#include "platform/db/Database.h"
#include "platform/kannada/KannadaTyping.h"
#include "platform/report/ReportError.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportPane.h"
#include "reports/ReportViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace exams;

namespace {

const QString kMarksWindowTitle = QStringLiteral("Marks Report");

QLabel* marksLabel(const QString& text, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QComboBox* marksList(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // Twenty-four characters of width are reserved, so the lists keep their width whether empty or
    // filled.
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

void clearMarksChoice(QComboBox* list) {
    list->setCurrentIndex(-1);
    // For an editable list the edit text is cleared as well, so no class text stays shown without
    // a choice.
    if (list->isEditable()) list->setEditText(QString());
}

}  // namespace

frmMarksRep::frmMarksRep(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), opening_(app, paths::programFolder(), kannada::fontName()) {
    setObjectName(QStringLiteral("frmMarksRep"));
    setWindowTitle(kMarksWindowTitle);

    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    optType_[0] = new QRadioButton(QStringLiteral("Based on Exam"), Frame1_);
    optType_[1] = new QRadioButton(QStringLiteral("Based on Subject"), Frame1_);
    for (int i = 0; i < 2; ++i) {
        optType_[i]->setObjectName(QStringLiteral("optType_%1").arg(i));
        // Each option passes its index: 0 is the examination-based report, 1 the subject-based
        // one.
        connect(optType_[i], &QRadioButton::clicked, this, [this, i] { optType_Click(i); });
    }
    lstCourse_ = marksList("lstCourse", Frame1_);
    lstClass_ = marksList("lstClass", Frame1_);
    lstClass_->setEditable(true);  // a class may also be typed
    // A typed class is used as it stands, read back through currentText, and is never added to the
    // list.
    lstClass_->setInsertPolicy(QComboBox::NoInsert);
    lstScheme_ = marksList("lstScheme", Frame1_);
    lstItem_ = marksList("lstItem", Frame1_);
    const QStringList& items = ExamItemNames();
    // The item data is the examination's number, counted from 1 in the order of ExamItemNames;
    // choice() passes it on as item.
    for (int i = 0; i < items.size(); ++i) lstItem_->addItem(items.at(i), i + 1);
    lstSubjects_ = marksList("lstSubjects", Frame1_);
    lblSubject_ = marksLabel(QStringLiteral("Exam"), "lblSubject", Frame1_);
    chkEnglish_ = new QCheckBox(QStringLiteral("Show Report in English"), Frame1_);
    chkEnglish_->setObjectName(QStringLiteral("chkEnglish"));
    chkPractEntry_ = new QCheckBox(QStringLiteral("Show Practical marks Separately"), Frame1_);
    chkPractEntry_->setObjectName(QStringLiteral("chkPractEntry"));
    connect(lstCourse_, &QComboBox::activated, this, [this] { lstCourse_Click(); });
    connect(lstClass_, &QComboBox::activated, this, [this] { lstClass_Click(); });

    auto* grid = new QGridLayout(Frame1_);
    grid->addWidget(marksLabel(QStringLiteral("Show Report"), "Label1_0", Frame1_), 0, 0);
    auto* options = new QHBoxLayout;
    options->addWidget(optType_[0]);
    options->addWidget(optType_[1]);
    options->addStretch();
    grid->addLayout(options, 0, 1);
    grid->addWidget(marksLabel(QStringLiteral("Course"), "Label1_2", Frame1_), 1, 0);
    grid->addWidget(lstCourse_, 1, 1);
    grid->addWidget(marksLabel(QStringLiteral("Class"), "Label1_1", Frame1_), 2, 0);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(lstClass_, 1);
    classRow->addWidget(lstScheme_, 1);
    grid->addLayout(classRow, 2, 1);
    grid->addWidget(lblSubject_, 3, 0);
    // The examination and the subject list lie in one place; one of them is visible.
    auto* choiceStack = new QStackedLayout;
    choiceStack->addWidget(lstItem_);
    choiceStack->addWidget(lstSubjects_);
    grid->addLayout(choiceStack, 3, 1);
    grid->addWidget(chkPractEntry_, 4, 1);
    grid->addWidget(chkEnglish_, 5, 1);
    grid->setColumnStretch(1, 1);

    cmdShow_ = new QPushButton(QStringLiteral("Show"), this);
    cmdShow_->setObjectName(QStringLiteral("cmdShow"));
    cmdShow_->setDefault(true);
    cmdSMS_ = new QPushButton(QStringLiteral("SMS"), this);
    cmdSMS_->setObjectName(QStringLiteral("cmdSMS"));
    cmdSMS_->setEnabled(false);
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdShow_, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdSMS_, &QPushButton::clicked, this, [this] { cmdSMS_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    // Show is the default button and Close the cancel button.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        new QShortcut(QKeySequence(key), this, this, [this] { cmdShow_->click(); }, Qt::WidgetWithChildrenShortcut);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, [this] { cmdClose_->click(); }, Qt::WidgetWithChildrenShortcut);
    Label2_ = marksLabel(QStringLiteral("Wait for a while... Preparing report.."), "Label2", this);
    Label2_->hide();
    prgBar_ = new QProgressBar(this);
    prgBar_->setObjectName(QStringLiteral("prgBar"));
    prgBar_->hide();

    // The pane stays hidden until a report has been opened; the selection and the report share the
    // window.
    pane_ = new ReportPane(app_, opening_, this, true);
    pane_->hide();
    QWidget* page = pane_->viewer()->viewport();
    // A right click on the report page opens the Print menu at the click position, mapped to
    // screen coordinates.
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuPrint_ = new QMenu(QStringLiteral("Print"), this);
    mnuPrint_->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint_->addAction(QStringLiteral("Printer Settings"), pane_, &ReportPane::printerSettings)
        ->setObjectName(QStringLiteral("mnuSetting"));
    mnuPrint_->addAction(QStringLiteral("Export"), pane_, &ReportPane::exportReport)->setObjectName(QStringLiteral("mnuExport"));
    mnuPrint_->addAction(QStringLiteral("Exit"), this, &QWidget::close)->setObjectName(QStringLiteral("mnuExit"));
    connect(page, &QWidget::customContextMenuRequested, this,
            [this, page](const QPoint& at) { mnuPrint_->popup(page->mapToGlobal(at)); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label2_);
    buttons->addWidget(prgBar_, 1);
    buttons->addStretch();
    buttons->addWidget(cmdSMS_);
    buttons->addWidget(cmdShow_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1_);
    layout->addWidget(pane_, 1);
    layout->addStretch();
    layout->addLayout(buttons);

    QWidget* order[] = {optType_[0], optType_[1], lstCourse_, lstClass_, lstScheme_, lstSubjects_, lstItem_,
                        chkPractEntry_, cmdSMS_, cmdShow_, cmdClose_, chkEnglish_};
    // Links each widget to the next one, so Tab follows the order of the array.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The lists and work tables are set up before the first show; applying the mode waits for
    // showEvent.
    load();
}

frmMarksRep::~frmMarksRep() {
    // Closed during the pause before the report: the hourglass goes with the window.
    if (busy_) QApplication::restoreOverrideCursor();
}

void frmMarksRep::load() {
    // The marks state kept in AppState is reset each time the window is made.
    app_.gMarksMode = 1;
    app_.gRs2 = db::RecordSet();
    try {
        lstCourse_->clear();
        for (const auto& [name, number] : MarksCourses(app_.db())) lstCourse_->addItem(name, number);
        lstClass_->clear();
        // Until a course is chosen, the class list holds every class of the academic year.
        lstClass_->addItems(YearClasses(app_.db(), app_.gAcademicYear));
        clearMarksChoice(lstCourse_);
        clearMarksChoice(lstClass_);
        clearMarksChoice(lstItem_);
        clearMarksChoice(lstSubjects_);
        // The three work tables are emptied together, so no rows of an earlier report remain when
        // the first one is built. A failure in any step above skips the rest of the set-up and
        // only shows the message.
        db::Transaction tx(app_.db());
        for (const char* table : {"tmprp1", "tmprp2", "tmprp3"})
            app_.db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        tx.commit();
    } catch (const db::Error& e) {
        reportFailure(e.message());
    }
}

void frmMarksRep::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The mode is applied only once, at the first show, so a caption set after construction
    // decides it; later caption changes arrive through changeEvent.
    if (shownOnce_) return;
    shownOnce_ = true;
    applyMode();
}

void frmMarksRep::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A Reports command turned the open window into another mode: its control states follow the
    // caption, so the mode is applied once the command is done with them.
    if (event->type() == QEvent::WindowTitleChange && shownOnce_)
        QTimer::singleShot(0, this, [this] { applyMode(); });
}

void frmMarksRep::applyMode() {
    const QString caption = windowTitle();
    // The Marks Report caption resets the window to its starting state: both options usable and
    // the examination option chosen.
    if (caption == kMarksReportCaption) {
        optType_[0]->setEnabled(true);
        optType_[1]->setEnabled(true);
        lstSubjects_->setEnabled(true);
        optType_[0]->setChecked(true);
        optType_Click(0);
        return;
    }
    // Other captions keep the chosen option and apply it again, then switch off what it turned on.
    // optType_Click enables the practical option and SMS for the examination report, so the
    // disabling has to come after it.
    if (optType_[0]->isChecked()) optType_Click(0);
    else if (optType_[1]->isChecked()) optType_Click(1);
    // What the command set after selecting the option stays.
    chkPractEntry_->setEnabled(false);
    // Progress Report and Appearance Statistics have no SMS; the Result Sheet keeps its button.
    if (caption == kProgressReportCaption || caption == kAppearanceStatsCaption) cmdSMS_->setEnabled(false);
}

void frmMarksRep::optType_Click(int index) {
    if (index == 0) {
        lstSubjects_->hide();
        lblSubject_->setText(QStringLiteral("Exam"));
        lstItem_->show();
        // The first examination is chosen whenever the examination option is taken.
        if (lstItem_->count() > 0) lstItem_->setCurrentIndex(0);
        chkPractEntry_->setEnabled(true);
        cmdSMS_->setEnabled(true);
        lstScheme_->setEnabled(true);
        // The all-classes entry depends on the option, so it is added or removed on each change.
        syncAllClasses();
    } else {
        lblSubject_->setText(QStringLiteral("Subject"));
        lstSubjects_->show();
        lstItem_->hide();
        // The box is unchecked as well as disabled, so a subject report never carries the
        // practical option into choice().
        chkPractEntry_->setChecked(false);
        chkPractEntry_->setEnabled(false);
        cmdSMS_->setEnabled(false);
        lstScheme_->setEnabled(false);
        // Refills combinations, classes and subjects for the chosen course; this returns at once
        // when no course is chosen.
        lstCourse_Click();
    }
}

void frmMarksRep::syncAllClasses() {
    const int all = lstClass_->findText(kAllClasses, Qt::MatchExactly);
    // The entry is wanted only on the Marks Report caption, with the examination option and at
    // least one real class. Example: classes A and B without the entry give all = -1 and a count
    // of 2 > 0, so the entry is appended; a list holding only the entry gives a count of 1, not
    // above 1, so the entry is removed.
    const bool wanted = windowTitle() == kMarksReportCaption && optType_[0]->isChecked() &&
                        lstClass_->count() > (all >= 0 ? 1 : 0);
    if (wanted && all < 0) lstClass_->addItem(kAllClasses);
    if (!wanted && all >= 0) lstClass_->removeItem(all);
}

void frmMarksRep::lstCourse_Click() {
    if (lstCourse_->currentIndex() < 0) return;
    const int course = lstCourse_->currentData().toInt();
    try {
        const QStringList combinations = CourseCombinations(app_.db(), course);
        lstScheme_->clear();
        // With more than one combination, a "-" entry comes first and is chosen: three
        // combinations give four entries with "-" current. With a single combination, that one is
        // chosen and the list stays disabled, since there is nothing to choose.
        if (combinations.size() > 1) lstScheme_->addItem(QStringLiteral("-"));
        lstScheme_->addItems(combinations);
        lstScheme_->setCurrentIndex(lstScheme_->count() > 0 ? 0 : -1);
        lstScheme_->setEnabled(lstScheme_->count() >= 2);
        lstClass_->clear();
        // The class list is narrowed to the course's classes of the academic year.
        lstClass_->addItems(CourseClasses(app_.db(), course, app_.gAcademicYear));
        clearMarksChoice(lstClass_);
        syncAllClasses();
    } catch (const db::Error& e) {
        reportFailure(e.message());
        // After a failure no class is chosen and the subject list is left as it was.
        return;
    }
    if (lstClass_->count() > 0) {
        // The first class is chosen and its subjects loaded, so choosing a course leaves a usable
        // class whenever the course has one.
        lstClass_->setCurrentIndex(0);
        lstClass_Click();
    }
}

void frmMarksRep::lstClass_Click() {
    if (lstCourse_->currentIndex() < 0) return;
    // A typed class is passed as typed; the subjects follow whatever text the class box shows.
    FillSubjectList(lstCourse_->currentData().toInt(), lstClass_->currentText());
}

void frmMarksRep::FillSubjectList(int course, const QString& cls) {
    lstSubjects_->clear();
    // The all-subjects entry always comes first, with kind 0; choice() skips it when listing the
    // subjects.
    lstSubjects_->addItem(kAllSubjects, 0);
    try {
        for (const SubjectEntry& s : ClassSubjects(app_.db(), app_.gAcademicYear, course, cls))
            lstSubjects_->addItem(s.text, s.kind);
    } catch (const db::Error& e) {
        reportFailure(e.message());
    }
    // The list opens without a choice even after a failure, and then holds only the all-subjects
    // entry.
    clearMarksChoice(lstSubjects_);
}

bool frmMarksRep::CombHasPractical(const QString& comb) { return exams::CombHasPractical(app_.db(), comb); }

MarksChoice frmMarksRep::choice() const {
    MarksChoice c;
    // Course 0 stands for no course chosen.
    c.course = lstCourse_->currentIndex() >= 0 ? lstCourse_->currentData().toInt() : 0;
    c.courseName = lstCourse_->currentText();
    c.classCode = lstClass_->currentText();
    for (int i = 0; i < lstClass_->count(); ++i)
        if (lstClass_->itemText(i) != kAllClasses) c.classes << lstClass_->itemText(i);
    c.combination = lstScheme_->currentText();
    c.combinationPosition = lstScheme_->currentIndex();
    c.bySubject = optType_[1]->isChecked();
    // item and itemText keep their MarksChoice defaults when no examination is chosen.
    if (lstItem_->currentIndex() >= 0) {
        c.item = lstItem_->currentData().toInt();
        c.itemText = lstItem_->currentText();
    }
    c.subjectChosen = lstSubjects_->currentIndex() >= 0;
    if (c.subjectChosen) c.subject = {lstSubjects_->currentText(), lstSubjects_->currentData().toInt()};
    // The loop starts at 1, so the all-subjects entry at index 0 is left out.
    for (int i = 1; i < lstSubjects_->count(); ++i)
        c.subjects.append({lstSubjects_->itemText(i), lstSubjects_->itemData(i).toInt()});
    c.english = chkEnglish_->isChecked();
    c.practicalsApart = chkPractEntry_->isChecked();
    return c;
}

void frmMarksRep::progress(int done, int total) {
    // The maximum is kept at least 1: a total of 0 would give the range 0..0, which QProgressBar
    // shows as a busy indicator.
    prgBar_->setRange(0, std::max(total, 1));
    prgBar_->setValue(done);
    // Show, SMS and Close stay clickable beside the hidden selection: clicks wait for the build.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmMarksRep::cmdShow_Click() {
    // Ignored while a build, an open report or an SMS run is under way, or once texts have been
    // queued; clicks that waited during processEvents land here.
    if (busy_ || showing_ || smsRunning_ || smsQueued_) return;
    const DatabaseStep step(app_);
    // The practical flag starts false for each build.
    state_.practicalApart = false;
    if (lstCourse_->currentText().isEmpty()) {
        ui::critical(QStringLiteral("Select Course"), ui::kAppTitle, this);
        lstCourse_->setFocus();
        return;
    }
    const QString caption = windowTitle();
    // The caption supplies the mode, with its build, its failure title and its handling of an
    // empty result.
    const MarksMode& mode = MarksModeFor(caption);
    busy_ = true;
    // busy_ and the override cursor are set together; backToSelection, openReport or the
    // destructor undo them.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    prgBar_->setValue(0);
    prgBar_->show();
    Label2_->show();
    Frame1_->hide();
    // Hides the selection and shows the wait label before the build runs, without taking clicks.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    const bool marksStatement = caption != kResultSheetCaption && caption != kProgressReportCaption &&
                                caption != kAppearanceStatsCaption;
    // Marks statements need an examination, so the first one is chosen when none is, except for
    // the subject-based list.
    if (marksStatement && !optType_[1]->isChecked() && lstItem_->currentIndex() < 0 && lstItem_->count() > 0)
        lstItem_->setCurrentIndex(0);
    bool built = false;
    try {
        // choice() is read here, after the examination default above; the callback moves the bar
        // as the build reports its progress.
        built = mode.build(app_, choice(), state_, [this](int done, int total) { progress(done, total); });
    } catch (const MarksBuildError& e) {
        reportFailure(e.message());
        backToSelection();
        return;
    } catch (const std::exception& e) {
        // Other failures go under the mode's failure title when it has one, such as "Result Sheet"
        // for the result sheet.
        if (mode.failureTitle.isEmpty()) reportFailure(DescribeReportFailure(e));
        else ui::warn(DescribeReportFailure(e), mode.failureTitle, this);
        backToSelection();
        return;
    }
    // An empty build returns to the selection unless the mode opens its report anyway. Only some
    // modes add the "No any record to show" message; the others have already said why.
    if (!built && mode.onNothingBuilt != OnNothingBuilt::OpenAnyway) {
        if (mode.onNothingBuilt == OnNothingBuilt::NoRecordsMessage)
            ui::inform(QStringLiteral("No any record to show"), QStringLiteral("No Data"), this);
        backToSelection();
        return;
    }
    // The report opens after showDelayMs through the event loop; busy_ stays set meanwhile, so
    // clicks during the pause are ignored.
    QTimer::singleShot(showDelayMs, this, [this] { openReport(); });
}

void frmMarksRep::cmdSMS_Click() {
    if (busy_ || showing_ || smsRunning_ || smsQueued_) return;
    // The texts built, queued and handed to the modem sender, which reads them.
    const DatabaseStep step(app_);
    const QString caption = windowTitle();
    // Appearance Statistics has no texts, so the button is switched off without a message.
    if (caption == kAppearanceStatsCaption) {
        cmdSMS_->setEnabled(false);
        return;
    }
    // Without a class, typed or chosen, nothing is sent.
    if (lstClass_->currentText().isEmpty()) return;
    // The subject-wise list has no texts (the button is disabled there).
    const bool result = caption == kResultSheetCaption;
    if (!result && optType_[1]->isChecked()) return;

    // smsRunning_ holds closeEvent off until the texts are queued or the run fails.
    smsRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    prgBar_->setValue(0);
    prgBar_->show();
    Label2_->show();
    Frame1_->hide();
    // The window repaints and its timers run; clicks wait for the end (a write is open meanwhile).
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The marks texts carry each subject's theory and practical marks added together.
    chkPractEntry_->setChecked(false);
    // Undoes the cursor and the running flag on every way out of the run.
    auto stopSms = [this] {
        QApplication::restoreOverrideCursor();
        smsRunning_ = false;
    };
    const SmsTextKind kind = result ? SmsTextKind::Result : SmsTextKind::Marks;
    const MarksProgress progressTo = [this](int done, int total) { progress(done, total); };
    try {
        // As with Show, marks texts need an examination, so the first one is chosen when none is.
        if (!result && lstItem_->currentIndex() < 0 && lstItem_->count() > 0) lstItem_->setCurrentIndex(0);
        const MarksChoice c = choice();
        // Result texts come from the result sheet built in its SMS mode, with each mark written as
        // mark "/" maximum; marks texts come from the exam marks list built with its text flag
        // set.
        const bool built = result ? BuildResultSheet(app_, c, ResultSheetMode::Sms, state_, progressTo)
                                  : BuildExamMarksList(app_, c, true, state_, progressTo);
        if (!built) {
            // The result sheet has said why. The selection stays hidden: the window is closed next.
            if (!result) ui::inform(QStringLiteral("No any record to show"), QStringLiteral("No Data"), this);
            stopSms();
            return;
        }
        // The texts are composed from the rows just built, named by the examination text, and
        // queued with the current time.
        const QVector<QueuedText> texts = ComposeClassTexts(app_, kind, c.itemText, progressTo);
        QueueClassTexts(app_, kind, texts, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        stopSms();
        reportFailure(DescribeReportFailure(e));
        prgBar_->hide();
        Label2_->hide();
        Frame1_->show();
        return;
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    stopSms();
    // smsQueued_ keeps Show and SMS off for the rest of the window's life. close() follows at once
    // and passes closeEvent, because smsRunning_ is already false.
    smsQueued_ = true;
    HandOverToModemSender(app_);
    close();
}

void frmMarksRep::closeEvent(QCloseEvent* event) {
    // Never closed under its own texts: Close waits for the queuing to end.
    if (smsRunning_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmMarksRep::backToSelection() {
    prgBar_->hide();
    Label2_->hide();
    Frame1_->show();
    // Balances the override cursor set by Show, so it must run only once per build.
    QApplication::restoreOverrideCursor();
    busy_ = false;
}

void frmMarksRep::openReport() {
    const DatabaseStep step(app_);
    prgBar_->hide();
    Label2_->hide();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The template file depends on the caption, the choice and what the build left in state_; it
    // is also kept in gReportName.
    const QString file = MarksReportFile(windowTitle(), choice(), state_);
    app_.gReportName = file;
    // The steps run in order: template, its printer defaults, log-on, page-header binding, the
    // section handler, the college code parameter and then the view; any failure returns to the
    // selection.
    try {
        opening_.openTemplate(file);
        opening_.applyPrinterDefaults(file);
        opening_.logOn();
        opening_.bindPageHeader(false);
        // The photo of a record comes from its "SL4" field here, not from the student's id.
        opening_.report()->setFormatHandler([this](report::SectionFormat& s) {
            // PH sections go to the shared page-header handler, and D sections to onDetails for
            // the photo.
            if (s.name() == u"PH") opening_.onPageHeader(s);
            if (s.name() == u"D") onDetails(s);
        });
        opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
        pane_->viewOrThrow();
    } catch (const std::exception& e) {
        reportFailure(DescribeReportFailure(e));
        backToSelection();
        return;
    }
    // From here on, Show and SMS are ignored because the report is on screen.
    showing_ = true;
    busy_ = false;
    // Inside an MDI area the sub-window is maximised; otherwise the window itself is.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMaximized();
    else showMaximized();
    pane_->show();
    QApplication::restoreOverrideCursor();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmMarksRep::onDetails(report::SectionFormat& s) {
    report::ReportObject* photo = s.find(QStringLiteral("StdPhoto"));
    // A section without a picture object named StdPhoto is left untouched.
    if (!photo || photo->kind() != report::kPicture) return;
    // The field holds "<admission year>\<sid>"; nothing else names a photo.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})\\\\(\\d+)$"));
    QString found;
    for (int i = 0; i < s.objectCount(); ++i) {
        report::ReportObject& o = s.object(i);
        if (o.kind() != report::kField || o.fieldName() != u"SL4") continue;
        const QRegularExpressionMatch m = form.match(o.value().toString());
        // found is cleared at every SL4 field, so only the last such field in the section decides
        // the picture.
        found.clear();
        if (!m.hasMatch()) continue;
        const QString folder = pictures::StudentPictureFolder(app_.gPhotoFolder, app_.gDataFolder, m.captured(1).toInt());
        // Example: "2021\457" looks for "457.jpg" in the picture folder of admission year 2021; a
        // value in any other form clears the picture.
        found = pictures::FindPicture(folder, m.captured(2) + QStringLiteral(".jpg"));
    }
    if (found.isEmpty()) photo->clearPicture();
    else photo->setPicture(found);
}

// Every failure in this window is shown under the "Marks Report" title.
void frmMarksRep::reportFailure(const QString& text) { ui::warn(text, kMarksWindowTitle, this); }

QWidget* MakeMarksReportWindow(AppState& app, QWidget* parent) {
    auto* w = new frmMarksRep(app, parent);
    // Deleted on close, which also runs the destructor's cursor restore.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}
