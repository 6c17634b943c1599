// Every window the main window opens, opened through its menu command in a main window of
// 1366 x 768 over a small college: a window inside the work area opens wholly inside the area, at
// the size it is made to open at (as much of it as the area holds) and never below its minimum;
// every window, on every tab, shows its texts whole and inside its frame, also with the longest
// combination of the subject catalogue chosen where it lists combinations.

#include "CollegeTest.h"
#include "MainWindowHost.h"
#include "ProgramServices.h"
#include "WaitFor.h"
#include "WholeTexts.h"

#include "admission/BrowseStudentDialog.h"
#include "common/ShellOpen.h"
#include "maintenance/PortalForm.h"
#include "maintenance/PortalWindow.h"
#include "platform/runtime/UserStore.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WindowsThroughTheirCommands : public testing_support::CollegeTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        openUpgradedCollege(QStringLiteral("2016-17"));
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        app_.gBackupFolder = folders_.dataFolder() + QStringLiteral("/Backup");
        nameCollege(QStringLiteral("PU0412"), QStringLiteral("Government Pre-University College for Girls"),
                    QStringLiteral("Chikkaballapura"));
        app_.gCollegeAddress = QStringLiteral("Station Road\r\nNear Bus Stand\r\nChikkaballapura");
        signInAsAdministrator();
        app_.gUserName = QStringLiteral("Administrator");
        db().exec(QStringLiteral("INSERT INTO Info (D1, D2, D3, D4, AC) VALUES ('2016-06-01', '2016-10-01', "
                                 "'2016-10-20', '2017-03-31', '2016-17')"));
        db().execScript(QStringLiteral(
            "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Science', 3, '28293032', 'PCMB', 120);"
            "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Commerce', 2, '22232425', 'BAES', 80);"
            "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Commerce', 2, '21062422', 'BEBA', 80);"
            // The longest combinations the subject catalogue makes: the widest of all (arts) and a
            // commerce one.
            "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Arts', 1, '13192024', "
            "'Optional Kannada,Hindustani Music,Karnataka Music,Basic Mathematics', 40);"
            "INSERT INTO Schemes (Course, SCH, Code, Com, Intake) VALUES ('Commerce', 2, '06212224', "
            "'Economics,Business Studies,Accountancy,Basic Mathematics', 40);"
            "INSERT INTO iao (AccYear, ma) VALUES ('2016-17', 0), ('2016-17', 1);"));
        const struct {
            int sid;
            const char* name;
            int core;
            const char* lang;
            const char* comb;
            const char* cls;
            const char* dob;
        } students[] = {
            {11, "ANAND KUMAR SHIVAPPA", 3, "0102", "28293032", "1-A", "2000-12-27"},
            {12, "BHAVYA", 3, "0102", "28293032", "1-A", "2000-12-27"},
            {15, "ESHWAR", 2, "0102", "22232425", "1-C", "2000-12-27"},
            // The longest values of a transfer certificate: the date of birth in words, the
            // languages and the longest combination of the college.
            {16, "FATHIMA ZOHRA", 2, "1504", "21062422", "1-C", "1977-09-27"},
        };
        for (const auto& s : students) {
            db().exec(QStringLiteral("INSERT INTO Students (ID, sid, Name, fName, Core, Lang, Comb, AdmitDate, AdmitNo, ext, "
                                     "Sex, pPhone, DOB) VALUES (?, ?, ?, ?, ?, ?, ?, '2016-06-01', ?, 0, 1, '9845000011', ?)"),
                      {s.sid, s.sid, QString::fromLatin1(s.name), QStringLiteral("FATHER OF ") + QString::fromLatin1(s.name),
                       s.core, QString::fromLatin1(s.lang), QString::fromLatin1(s.comb), QString::number(s.sid),
                       QString::fromLatin1(s.dob)});
            db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES "
                                     "('2016-17', ?, ?, ?, 'Admitted')"),
                      {s.sid, QString::fromLatin1(s.cls), s.sid});
        }
        app_.gUserId = db().scalar(QStringLiteral("SELECT ID FROM mastar")).toInt();
        beginMainWindow();
        RegisterProgramServices();
        // Each window as it is made, with the size it is made to open at: its own size when it
        // gives itself one, otherwise the size its layout asks for.
        for (auto it = mainWindowServices().windows.begin(); it != mainWindowServices().windows.end(); ++it)
            it.value() = [this, make = it.value()](AppState& state, QWidget* parent) {
                QWidget* w = make(state, parent);
                if (w) madeSizes_.insert(w, w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint());
                return w;
            };
        // The portal window's plugin from the build, on a page of its own.
        SetPortalPluginFolder(testing_support::builtProgramFolder());
        settings::setText(QLatin1String(PortalLocalPageSettingName), QStringLiteral("about:blank"));
        setShellOpener([](const ShellRequest&) { return 42; });
    }
    void TearDown() override {
        endMainWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setShellOpener(nullptr);
        setStudentPicker(nullptr);
    }

    mdiMain& mainWindow() {
        mdiMain& main = openMainWindow(app_, false);
        main.resize(1366, 768);
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        return main;
    }

    // What one window shows wrong: its placing and size in the work area and its cut texts.
    QStringList faultsOf(QWidget* w, QMdiSubWindow* sub) {
        QStringList faults;
        if (sub) {
            const QRect area = main_->mdiArea()->viewport()->rect();
            if (!area.contains(sub->geometry()))
                faults << QStringLiteral("lies outside the work area: %1,%2 %3 x %4 in %5 x %6")
                              .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                              .arg(area.width()).arg(area.height());
            // The size it is made to open at, as far as the work area holds it with the frame.
            if (const auto made = madeSizes_.constFind(w); made != madeSizes_.constEnd()) {
                const QSize room = area.size() - (sub->size() - w->size());
                const QSize expected = made->boundedTo(room);
                if (w->width() < expected.width() || w->height() < expected.height())
                    faults << QStringLiteral("opens at %1 x %2, made to open at %3 x %4")
                                  .arg(w->width()).arg(w->height()).arg(made->width()).arg(made->height());
            }
            // Its minimum (a window of fixed size has its own), and never a bare title bar.
            const bool fixed = w->minimumSize() == w->maximumSize();
            const QSize least = (fixed ? w->minimumSize() : w->minimumSize().expandedTo(w->minimumSizeHint()))
                                    .expandedTo(QSize(160, 100));
            if (w->width() < least.width() || w->height() < least.height())
                faults << QStringLiteral("opens at %1 x %2, below %3 x %4")
                              .arg(w->width()).arg(w->height()).arg(least.width()).arg(least.height());
        }
        faults << testing_support::CutTextsOnEveryTab(w, rulesFor(w));
        // Then with the longest combination shown where the window lists the combinations of a
        // course; a list that sizes itself to its entries does so a moment after they change.
        if (showLongestCombination(w)) {
            QStringList cuts;
            testing_support::WaitFor([&] {
                cuts = testing_support::CutTextsOnEveryTab(w, rulesFor(w));
                return cuts.isEmpty();
            }, 1000);
            for (const QString& cut : cuts) faults << QStringLiteral("with the longest combination: ") + cut;
        }
        return faults;
    }

    // Chooses the arts course, whose combination is the widest the subject catalogue makes, and
    // that combination in the window's lists, where it has them; true when it chose anything.
    static bool showLongestCombination(QWidget* w) {
        bool chose = false;
        for (const auto& [name, entry] : {std::pair{"lstCourse", "Arts"}, std::pair{"lstScheme", "13192024, "}}) {
            auto* list = w->findChild<QComboBox*>(QString::fromLatin1(name));
            if (!list || !list->isVisibleTo(w) || !list->isEnabled()) continue;
            const int index = list->findText(QString::fromLatin1(entry), Qt::MatchStartsWith);
            if (index < 0) continue;
            list->setCurrentIndex(index);
            emit list->activated(index);
            QApplication::processEvents();
            chose = true;
        }
        return chose;
    }

    // Runs open and looks at every window it shows: a modal one while it waits (then closed),
    // a window in the work area afterwards. Returns the faults, each headed by label.
    QStringList openAndCheck(const QString& label, const std::function<void()>& open) {
        QStringList faults;
        QTimer modalWatch;
        int opened = 0;
        QObject::connect(&modalWatch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            ++opened;
            for (const QString& f : faultsOf(modal, nullptr)) faults << QStringLiteral("%1 %2: %3").arg(label, modal->objectName(), f);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        modalWatch.start(30);
        const QList<QMdiSubWindow*> before = main_->mdiArea()->subWindowList();
        open();
        modalWatch.stop();
        QApplication::processEvents();
        for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList()) {
            if (before.contains(sub) || !sub->isVisible() || !sub->widget()) continue;
            QWidget* w = sub->widget();
            ++opened;
            for (const QString& f : faultsOf(w, sub)) faults << QStringLiteral("%1 %2: %3").arg(label, w->objectName(), f);
        }
        if (opened == 0) faults << QStringLiteral("%1: opened no window (%2)").arg(label, prompts_.messageTexts().join(u'|'));
        prompts_.clear();
        return faults;
    }
    void closeAll() {
        main_->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The transfer certificate's boxes may take the width their values need: none of them may
    // lean on its tool tip.
    static testing_support::WholeTextRules rulesFor(const QWidget* w) {
        testing_support::WholeTextRules rules;
        if (w->objectName() == QLatin1String("frmTCIssueReg")) rules.toolTipShowsValue = false;
        return rules;
    }
    QMdiSubWindow* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

    QHash<const QWidget*, QSize> madeSizes_;
};

// Every command that opens a window, the portal window's (System > Submit Student Data) from its
// plugin in the build.
TEST_F(WindowsThroughTheirCommands, OpenWholeAndInsideTheWorkArea) {
    mdiMain& main = mainWindow();
    const char* commands[] = {
        "mnuPWD",        "mnuSchoolInfo",   "mnuAdmitNew",   "mnuTCReg",       "mnuImport",     "mnuFee",
        "mnuKeyList",    "mnuPromotions",   "mnuSupExam",    "mnuTest",        "mnuAttDaily",   "mnuAttEntry",
        "mnuExamTT",     "mnuRepKeyList",   "mnuAttendanceRep", "mnuRepMarks", "mnuRepResultSheet", "mnuRepProgress",
        "mnuExApStat",   "mnuRepStudent",   "mnuHallTicket", "mnuRepAddressLabel", "mnuRepAdmAbs", "mnuICard",
        "mnuStaffReg",   "mnuSMSCenter",    "mnuSMSSend",    "mnuAbout",       "mnuServerUpload", "mnuUpdate",
        "mnuSubmit",
    };
    QStringList faults;
    for (const char* name : commands) {
        QAction* command = main.item(QString::fromLatin1(name));
        ASSERT_NE(command, nullptr) << name;
        if (!command->isEnabled()) {
            faults << QStringLiteral("%1: disabled over the test college").arg(QString::fromLatin1(name));
            continue;
        }
        faults << openAndCheck(QString::fromLatin1(name), [command] { command->trigger(); });
        closeAll();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(WindowsThroughTheirCommands, PanelsAndWindowsOpenedFromOtherWindows) {
    mdiMain& main = mainWindow();
    QStringList faults;

    // TC Register > New TC: the transfer certificate window.
    main.item(QStringLiteral("mnuTCReg"))->trigger();
    QWidget* register_ = workAreaWindow("frmTCReg");
    ASSERT_NE(register_, nullptr);
    auto* newTC = register_->findChild<QPushButton*>(QStringLiteral("cmdNewTC"));
    ASSERT_NE(newTC, nullptr);
    faults << openAndCheck(QStringLiteral("New TC"), [newTC] { newTC->click(); });
    // A student with the longest values, of the college's longest combination, chosen through
    // the picker beside the name.
    QWidget* certificate = workAreaWindow("frmTCIssueReg");
    ASSERT_NE(certificate, nullptr);
    setStudentPicker([](AppState&, bool, QWidget*) { return 16; });
    certificate->findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();
    QApplication::processEvents();
    EXPECT_EQ(certificate->findChild<QLineEdit*>(QStringLiteral("txtSubjects"))->text(),
              QStringLiteral("Business Studies, Economics, Basic Mathematics, Accountancy"));
    for (const QString& f : faultsOf(certificate, frameOf(certificate))) faults << QStringLiteral("New TC, a student: ") + f;
    closeAll();

    // Settings > Courses > New Course on an empty course list.
    db().exec(QStringLiteral("DELETE FROM Schemes"));
    main.item(QStringLiteral("mnuSchoolInfo"))->trigger();
    QWidget* settingsWindow = workAreaWindow("frmSchoolInfo");
    ASSERT_NE(settingsWindow, nullptr);
    settingsWindow->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    settingsWindow->findChild<QPushButton*>(QStringLiteral("cmdNewCourse"))->click();
    // Each course in turn fills the subject lists of the editor.
    auto* course = settingsWindow->findChild<QComboBox*>(QStringLiteral("lstCourse"));
    ASSERT_NE(course, nullptr);
    for (int i = 0; i < course->count(); ++i) {
        course->setCurrentIndex(i);
        emit course->activated(i);
        for (const QString& f : testing_support::CutTexts(settingsWindow))
            if (!faults.contains(QStringLiteral("New Course: ") + f)) faults << QStringLiteral("New Course: ") + f;
    }
    closeAll();

    // Key List > Export to Excel: its panel.
    main.item(QStringLiteral("mnuKeyList"))->trigger();
    QWidget* keyList = workAreaWindow("frmKeyList");
    ASSERT_NE(keyList, nullptr);
    QAction* exportCommand = keyList->findChild<QAction*>(QStringLiteral("mnuExcelExport"));
    ASSERT_NE(exportCommand, nullptr);
    exportCommand->trigger();
    for (const QString& f : testing_support::CutTexts(keyList)) faults << QStringLiteral("Export to Excel: ") + f;
    closeAll();

    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
