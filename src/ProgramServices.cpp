#include "ProgramServices.h"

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
#include "common/AppState.h"
#include "exams/frmHallTicket.h"
#include "exams/frmMarksRep.h"
#include "exams/frmTimeTable.h"
#include "fees/frmFeeReciept.h"
#include "maintenance/BackupCommand.h"
#include "maintenance/PortalWindow.h"
#include "maintenance/frmRestore.h"
#include "maintenance/frmUpdate.h"
#include "maintenance/frmUpload.h"
#include "messaging/frmSMS.h"
#include "messaging/frmSMSMessenger.h"
#include "platform/db/Database.h"
#include "records/frmDetail.h"
#include "records/frmGenReport.h"
#include "records/frmTCIssueReg.h"
#include "records/frmTCReg.h"
#include "reports/AdmissionStatistics.h"
#include "reports/ReportLaunchers.h"
#include "settings/InstitutionSheet.h"
#include "settings/frmSchoolInfo.h"
#include "settings/frmStaff.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"
#include "spreadsheets/frmXLImport.h"

#include <QCoreApplication>

void RegisterProgramServices() {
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
}
