// The program's entry: the splash window, the start-up sequence, then the message loop.

#include "admission/SelectionList.h"
#include "admission/frmPhotoImport.h"
#include "admission/frmStudents.h"
#include "attendance/frmAttReport.h"
#include "attendance/frmAttend.h"
#include "attendance/frmAttendm.h"
#include "classlists/ClassRowCleanUp.h"
#include "classlists/frmKeyList.h"
#include "classlists/frmPromotion.h"
#include "classlists/frmRepKeyList.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "reports/AdmissionStatistics.h"
#include "reports/ReportLaunchers.h"
#include "common/AppState.h"
#include "shell/MainWindowServices.h"
#include "shell/StartUp.h"
#include "shell/SingleInstance.h"
#include "shell/frmLogin.h"
#include "common/frmProgress.h"
#include "shell/frmSplash.h"
#include "exams/frmHallTicket.h"
#include "exams/frmMarksRep.h"
#include "fees/frmFeeReciept.h"
#include "exams/frmTimeTable.h"
#include "maintenance/BackupCommand.h"
#include "maintenance/frmInit.h"
#include "maintenance/frmRestore.h"
#include "maintenance/PortalWindow.h"
#include "maintenance/frmUpdate.h"
#include "maintenance/frmUpload.h"
#include "messaging/frmSMS.h"
#include "messaging/frmSMSMessenger.h"
#include "records/frmTCIssueReg.h"
#include "records/frmTCReg.h"
#include "records/frmDetail.h"
#include "records/frmGenReport.h"
#include "settings/InstitutionSheet.h"
#include "settings/frmSchoolInfo.h"
#include "settings/frmStaff.h"
#include "spreadsheets/frmXLImport.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <unistd.h>


int main(int argc, char** argv) {
    // The web engine's browser process refuses its sandbox to root and ends the whole program at
    // the first page; a normal user keeps the sandbox.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine comes with the portal window's plugin, after the application object: it
    // needs the shared graphics contexts asked for here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("TRNV"));
    QApplication::setApplicationName(QStringLiteral("PITTING"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarneva PU"));

    AppState app;
    SingleInstance single;

    // The report procedures that the main window's menus reach.
    MainWindowServices& services = mainWindowServices();
    services.showReport = [](AppState& state, const QString& file, const QString& formula) {
        ShowReport(state, file, formula, mdiMain::instance());
    };
    services.showSpecialReport = [](AppState& state, const QString& file, bool withYear) {
        ShowSpecialReport(state, file, withYear, mdiMain::instance());
    };
    services.showAdmRegReport = [](AppState& state, qint16 year) { ShowAdmRegReport(state, year, mdiMain::instance()); };
    services.buildAdmStatByCategory = [](AppState& state, const QString& year, bool detailed) {
        BuildAdmStatByCategory(state, year, detailed, mdiMain::instance());
    };
    services.buildAdmStatByCaste = [](AppState& state, const QString& year, bool detailed) {
        BuildAdmStatByCaste(state, year, detailed, mdiMain::instance());
    };
    // System > Settings and the institution information sheet.
    services.windows.insert(QStringLiteral("frmSchoolInfo"),
                            [](AppState& state, QWidget* parent) { return MakeSchoolInfoWindow(state, parent); });
    services.showInstitutionSheet = [](AppState& state) { ShowInstitutionSheet(state, mdiMain::instance()); };
    services.clearOrphanClassRows = [](AppState& state) {
        return classlists::PurgeOrphanClassRowsTold(state.db(), state.gAcademicYear);
    };
    // The admission window: New Admissions and the Admission Register year lists.
    services.windows.insert(QStringLiteral("frmStudents"),
                            [](AppState& state, QWidget* parent) { return MakeStudentsWindow(state, parent); });
    // Admission > Student Selection List: the work tables of "SelectionList.rpt"; a failed build throws.
    services.buildSelectionList = [](AppState& state) { admission::BuildSelectionList(state); };
    // Admission > Import Photo.
    services.windows.insert(QStringLiteral("frmPhotoImport"),
                            [](AppState& state, QWidget* parent) { return MakePhotoImportWindow(state, parent); });
    // Academic > Allot Students to Class and Supplimentry Candidates.
    services.windows.insert(QStringLiteral("frmPromotion"),
                            [](AppState& state, QWidget* parent) { return MakePromotionWindow(state, parent); });
    // Academic > Key List: the key-list browser.
    services.windows.insert(QStringLiteral("frmKeyList"),
                            [](AppState& state, QWidget* parent) { return MakeKeyListWindow(state, parent); });
    // Reports > Key List and Reports > Office Use > Address Labels: the one key-list report window.
    services.windows.insert(QStringLiteral("frmRepKeyList"),
                            [](AppState& state, QWidget* parent) { return MakeRepKeyListWindow(state, parent); });
    // Academic > Examination Time Table.
    services.windows.insert(QStringLiteral("frmTimeTable"),
                            [](AppState& state, QWidget* parent) { return MakeTimeTableWindow(state, parent); });
    // Reports > Office Use > Hall Ticket.
    services.windows.insert(QStringLiteral("frmHallTicket"),
                            [](AppState& state, QWidget* parent) { return MakeHallTicketWindow(state, parent); });
    // Reports > Marks Statement (and the other examination reports): the marks report window.
    services.windows.insert(QStringLiteral("frmMarksRep"),
                            [](AppState& state, QWidget* parent) { return MakeMarksReportWindow(state, parent); });
    // Staff Information > Staff Register.
    services.windows.insert(QStringLiteral("frmStaff"),
                            [](AppState& state, QWidget* parent) -> QWidget* { return new frmStaff(state, parent); });
    // Admission > Import Students.
    services.windows.insert(QStringLiteral("frmXLImport"),
                            [](AppState& state, QWidget* parent) -> QWidget* { return new frmXLImport(state, parent); });
    // Admission and External Admission > TC Register, and the one transfer-certificate window.
    services.windows.insert(QStringLiteral("frmTCReg"),
                            [](AppState& state, QWidget* parent) { return MakeTCRegisterWindow(state, parent); });
    services.windows.insert(QStringLiteral("frmTCIssueReg"), [](AppState& state, QWidget* parent) -> QWidget* {
        return frmTCIssueReg::instanceFor(state, parent);
    });
    // Academic > Attendance Entry > Daily Attendance.
    services.windows.insert(QStringLiteral("frmAttend"),
                            [](AppState& state, QWidget* parent) { return MakeAttendWindow(state, parent); });
    // Reports > Attendance Report.
    services.windows.insert(QStringLiteral("frmAttReport"), MakeAttendanceReportWindow);
    // Academic > Attendance Entry > Monthly Attendance and Academic > Marks Entry, in the mode the
    // command sets.
    services.windows.insert(QStringLiteral("frmAttendm"),
                            [](AppState& state, QWidget* parent) { return MakeAttendmWindow(state, parent); });
    // Admission > Fee Reciepts: the receipt book of all students; Pay Fee: the book of one student.
    services.windows.insert(QStringLiteral("frmFeeReciept"), [](AppState& state, QWidget* parent) -> QWidget* {
        auto* book = new frmFeeReciept(state, parent);
        book->setAttribute(Qt::WA_DeleteOnClose);
        return book;
    });
    services.showFeeReceiptForm = [](AppState& state, qint32 sid) { ShowFeeReceiptForm(state, sid, mdiMain::instance()); };
    // Short Messages > Send SMS: the modem sender window.
    services.windows.insert(QStringLiteral("frmSMSMessenger"),
                            [](AppState& state, QWidget* parent) -> QWidget* { return new frmSMSMessenger(state, parent); });
    // Short Messages > SMS Center: the outbox browser and composer.
    services.windows.insert(QStringLiteral("frmSMS"),
                            [](AppState& state, QWidget* parent) { return MakeSmsCentreWindow(state, parent); });

    // Reports > Student Reports.
    services.windows.insert(QStringLiteral("frmDetail"),
                            [](AppState& state, QWidget* parent) { return MakeDetailWindow(state, parent); });
    // Reports > Office Use > Identity Card and Student Admission Abstract: the certificates window.
    services.windows.insert(QStringLiteral("frmGenReport"),
                            [](AppState& state, QWidget* parent) { return MakeGenReportWindow(state, parent); });

    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    QApplication::processEvents();

    StartUpHooks hooks;
    hooks.anotherCopyRunning = [&] { return single.anotherCopyRunning(); };
    hooks.setAcademicYearLabel = [&](const QString& text) {
        if (splash) splash->lblAccYear()->setText(text);
    };
    hooks.setInstitutionLabel = [&](const QString& text) {
        if (splash) splash->lblInstitution()->setText(text);
    };
    hooks.processEvents = [] { QApplication::processEvents(); };
    hooks.closeSplash = [&] {
        delete splash.data();
        frmProgress::unload();
    };
    hooks.signIn = [&] {
        frmLogin login(app);
        return login.exec() == QDialog::Accepted;
    };
    hooks.showMainWindow = [&](const QString& title) {
        try {
            auto* window = new mdiMain(app);
            window->setWindowTitle(title);
            window->showMaximized();
        } catch (const db::Error& e) {
            // The main window could not read what it shows: the start cannot go on.
            ui::msgBox(QStringLiteral("<#7503>Error in system initialisation\r\n") + e.message(), ui::Buttons::Ok,
                       ui::Icon::Critical, QStringLiteral("Error"));
            CloseDatabase(app);
            QTimer::singleShot(0, &application, &QApplication::quit);
        }
    };
    hooks.sleepMs = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    // The System menu's Backup and Restore.
    mainWindowServices().backup = [](AppState& state, QWidget* mainWindow) { mnuSysBackup_Click(state, mainWindow); };
    mainWindowServices().windows.insert(QStringLiteral("frmRestore"),
                                        [](AppState& state, QWidget*) { return MakeRestoreWindow(state); });
    // Help > Update and System > Upload to Server: a new window for each use. Once the updater
    // runs, the program ends at once.
    mainWindowServices().windows.insert(QStringLiteral("frmUpdate"), [](AppState& state, QWidget* parent) -> QWidget* {
        auto* window = new frmUpdate(state, UpdateHooks{[&state] {
                                         CloseDatabase(state);
                                         QCoreApplication::exit(0);
                                     }},
                                     parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    mainWindowServices().windows.insert(QStringLiteral("frmUpload"), [](AppState& state, QWidget* parent) -> QWidget* {
        auto* window = new frmUpload(state, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    // System > Submit Student Data: the portal form filler.
    mainWindowServices().windows.insert(QStringLiteral("frmSyncInfo"),
                                        [](AppState& state, QWidget* parent) { return MakeSyncInfoWindow(state, parent); });
    // After the crash prompt: the restore window, returning to the waiting start-up.
    hooks.showRestore = [&] {
        frmRestore window(app, frmRestore::Mode::Crash);
        window.exec();
    };
    // A new installation: the wizard, every way out of which ends the program.
    hooks.showFirstRunWizard = [&] {
        bool ended = false;
        frmInit wizard(app, [&] { ended = true; });
        wizard.exec();
        return !ended;
    };
    // A restore from the running program starts the program again on the restored data: the
    // main window is unloaded (which closes the database without ending the program) and the
    // start-up sequence runs again with a new sign-in.
    SetProgramRestart([&] {
        QApplication::setQuitOnLastWindowClosed(false);
        app.gRestoring = true;
        if (mdiMain* window = mdiMain::instance()) window->close();
        QApplication::processEvents();
        QThread::msleep(1000);
        const StartUpResult result = StartUp(app, hooks);
        frmProgress::unload();
        app.gRestoring = false;
        QApplication::setQuitOnLastWindowClosed(true);
        if (result == StartUpResult::Ended) QTimer::singleShot(0, &application, &QApplication::quit);
    });

    if (StartUp(app, hooks) == StartUpResult::Ended) return 0;
    return QApplication::exec();
}
