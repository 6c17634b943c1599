/*
 * Runs the main window: a menu bar built from MainMenuDesign, an MDI work area with a composed
 * background picture, and a three-panel status bar. The constructor builds these and wires every
 * menu command through command(). It then loads the logo and message, applies the user's rights,
 * fills the year lists and runs the data tests that enable menu items. Commands run through run(),
 * which shows database and standard errors in a box. windowFor makes each child window once and
 * caches it; it is then shown modeless in the work area or modal in a loop of its own. Closing
 * waits for modal windows, nested loops and database steps before the database closes.
 */
#include "shell/mdiMain.h"

#include "platform/db/Database.h"
#include "platform/runtime/AppPaths.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/OpenGLDrawing.h"
#include "platform/ui/Prompts.h"
#include "common/AppState.h"
#include "common/DatabaseStep.h"
#include "common/FileHelpers.h"
#include "shell/MainMenu.h"
#include "shell/MainWindowServices.h"
#include "common/ShellOpen.h"
#include "shell/StartUp.h"
#include "shell/YearMenus.h"
#include "shell/frmAbout.h"
#include "shell/frmLogin.h"
#include "shell/frmPWD.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// The one main window, held as a guarded pointer so that instance() returns null once it is
// destroyed.
QPointer<mdiMain> theMainWindow;

// The action run after the database closes on a normal close. It quits the application by default,
// and setQuitHandler can replace it.
std::function<void()>& quitHandler() {
    static std::function<void()> quit = [] { QApplication::quit(); };
    return quit;
}

MainWindowServices& services() { return mainWindowServices(); }

// The year lists and the register kind their items open (-1: no register to open).
const QStringList kYearLists = {QStringLiteral("mnuAdmRegister"), QStringLiteral("mnuXAReg"),
                                QStringLiteral("mnuRepAdm"), QStringLiteral("mnuXAdmRep")};

// Waits until a window that is not a dialog is hidden or destroyed.
class HideWatcher : public QObject {
public:
    // Ends the given loop at the first Hide event of the watched window, and never consumes the
    // event.
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

// A control of a window by name. A name the window lacks is worth a warning: the window and
// the command that sets it disagree.
template <class T>
T* control(QWidget* window, const char* name) {
    // Searches all descendants by object name and returns the first match.
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    if (!c) qWarning("%s has no control %s", qPrintable(window->objectName()), name);
    return c;
}

void setControlEnabled(QWidget* window, const char* name, bool on) {
    if (auto* c = control<QWidget>(window, name)) c->setEnabled(on);
}

void setControlVisible(QWidget* window, const char* name, bool on) {
    if (auto* c = control<QWidget>(window, name)) c->setVisible(on);
}

}  // namespace

mdiMain* mdiMain::instance() { return theMainWindow.data(); }

// The window deletes itself on close. The returned text is the save failure PickMessageOfDay
// reported during the load, and is empty when there was none.
QString ShowMainWindow(AppState& app, const QString& title) {
    auto* window = new mdiMain(app);
    window->setWindowTitle(title);
    window->showMaximized();
    return window->loadFailure();
}

void mdiMain::setQuitHandler(std::function<void()> quit) {
    // An empty function brings back the default quit.
    quitHandler() = quit ? std::move(quit) : [] { QApplication::quit(); };
}

mdiMain::mdiMain(AppState& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setObjectName(QStringLiteral("mdiMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before anything else, so instance() already finds this window while the load below runs.
    theMainWindow = this;

    // A window in the work area may draw through OpenGL (the portal window's web page). Qt then
    // composes the whole main window through OpenGL and, had its native window been made without,
    // makes it anew, which on a desktop takes it out of its maximised state and place. Where
    // widgets draw with OpenGL, a hidden OpenGL widget has the native window made for that from
    // the start.
    if (ui::widgetsDrawWithOpenGL()) {
        auto* composition = new QOpenGLWidget(this);
        composition->hide();
    }

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdiArea"));
    area_->setBackground(palette().brush(QPalette::Dark));
    // Resizes of the viewport reach eventFilter, which composes the background again.
    area_->viewport()->installEventFilter(this);
    setCentralWidget(area_);
    buildStatusBar();
    // The menus must exist before wireCommands, which looks up each action by name and asserts
    // that it is there.
    buildMenus();
    wireCommands();
    resize(1024, 720);

    // The load, in its order.
    app_.gMessengerOpen = false;
    LoadLogo();
    ShowSignedInUser();
    // Panel 3 holds the date at load time; nothing in this window updates it later.
    panels_[2]->setText(QStringLiteral("Date: ") + vb::FormatDate(QDate::currentDate(), u"dd-MMM-yyyy"));
    SetUserRights(app_.gUserRights);
    // BuildYearMenus and fillRegisterLists read admission years from the database, so a db::Error
    // from them leaves the constructor.
    BuildYearMenus();
    fillRegisterLists();
    RefreshRegisterMenus();
    RefreshKeyListMenus();
    RefreshEntryReportMenus(0);
    RefreshEntryReportMenus(1);
    RefreshStudentMenus();
}

// Windows made without a parent own themselves (they close with Qt::WA_DeleteOnClose) and may
// outlive the main window, as the restore window does.
mdiMain::~mdiMain() = default;

// Panels are numbered 1 to 3 from the left; any other index gives null.
QLabel* mdiMain::panel(int index) const { return index >= 1 && index <= 3 ? panels_[index - 1] : nullptr; }

void mdiMain::buildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("stBar"));
    const QString texts[] = {QStringLiteral("User:"), QStringLiteral("Tips"), QStringLiteral("Date")};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(texts[i], this);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // Only the middle Tips panel stretches, while User and Date keep their natural width.
        statusBar()->addWidget(panels_[i], i == 1 ? 1 : 0);
    }
}

void mdiMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // Each heading with a submenu becomes the parent of the items that follow one level deeper, so
    // the design must list each parent before its children.
    QHash<int, QMenu*> open;  // the submenu in force at each level
    for (const MenuItemDesign& d : MainMenuDesign()) {
        QMenu* parentMenu = d.level > 1 ? open.value(d.level - 1) : nullptr;
        // A year list takes its submenu's place and starts with one item, the design's caption
        // with tag 0. It is not entered in items_, so command() cannot reach it.
        if (kYearLists.contains(d.name)) {
            auto* list = new YearMenuList(parentMenu, d.name, this);
            list->fill({{d.caption, QStringLiteral("0")}});
            yearLists_.insert(d.name, list);
            continue;
        }
        QAction* action = nullptr;
        if (HasSubmenu(d.name)) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(d.caption) : bar->addMenu(d.caption);
            menu->setObjectName(d.name);
            menus_.insert(d.name, menu);
            open.insert(d.level, menu);
            // The submenu's own action is the item stored under its name, so hiding or disabling
            // it affects the whole submenu.
            action = menu->menuAction();
        } else if (d.caption == QLatin1String("-")) {
            // A caption of a single dash gives a separator instead of an item.
            action = parentMenu->addSeparator();
        } else {
            action = parentMenu->addAction(d.caption);
        }
        action->setObjectName(d.name);
        if (d.hidden) action->setVisible(false);
        if (d.disabled) action->setEnabled(false);
        items_.insert(d.name, action);
    }

    // Exit ends the program at once and would lose the record being typed: while a text box
    // has the focus, Ctrl+X stays Cut. An editable box claims the key before any shortcut;
    // the filter keeps it from the others too.
    QAction* exit = items_.value(QStringLiteral("mnuExit"));
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    // The filter on the action sees its Shortcut event before the action triggers, and eventFilter
    // drops that event while textBoxHasFocus is true.
    exit->installEventFilter(this);
}

bool mdiMain::textBoxHasFocus() const {
    QWidget* f = QApplication::focusWidget();
    if (!f) return false;
    if (qobject_cast<QLineEdit*>(f) || qobject_cast<QTextEdit*>(f) || qobject_cast<QPlainTextEdit*>(f) ||
        qobject_cast<QAbstractSpinBox*>(f))
        return true;
    auto* combo = qobject_cast<QComboBox*>(f);
    // A combo box counts only when it is editable, since only then does it take typed text.
    return combo && combo->isEditable();
}

// ---- rights and data ------------------------------------------------------------------------

void mdiMain::applyMenuState() {
    // Only the names state_ knows are touched, and a name without a menu item is skipped.
    for (const QString& name : state_.names())
        if (QAction* a = items_.value(name)) a->setEnabled(state_.enabled(name));
}

void mdiMain::SetUserRights(qint16 mask) {
    state_.applyRights(mask);
    applyMenuState();
}

void mdiMain::ShowSignedInUser() {
    panels_[0]->setText(QStringLiteral("User: ") + app_.gUserName + QStringLiteral(" (") + app_.gUserLogin + u')');
}

void mdiMain::setData(DataTest test) {
    // Each test runs on the database for the current academic year, and its result enables or
    // disables the menu items that depend on it.
    state_.setData(test, RunDataTest(app_.db(), test, app_.gAcademicYear));
    applyMenuState();
}

void mdiMain::RefreshRegisterMenus() {
    setData(DataTest::RegularRegister);
    setData(DataTest::ExternalRegister);
}

void mdiMain::RefreshKeyListMenus() { setData(DataTest::KeyList); }

// Mode 1 tests marks; any other value tests attendance.
void mdiMain::RefreshEntryReportMenus(int mode) { setData(mode == 1 ? DataTest::Marks : DataTest::Attendance); }

void mdiMain::RefreshStudentMenus() { setData(DataTest::Students); }

// ---- year lists -----------------------------------------------------------------------------

void mdiMain::BuildYearMenus() {
    YearMenuList* list = yearLists_.value(QStringLiteral("mnuAdmRegister"));
    // The first list mixes both registers (no ext) and shows bare years, ten to a column.
    // Twenty-three years, for example, give three columns of 10, 10 and 3.
    list->fill(YearListItems(AdmissionYears(app_.db(), std::nullopt), QString(), QStringLiteral("0")));
    list->splitColumns(10);
    applyYearListState();
}

// The two report lists put "Reg - " before each year, while the external register list shows bare
// years. Each list falls back to a single Full Register item with tag 0 when its register has no
// years.
void mdiMain::fillRegisterLists() {
    const QVector<int> regular = AdmissionYears(app_.db(), 0);
    const QVector<int> external = AdmissionYears(app_.db(), 1);
    yearLists_.value(QStringLiteral("mnuRepAdm"))->fill(YearListItems(regular, QStringLiteral("Reg - "), QStringLiteral("0")));
    yearLists_.value(QStringLiteral("mnuXAdmRep"))->fill(YearListItems(external, QStringLiteral("Reg - "), QStringLiteral("0")));
    yearLists_.value(QStringLiteral("mnuXAReg"))->fill(YearListItems(external, QString(), QStringLiteral("0")));
    applyYearListState();
}

void mdiMain::applyYearListState() {
    const bool students = hasWindow(QStringLiteral("frmStudents"));
    // The register lists depend on the students window being available and the report list on the
    // report service; either can be absent.
    const bool reports = static_cast<bool>(services().showAdmRegReport);
    for (const QString& name : kYearLists) {
        YearMenuList* list = yearLists_.value(name);
        for (int i = 0; i < list->items().size(); ++i) {
            QAction* a = list->items()[i];
            // "Full Register" with no year behind it opens nothing in the register lists and
            // nothing in the external report list; in the report list it shows every year.
            const bool noYear = a->data().toString() == QLatin1String("0");
            bool on = true;
            if (name == QLatin1String("mnuAdmRegister") || name == QLatin1String("mnuXAReg"))
                on = students && !noYear;
            else if (name == QLatin1String("mnuRepAdm"))
                on = reports;
            else
                on = !noYear;
            a->setEnabled(on);
        }
    }
}

void mdiMain::openRegisterYear(const QString& caption, int kind) {
    // Records whether the students window already existed. Only an existing window has to be told
    // that its set changed, since a new one loads the fresh set.
    const bool wasOpen = windows_.value(QStringLiteral("frmStudents"));
    // Refills gRsStudent and sets gExt and REG before the window is made or shown.
    OpenRegisterYear(app_, caption, kind);
    if (QWidget* w = windowFor(QStringLiteral("frmStudents"))) {
        // The window's Tag property holds the chosen caption.
        w->setProperty("Tag", caption);
        showModeless(w);
        if (wasOpen) StudentsChanged(w);
    }
}

void mdiMain::StudentsChanged(QWidget* students) {
    // A window that loaded before the opener refilled gRsStudent takes the new set.
    QMetaObject::invokeMethod(students, "studentsChanged");
}

void mdiMain::OpenAdmissionRegister(int index, const QString& tag) {
    const bool wasOpen = windows_.value(QStringLiteral("frmStudents"));
    // The first item (index 0) always asks for every year (0), whatever its tag; any other item
    // passes the year read from its tag.
    OpenAdmissionRegisterYear(app_, index == 0 ? 0 : static_cast<int>(vb::Val(tag)));
    QWidget* w = windowFor(QStringLiteral("frmStudents"));
    if (!w) return;
    w->setProperty("Tag", tag);
    w->setWindowTitle(QStringLiteral("Admission Register"));
    if (wasOpen) StudentsChanged(w);
    // The menus and the other windows stay disabled while it is shown (the window itself, the
    // admission window's parent, stays enabled so that its child is).
    menuBar()->setEnabled(false);
    area_->setEnabled(false);
    // The window can be destroyed while the modal loop runs, for example when the main window
    // closes, so re-enabling goes through a guarded pointer.
    QPointer<mdiMain> self(this);
    auto enable = [&self] {
        if (!self) return;
        self->menuBar()->setEnabled(true);
        self->area_->setEnabled(true);
    };
    // The menus and work area are enabled again both when showModal returns and when it throws,
    // before the exception goes on to run().
    try {
        showModal(w);
    } catch (...) {
        enable();
        throw;
    }
    enable();
}

// ---- windows --------------------------------------------------------------------------------

bool mdiMain::hasWindow(const QString& name) const {
    // The password and About windows are built here and are always available; any other window
    // exists only if the services' window table lists it.
    static const QStringList own = {QStringLiteral("frmPWD"), QStringLiteral("frmAbout")};
    return own.contains(name) || services().windows.contains(name);
}

void mdiMain::OpenTCIssue() {
    QWidget* w = windowFor(QStringLiteral("frmTCIssueReg"));
    if (!w) return;
    // The student box's Tag is reset to 0 each time the window opens.
    if (QWidget* student = w->findChild<QWidget*>(QStringLiteral("txtStudent")))
        student->setProperty("Tag", QStringLiteral("0"));
    showModeless(w);
}

// Every certificate shares one report window, and the caption names which one it is. When
// severalStudents is given, it sets single or multiple selection in the key list; without it, the
// selection stays as last set.
QWidget* mdiMain::certificateWindow(const QString& caption, std::optional<bool> severalStudents) {
    QWidget* w = windowFor(QStringLiteral("frmGenReport"));
    if (!w) return nullptr;
    if (severalStudents)
        if (auto* list = control<QAbstractItemView>(w, "lstSrcKeyList"))
            list->setSelectionMode(*severalStudents ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    w->setWindowTitle(caption);
    return w;
}

void mdiMain::OpenCharacterCertificate() {
    if (QWidget* w = certificateWindow(QStringLiteral("Charecter Certificate"), true)) showModeless(w);
}

void mdiMain::OpenStudyDobCertificate() {
    if (QWidget* w = certificateWindow(QStringLiteral("Study cum Date of birth Certificate"), true)) showModeless(w);
}

void mdiMain::OpenKannadaMediumCertificate() {
    if (QWidget* w = certificateWindow(QStringLiteral("Kannada Medium Study Certificate"), false)) showModeless(w);
}

void mdiMain::OpenRuralCertificate() {
    if (QWidget* w = certificateWindow(QStringLiteral("Rural Certificate"), true)) showModeless(w);
}

void mdiMain::OpenGrameenaCertificate() {
    // Guarded because the window can be deleted before showModal returns. Afterwards multiple
    // selection is set again for the other certificates that share the window.
    QPointer<QWidget> w = certificateWindow(QStringLiteral("Grameena Sindhutva Certificate"), false);
    if (!w) return;
    showModal(w);
    if (w)
        if (auto* list = control<QAbstractItemView>(w, "lstSrcKeyList")) list->setSelectionMode(QAbstractItemView::MultiSelection);
}

// Each window is made on first use and then cached by name in windows_. A name that no factory
// knows gives null and is not cached.
QWidget* mdiMain::windowFor(const QString& name) {
    if (QWidget* w = windows_.value(name)) return w;
    QWidget* w = nullptr;
    if (name == QLatin1String("frmPWD"))
        w = new frmPWD(app_, this);
    else if (name == QLatin1String("frmAbout"))
        w = new frmAbout(app_, this);
    else if (const auto f = services().windows.value(name))
        w = f(app_, this);
    if (!w) return nullptr;
    // A window without an object name takes its lookup name, which control() warnings then use.
    if (w->objectName().isEmpty()) w->setObjectName(name);
    windows_.insert(name, w);
    return w;
}

// A window already in a sub-window is only shown and activated again; any other window is wrapped
// in a new sub-window once.
void mdiMain::showModeless(QWidget* w) {
    // A window made without a parent stays a top-level window of its own.
    if (!w->parentWidget()) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sub) {
        // The size the window gave itself; the frame otherwise fits the size its layout asks for.
        const std::optional<QSize> own = w->testAttribute(Qt::WA_Resized) ? std::optional(w->size()) : std::nullopt;
        sub = area_->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The window closing itself closes its frame too.
        connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
        // Grown to at least the minimum size hint, plus the frame margins. A window that sized
        // itself 400×300 with margins of 4 pixels on each side gets a 408×308 frame.
        if (own) sub->resize(own->expandedTo(w->minimumSizeHint()).grownBy(sub->contentsMargins()));
        // Wholly inside a shown work area: as much of the window as the area holds, moved in from
        // an edge it would pass.
        if (area_->isVisible()) {
            const QSize room = area_->viewport()->size();
            // For example, a frame 900 wide at x 300 in an area 1000 wide stays 900 wide and moves
            // to x 100.
            sub->resize(sub->size().boundedTo(room));
            sub->move(qBound(0, sub->x(), std::max(0, room.width() - sub->width())),
                      qBound(0, sub->y(), std::max(0, room.height() - sub->height())));
        }
    }
    w->show();
    sub->show();
    area_->setActiveSubWindow(sub);
    sub->raise();
}

void mdiMain::showModal(QWidget* w) {
    // A dialog uses its own exec loop; any other widget becomes an application-modal top-level
    // window with a local loop.
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->exec();
        return;
    }
    QPointer<QWidget> guard(w);
    // Changing the window flags hides the widget, so it is shown again below.
    w->setWindowFlag(Qt::Window, true);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    w->installEventFilter(&watcher);
    // Destruction also ends the loop, for a window that deletes itself instead of hiding.
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
    // The filter lives on the stack, so it is removed from a window that outlives this call.
    if (guard) guard->removeEventFilter(&watcher);
}

// ---- commands -------------------------------------------------------------------------------

void mdiMain::run(const std::function<void()>& handler) {
    // Records the shallowest event-loop level any command has started from. closeEvent treats a
    // deeper current level as a command still inside a nested loop.
    const int level = QThread::currentThread()->loopLevel();
    if (commandLoopLevel_ < 0 || level < commandLoopLevel_) commandLoopLevel_ = level;
    try {
        handler();
    } catch (const db::Error& e) {
        ui::critical(e.message(), ui::kAppTitle, this);
    } catch (const std::exception& e) {
        ui::critical(QString::fromUtf8(e.what()), ui::kAppTitle, this);
    }
}

void mdiMain::command(const QString& name, std::function<bool()> available, std::function<void()> handler) {
    QAction* a = items_.value(name);
    Q_ASSERT(a);
    // Availability is settled once, when the command is wired, and a null test counts as
    // available.
    state_.setAvailable(name, available ? available() : true);
    // The handler is copied into the slot and runs through run(), so its errors become message
    // boxes.
    connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
}

bool mdiMain::academicYearChecked() {
    if (!app_.gAcademicYear.isEmpty()) return true;
    ui::msgBox(QStringLiteral("Please set Academic Year in Settings and continue"), ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("Improper Settings"), this);
    return false;
}

// The first four characters of the academic year, used as the calendar year of admission.
QString mdiMain::admissionYear() const { return app_.gAcademicYear.left(4); }

void mdiMain::newAdmissions(int kind) {
    const bool wasOpen = windows_.value(QStringLiteral("frmStudents"));
    // gExt holds the register kind as a float: 0 for the regular register, 1 for the external one.
    app_.gExt = static_cast<float>(kind);
    // The students of that register admitted in the current academic year, ordered by name.
    OpenStudentsOfYear(app_, static_cast<int>(vb::Val(admissionYear())), kind, QStringLiteral("Name"));
    if (QWidget* w = windowFor(QStringLiteral("frmStudents"))) {
        w->setProperty("Tag", admissionYear());
        showModeless(w);
        if (wasOpen) StudentsChanged(w);
    }
}

void mdiMain::verificationReport(int kind) {
    if (!academicYearChecked()) return;
    app_.gExt = static_cast<float>(kind);
    services().showSpecialReport(app_, QStringLiteral("OMREntry.rpt"), false);
}

void mdiMain::admissionStatistics(int kind, bool checkYear, bool byCaste) {
    if (checkYear && !academicYearChecked()) return;
    app_.gExt = static_cast<float>(kind);
    // The external register's commands mark the report they start.
    if (kind == 1) app_.gReportMode = byCaste ? 3 : 2;
    // The Yes or No answer chooses detailed or summary statistics, and both go to the service for
    // the admission year.
    const bool detailed = ui::msgBox(QStringLiteral("Prepare Detailed admission statistics ?"), ui::Buttons::YesNo,
                                     ui::Icon::None, QStringLiteral("Admission Statistics"), this) == ui::Answer::Yes;
    if (byCaste)
        services().buildAdmStatByCaste(app_, admissionYear(), detailed);
    else
        services().buildAdmStatByCategory(app_, admissionYear(), detailed);
}

void mdiMain::tcRegister(int kind) {
    app_.gExt = static_cast<float>(kind);
    if (QWidget* w = windowFor(QStringLiteral("frmTCReg"))) showModeless(w);
}

void mdiMain::marksReport(const QString& caption, bool resultSheetControls, bool englishOn, bool smsOff) {
    QWidget* w = windowFor(QStringLiteral("frmMarksRep"));
    if (!w) return;
    w->setWindowTitle(caption);
    // The plain marks report only disables the English and practical boxes. The other modes fix
    // the form to exam-wise results.
    if (!resultSheetControls) {
        setControlEnabled(w, "chkEnglish", false);
        setControlEnabled(w, "chkPractEntry", false);
    } else {
        setControlEnabled(w, "lstItem", true);
        setControlEnabled(w, "lstSubjects", false);
        if (englishOn) setControlEnabled(w, "chkEnglish", true);
        // control() warns about a missing button, and the button is then skipped.
        auto* byExam = control<QAbstractButton>(w, "optType_0");
        auto* bySubject = control<QAbstractButton>(w, "optType_1");
        if (byExam) {
            byExam->setEnabled(false);
            byExam->setChecked(true);
        }
        if (bySubject) {
            bySubject->setEnabled(false);
            bySubject->setChecked(false);
        }
        setControlEnabled(w, "chkPractEntry", false);
        if (smsOff) setControlEnabled(w, "cmdSMS", false);
    }
    showModeless(w);
    // The command's states count also when the window is open in this mode already.
    QMetaObject::invokeMethod(w, "applyMode");
}

void mdiMain::keyListReport(bool addressLabels) {
    QWidget* w = windowFor(QStringLiteral("frmRepKeyList"));
    if (!w) return;
    if (addressLabels) {
        w->setWindowTitle(QStringLiteral("Address Labels"));
        setControlVisible(w, "chkAddress", false);
        setControlVisible(w, "chkPhoto", false);
    } else {
        w->setWindowTitle(QStringLiteral("Key List"));
        setControlVisible(w, "chkAddress", true);
    }
    showModeless(w);
}

void mdiMain::monthlyGrid(int mode) {
    // Mode 1 opens the grid for tests and mode 0 for attendance, as the two commands below pass.
    app_.gMarksMode = static_cast<float>(mode);
    if (QWidget* w = windowFor(QStringLiteral("frmAttendm"))) showModal(w);
}

void mdiMain::wireCommands() {
    // Factories for the common command shapes: availability from the window table, and opening a
    // window modeless or modal by its name.
    auto window = [this](const QString& name) { return [this, name] { return hasWindow(name); }; };
    auto modeless = [this](const QString& name) {
        return [this, name] {
            if (QWidget* w = windowFor(name)) showModeless(w);
        };
    };
    auto modal = [this](const QString& name) {
        return [this, name] {
            if (QWidget* w = windowFor(name)) showModal(w);
        };
    };
    const auto& s = services();
    auto special = [&s] { return static_cast<bool>(s.showSpecialReport); };

    // System
    command(QStringLiteral("mnuUserChange"), nullptr, [this] {
        // Cancelling under Change User keeps the previous user's state, so the status bar and
        // rights are refreshed in either case.
        frmLogin login(app_, this);
        login.setWindowTitle(QStringLiteral("Change User"));
        login.exec();
        ShowSignedInUser();
        SetUserRights(app_.gUserRights);
    });
    command(QStringLiteral("mnuPWD"), nullptr, modeless(QStringLiteral("frmPWD")));
    command(QStringLiteral("mnuSchoolInfo"), window(QStringLiteral("frmSchoolInfo")), modeless(QStringLiteral("frmSchoolInfo")));
    command(QStringLiteral("mnuSubj"), window(QStringLiteral("frmSubjects")), modal(QStringLiteral("frmSubjects")));
    command(QStringLiteral("mnuSysBackup"), [&s] { return static_cast<bool>(s.backup); },
            [this] { services().backup(app_, this); });
    command(QStringLiteral("mnuRestore"), window(QStringLiteral("frmRestore")), modeless(QStringLiteral("frmRestore")));
    command(QStringLiteral("mnuSubmit"), window(QStringLiteral("frmSyncInfo")), modeless(QStringLiteral("frmSyncInfo")));
    command(QStringLiteral("mnuServerUpload"), window(QStringLiteral("frmUpload")), modal(QStringLiteral("frmUpload")));
    // Goes through closeEvent, which may put the close off.
    command(QStringLiteral("mnuExit"), nullptr, [this] { close(); });

    // Admission
    command(QStringLiteral("mnuAdmitNew"), window(QStringLiteral("frmStudents")), [this] { newAdmissions(0); });
    command(QStringLiteral("mnuAdmRepVer"), special, [this] { verificationReport(0); });
    command(QStringLiteral("mnuStatCast"), [&s] { return static_cast<bool>(s.buildAdmStatByCaste); },
            [this] { admissionStatistics(0, false, true); });
    command(QStringLiteral("mnuStatCat"), [&s] { return static_cast<bool>(s.buildAdmStatByCategory); },
            [this] { admissionStatistics(0, true, false); });
    command(QStringLiteral("mnuCandidateList"),
            [&s] { return s.buildSelectionList && s.showReport; },
            [this] {
                services().buildSelectionList(app_);
                services().showReport(app_, QStringLiteral("SelectionList.rpt"), QString());
            });
    command(QStringLiteral("mnuTCReg"), window(QStringLiteral("frmTCReg")), [this] { tcRegister(0); });
    command(QStringLiteral("mnuXLSheet"), nullptr, [this] {
        // Nothing is reported when the template cannot be opened.
        if (!ShellOpen(paths::programFolder() + QStringLiteral("/Tools/AdmReg.xlt"), 1, QString(), QString(),
                       QStringLiteral("New"), this))
            qWarning("Admission workbook template not opened: %s", qPrintable(LastShellError().description));
    });
    command(QStringLiteral("mnuImport"), window(QStringLiteral("frmXLImport")), [this] {
        // The workbook import always works on the regular register.
        app_.gExt = 0;
        if (QWidget* w = windowFor(QStringLiteral("frmXLImport"))) showModeless(w);
    });
    command(QStringLiteral("mnuPhotoImport"), window(QStringLiteral("frmPhotoImport")), modal(QStringLiteral("frmPhotoImport")));
    command(QStringLiteral("mnuFee"), window(QStringLiteral("frmFeeReciept")), modal(QStringLiteral("frmFeeReciept")));

    // External Admission
    command(QStringLiteral("mnuxAdmission"), window(QStringLiteral("frmStudents")), [this] { newAdmissions(1); });
    command(QStringLiteral("mnuxVerify"), special, [this] { verificationReport(1); });
    command(QStringLiteral("mnuXStatCat"), [&s] { return static_cast<bool>(s.buildAdmStatByCategory); },
            [this] { admissionStatistics(1, true, false); });
    command(QStringLiteral("mnuXStatCast"), [&s] { return static_cast<bool>(s.buildAdmStatByCaste); },
            [this] { admissionStatistics(1, true, true); });
    command(QStringLiteral("mnuXTCReg"), window(QStringLiteral("frmTCReg")), [this] { tcRegister(1); });

    // Academic
    command(QStringLiteral("mnuKeyList"), window(QStringLiteral("frmKeyList")), modeless(QStringLiteral("frmKeyList")));
    command(QStringLiteral("mnuPromotions"), window(QStringLiteral("frmPromotion")), [this] {
        // The ordinary class lists, also when the window is open in the candidate mode.
        app_.gPromoMode.clear();
        QWidget* w = windowFor(QStringLiteral("frmPromotion"));
        if (!w) return;
        w->setWindowTitle(QStringLiteral("Promotions.."));
        if (auto* frame = control<QGroupBox>(w, "Frame2")) frame->setTitle(QStringLiteral("Key List of the Year"));
        setControlEnabled(w, "cmdRollNo", true);
        showModeless(w);
    });
    command(QStringLiteral("mnuSupExam"), window(QStringLiteral("frmPromotion")), [this] {
        app_.gPromoMode = QStringLiteral("SUP_EXAM");
        QWidget* w = windowFor(QStringLiteral("frmPromotion"));
        if (!w) return;
        w->setWindowTitle(QStringLiteral("Candidate List - Supplimentry Exam"));
        if (auto* frame = control<QGroupBox>(w, "Frame2")) frame->setTitle(QStringLiteral("Candidate List"));
        setControlEnabled(w, "cmdRollNo", false);
        showModeless(w);
    });
    command(QStringLiteral("mnuTest"), window(QStringLiteral("frmAttendm")), [this] { monthlyGrid(1); });
    command(QStringLiteral("mnuAttDaily"), window(QStringLiteral("frmAttend")), modal(QStringLiteral("frmAttend")));
    command(QStringLiteral("mnuAttEntry"), window(QStringLiteral("frmAttendm")), [this] { monthlyGrid(0); });
    command(QStringLiteral("mnuNewMrkXLS"), window(QStringLiteral("frmXLImport")), [this] {
        QWidget* w = windowFor(QStringLiteral("frmXLImport"));
        // A window without an invokable ExportMarksEntrySheet makes invokeMethod return false, and
        // run() reports the thrown error.
        if (w && !QMetaObject::invokeMethod(w, "ExportMarksEntrySheet", Q_ARG(QString, QStringLiteral("ALL")),
                                            Q_ARG(bool, true)))
            throw std::runtime_error("The import window cannot make the marks-entry sheet.");
    });
    command(QStringLiteral("mnuImpMarks"), window(QStringLiteral("frmXLImport")), [this] {
        QWidget* w = windowFor(QStringLiteral("frmXLImport"));
        if (!w) return;
        w->setWindowTitle(QStringLiteral("Import Internal Marks Entry"));
        showModeless(w);
    });
    command(QStringLiteral("mnuExamTT"), window(QStringLiteral("frmTimeTable")), modal(QStringLiteral("frmTimeTable")));

    // Reports
    command(QStringLiteral("mnuRepKeyList"), window(QStringLiteral("frmRepKeyList")), [this] { keyListReport(false); });
    command(QStringLiteral("mnuAttendanceRep"), window(QStringLiteral("frmAttReport")), modeless(QStringLiteral("frmAttReport")));
    // The four marks commands share one window and one availability test.
    const auto marks = window(QStringLiteral("frmMarksRep"));
    command(QStringLiteral("mnuRepMarks"), marks, [this] { marksReport(QStringLiteral("Marks Report"), false, false, false); });
    command(QStringLiteral("mnuRepResultSheet"), marks, [this] { marksReport(QStringLiteral("Result Sheet"), true, true, false); });
    command(QStringLiteral("mnuRepProgress"), marks, [this] { marksReport(QStringLiteral("Progress Report"), true, false, true); });
    command(QStringLiteral("mnuExApStat"), marks, [this] { marksReport(QStringLiteral("Appearance Statistics"), true, false, true); });
    command(QStringLiteral("mnuRepStudent"), window(QStringLiteral("frmDetail")), modeless(QStringLiteral("frmDetail")));
    command(QStringLiteral("mnuRepApproval"), special,
            [this] { services().showSpecialReport(app_, QStringLiteral("Approval.rpt"), true); });
    command(QStringLiteral("mnuHallTicket"), window(QStringLiteral("frmHallTicket")), modal(QStringLiteral("frmHallTicket")));
    command(QStringLiteral("mnuRepAddressLabel"), window(QStringLiteral("frmRepKeyList")), [this] { keyListReport(true); });
    command(QStringLiteral("mnuRepAdmAbs"), window(QStringLiteral("frmGenReport")), [this] {
        if (QWidget* w = certificateWindow(QStringLiteral("Admission Abstract"), std::nullopt)) showModeless(w);
    });
    command(QStringLiteral("mnuICard"), window(QStringLiteral("frmGenReport")), [this] {
        if (QWidget* w = certificateWindow(QStringLiteral("Identity Card"), true)) showModeless(w);
    });

    // Staff, messages and help
    command(QStringLiteral("mnuStaffReg"), window(QStringLiteral("frmStaff")), modeless(QStringLiteral("frmStaff")));
    command(QStringLiteral("mnuSMSCenter"), window(QStringLiteral("frmSMS")), modeless(QStringLiteral("frmSMS")));
    command(QStringLiteral("mnuSMSSend"), window(QStringLiteral("frmSMSMessenger")), [this] {
        app_.gMessengerOpen = true;
        if (QWidget* w = windowFor(QStringLiteral("frmSMSMessenger"))) showModeless(w);
    });
    command(QStringLiteral("mnuAbout"), nullptr, modal(QStringLiteral("frmAbout")));
    command(QStringLiteral("mnuAbtCollege"), [&s] { return static_cast<bool>(s.showInstitutionSheet); },
            [this] { services().showInstitutionSheet(app_); });
    command(QStringLiteral("mnuUserManual"), nullptr, [this] {
        if (!ShellOpen(paths::programFolder() + QStringLiteral("/UserManual.pdf"), 1, QString(), QString(),
                       QStringLiteral("open"), this))
            ui::msgBox(QStringLiteral("Due to system error cannot open User Manual\r\nPlease find user manual in start menu"),
                       ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Tarneva PU"), this);
    });
    command(QStringLiteral("mnuUpdate"), window(QStringLiteral("frmUpdate")), [this] {
        // An error while the update window opens is passed over; the program goes on.
        try {
            if (QWidget* w = windowFor(QStringLiteral("frmUpdate"))) showModal(w);
        } catch (const std::exception& e) {
            qWarning("Update window: %s", e.what());
        }
    });

    // The year lists.
    connect(yearLists_.value(QStringLiteral("mnuAdmRegister")), &YearMenuList::chosen, this,
            [this](int, const QString& caption, const QString&) { run([this, caption] { openRegisterYear(caption, 0); }); });
    connect(yearLists_.value(QStringLiteral("mnuXAReg")), &YearMenuList::chosen, this,
            [this](int, const QString& caption, const QString&) { run([this, caption] { openRegisterYear(caption, 1); }); });
    connect(yearLists_.value(QStringLiteral("mnuRepAdm")), &YearMenuList::chosen, this,
            [this](int, const QString&, const QString& tag) {
                // The report list's tag becomes the year, so the Full Register tag 0 asks the
                // report for every year.
                run([this, tag] { services().showAdmRegReport(app_, static_cast<qint16>(tag.toInt())); });
            });
}

// ---- background -----------------------------------------------------------------------------

void mdiMain::LoadLogo() {
    // PickMessageOfDay gets a source of numbers in [0, 1) from the global generator.
    const PickedMessage picked =
        PickMessageOfDay(app_.db(), [] { return QRandomGenerator::global()->generateDouble(); });
    message_ = picked.message;
    loadFailure_ = picked.saveFailure;
    bool failed = false;
    const QString logo = FindIgnoringCase(app_.gDataFolder + QStringLiteral("/logo.jpg"));
    // An absent logo leaves gLogoLoaded untouched; only a file that exists but fails to load
    // clears it.
    if (!logo.isEmpty() && !logo_.load(logo)) failed = true;
    // A missing or empty second picture is simply absent.
    const QString second = FindIgnoringCase(app_.gDataFolder + QStringLiteral("/donar.jpg"));
    if (!second.isEmpty() && QFileInfo(second).size() > 0 && !secondPicture_.load(second)) failed = true;
    if (failed) {
        // One message covers a failure of either picture.
        ui::msgBox(QStringLiteral("Failed to load College Logo ! Please retry to update from settings"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Error loading Logo"), this);
        app_.gLogoLoaded = false;
    }
}

void mdiMain::ComposeBackground() {
    // Nothing is composed while the window is minimised.
    if (isMinimized()) return;
    if (!isMaximized() && !isFullScreen()) {
        // A restored window smaller than MinimumOuterSize is grown. The frame size is subtracted
        // because resize takes the inner size, so a least size of 800×600 with a 16×39 frame gives
        // an inner size of 784×561.
        const QSize least = MinimumOuterSize();
        const QSize frame = frameGeometry().size() - size();
        if (frameGeometry().height() < least.height()) resize(width(), least.height() - frame.height());
        if (frameGeometry().width() < least.width()) resize(least.width() - frame.width(), height());
    }
    BackgroundContent c;
    c.outer = frameGeometry().size();
    c.inner = size();
    c.surface = area_->viewport()->size();
    c.logo = logo_;
    c.showLogo = app_.gLogoLoaded;
    c.secondPicture = secondPicture_;
    c.collegeName = app_.gCollegeName;
    c.collegePlace = app_.gCollegePlace;
    c.message = message_;
    // The global ComposeBackground draws the picture from these contents, sized by the viewport.
    background_ = ::ComposeBackground(c);
    area_->setBackground(QBrush(background_));
}

// ---- events ---------------------------------------------------------------------------------

void mdiMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The background is composed again each time the window becomes active, as well as on viewport
    // resizes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) ComposeBackground();
}

bool mdiMain::eventFilter(QObject* watched, QEvent* event) {
    // Consuming the Shortcut event keeps Ctrl+X from triggering Exit while a text box has focus.
    if (event->type() == QEvent::Shortcut && watched == items_.value(QStringLiteral("mnuExit")) && textBoxHasFocus())
        return true;
    if (watched == area_->viewport() && event->type() == QEvent::Resize) ComposeBackground();
    return QMainWindow::eventFilter(watched, event);
}

void mdiMain::closeEvent(QCloseEvent* event) {
    // Closed behind modal windows (ending a desktop session closes the windows in any order):
    // they end first, and the database closes only once their loops have returned, since the
    // windows that opened them read the database again as they come back. So does a step of a
    // modeless window that lets events run in the middle of its database work (an import, texts
    // queued for the modem): the database closes once it has returned to the event loop. A
    // restore closes the main window from its own window on purpose and at once.
    if (!app_.gRestoring) {
        // Modal windows are ended first. While any was open, a command is still inside a nested
        // loop or a database step runs, the close is tried again every 20 ms.
        const bool modal = endModalWindows();
        if (modal || (commandLoopLevel_ >= 0 && QThread::currentThread()->loopLevel() > commandLoopLevel_) ||
            DatabaseStep::inProgress(app_)) {
            // Marks in the shared state that a close is waiting.
            app_.gClosePending = true;
            event->ignore();
            QTimer::singleShot(20, this, [this] { close(); });
            return;
        }
    }
    // During a restore the database closes and the window goes without quitting the program.
    CloseDatabase(app_);
    event->accept();
    if (!app_.gRestoring) quitHandler()();
}

bool mdiMain::endModalWindows() {
    bool any = false;
    // Bounded: a window that will not go is left to the next round.
    for (int round = 0; round < 100; ++round) {
        QWidget* modal = QApplication::activeModalWidget();
        // Stops when there is no modal window, or when the modal window is this one.
        if (!modal || modal == this) break;
        any = true;
        // Dialogs are rejected; other modal widgets are hidden, and HideWatcher turns the hide
        // into the end of showModal's loop.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->hide();  // ends the loop of showModal
        // A window still modal after being asked to end would keep the loop going, so the loop
        // stops and a later closeEvent tries again.
        if (QApplication::activeModalWidget() == modal) break;
    }
    return any;
}
