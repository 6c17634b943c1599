#pragma once
// What the main window's commands reach in the other subsystems: their windows, made on
// demand, and their report and statistics procedures. Each subsystem supplies its own entries
// when the program starts (main.cpp), so the shell does not depend on the subsystems built on
// it. A command whose window or procedure has no entry yet stays disabled.
//
// Windows learn their mode the way the menu commands set it: the window caption, the states of
// child controls found by objectName ("chkEnglish", the array element "optType_0"), the
// property "Tag" of the window or of a child control, and invokable procedures
// (Q_INVOKABLE ExportMarksEntrySheet(QString, bool) of frmXLImport).

#include <QHash>
#include <QString>

#include <functional>

class QWidget;
struct AppState;

struct MainWindowServices {
    // Makes the window named (frmStudents, frmMarksRep, ...); the main window keeps the one
    // instance until it closes. A window closed by its user should be deleted on close
    // (Qt::WA_DeleteOnClose) so that the next opening loads it anew. A window made with the
    // given parent opens inside the main window when shown without waiting; one made without a
    // parent stays a top-level window of its own and may outlive the main window.
    using WindowFactory = std::function<QWidget*(AppState&, QWidget* parent)>;
    QHash<QString, WindowFactory> windows;

    // A report window on the template with a selection formula (may be empty).
    std::function<void(AppState&, const QString& templateFile, const QString& formula)> showReport;
    // The first-year admissions of the current admission year and register gExt; useYear also
    // sets the report parameter "AccYear".
    std::function<void(AppState&, const QString& templateFile, bool useYear)> showSpecialReport;
    // The admission register of one year (0: every year).
    std::function<void(AppState&, qint16 year)> showAdmRegReport;
    // Admission statistics of register gExt. The length of the year text chooses the source:
    // four characters (a calendar year) count the register, any other the key list of that year.
    std::function<void(AppState&, const QString& year, bool detailed)> buildAdmStatByCategory;
    std::function<void(AppState&, const QString& year, bool detailed)> buildAdmStatByCaste;
    std::function<void(AppState&)> buildSelectionList;
    // The System > Backup command.
    std::function<void(AppState&, QWidget* mainWindow)> backup;
    // The institution information sheet.
    std::function<void(AppState&)> showInstitutionSheet;
    // The settings window's hidden Refresh List: clears the class rows of students no longer in
    // the register, for the academic year, and gives the message to show (empty when nothing was
    // found). Throws db::Error.
    std::function<QString(AppState&)> clearOrphanClassRows;
    // The receipt book of one student (its sid).
    std::function<void(AppState&, qint32 sid)> showFeeReceiptForm;
};

// The one set of services of the program (empty until the subsystems fill it).
MainWindowServices& mainWindowServices();
