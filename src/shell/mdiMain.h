#pragma once
// The main window: a multiple-document window whose menus lead to every other window. It
// enables its menus by the signed-in user's rights and by the data present, lists the
// admission years, shows the composed background, and offers other windows the shared file
// dialog (comDlg), the download service (Inet1) and the Refresh operations they call when they
// close.

#include "shell/Background.h"
#include "common/CommonDialog.h"
#include "common/UrlReader.h"
#include "shell/MenuRules.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class YearMenuList;
struct AppState;

class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    // Makes the window and runs its load: message of the day and pictures, status bar, rights,
    // year lists and the data tests. Throws db::Error when a load-time query fails.
    explicit mdiMain(AppState& app, QWidget* parent = nullptr);
    ~mdiMain() override;

    // The one main window while it exists, else nullptr.
    static mdiMain* instance();
    // What ends the program when the window closes (QApplication::quit unless replaced).
    static void setQuitHandler(std::function<void()> quit);

    QMdiArea* mdiArea() const { return area_; }
    // A menu item (or a submenu's own item) by name; nullptr when there is none.
    QAction* item(const QString& name) const { return items_.value(name); }
    QMenu* submenu(const QString& name) const { return menus_.value(name); }
    // The year lists: mnuAdmRegister, mnuXAReg, mnuRepAdm, mnuXAdmRep.
    YearMenuList* yearList(const QString& name) const { return yearLists_.value(name); }
    // Status-bar panel 1 to 3.
    QLabel* panel(int index) const;

    void SetUserRights(qint16 mask);
    void ShowSignedInUser();
    // The data tests; other windows call these when they close.
    void RefreshRegisterMenus();
    void RefreshKeyListMenus();
    void RefreshEntryReportMenus(int mode);
    void RefreshStudentMenus();

    // Builds the Admission > Admission Register year list in columns of 10.
    void BuildYearMenus();
    // Picks the message of the day and loads the logo and the second picture.
    void LoadLogo();
    // Composes the background into the window's client area.
    void ComposeBackground();
    const MessageOfDay& messageOfDay() const { return message_; }
    // What the load could not save (the message of the day's shown flag on a full disk), for the
    // start-up's last check; empty when all was saved.
    const QString& loadFailure() const { return loadFailure_; }
    const QImage& background() const { return background_; }

    // The shared file dialog and download service of the window.
    CommonDialog comDlg() { return CommonDialog(this); }
    UrlReader& Inet1() { return inet_; }

    // The one instance of a window of the program, made when needed; nullptr when the program
    // has no such window yet.
    QWidget* windowFor(const QString& name);
    // Shows a window inside the main window without waiting, bringing it to the front.
    void showModeless(QWidget* window);
    // Shows a window and waits until it is closed.
    void showModal(QWidget* window);

    // Tells an open admission window that gRsStudent holds a new set (its invokable
    // studentsChanged()).
    static void StudentsChanged(QWidget* students);
    // The older register command: the students admitted in the year of tag (index 0: every
    // student) in the admission window, captioned "Admission Register", shown modally while the
    // main window is disabled. Throws db::Error.
    void OpenAdmissionRegister(int index, const QString& tag);
    // The transfer-certificate window with no student chosen ("0" in the tag of txtStudent),
    // shown modeless; no menu item reaches it.
    void OpenTCIssue();
    // The certificate launchers no menu item reaches: the certificates window (frmGenReport)
    // captioned for its certificate, shown without waiting, with several students selectable
    // or one at a time.
    void OpenCharacterCertificate();
    void OpenStudyDobCertificate();
    void OpenKannadaMediumCertificate();
    void OpenRuralCertificate();
    // The same captioned "Grameena Sindhutva Certificate", one student at a time, waiting until
    // it closes; several students are selectable again afterwards.
    void OpenGrameenaCertificate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void wireCommands();
    void command(const QString& name, std::function<bool()> available, std::function<void()> handler);
    void run(const std::function<void()>& handler);
    void applyMenuState();
    void fillRegisterLists();
    void applyYearListState();
    void setData(DataTest test);
    bool academicYearChecked();
    QString admissionYear() const;
    bool hasWindow(const QString& name) const;
    bool textBoxHasFocus() const;
    // Ends every open modal window (the innermost first); true when there was one.
    bool endModalWindows();

    // Commands shared by both registers.
    void newAdmissions(int kind);
    void verificationReport(int kind);
    void admissionStatistics(int kind, bool checkYear, bool byCaste);
    void tcRegister(int kind);
    void openRegisterYear(const QString& caption, int kind);
    void marksReport(const QString& caption, bool resultSheetControls, bool englishOn, bool smsOff);
    void keyListReport(bool addressLabels);
    void monthlyGrid(int mode);
    // The certificates window with its caption set and, when given, its student list's
    // selection (several rows or one); nullptr when the program has no such window.
    QWidget* certificateWindow(const QString& caption, std::optional<bool> severalStudents);

    AppState& app_;
    QMdiArea* area_;
    // The depth of running event loops at which the commands run (the lowest seen; -1 before the
    // first command): a deeper loop belongs to a modal window.
    int commandLoopLevel_ = -1;
    QLabel* panels_[3] = {};
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, YearMenuList*> yearLists_;
    QHash<QString, QPointer<QWidget>> windows_;
    MenuState state_;

    MessageOfDay message_;
    QString loadFailure_;
    QImage logo_;
    QImage secondPicture_;
    QImage background_;
    UrlReader inet_;
};

// The main window as start-up shows it: made (its load runs), titled and maximised. Gives what its
// load could not save, for the start-up's last check (empty when all was saved). Throws db::Error
// when the load cannot read what the window shows.
QString ShowMainWindow(AppState& app, const QString& title);
