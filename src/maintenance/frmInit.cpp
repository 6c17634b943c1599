/*
 * Runs the first-run wizard as a step machine in wizardStep_, which cmdNext_Click dispatches on.
 * Step 0 is the opening page, 1 the college code, 2 the institution details, 3 the contact details
 * and 4 the saved details. Step 5 is the server download and restore, retried by Next after a
 * failure, and step 6 a finished restore. Timer1_ serves twice: its first tick ends the opening
 * page, and while at step 5 every tick advances the download meter. Text boxes are tidied when
 * they lose focus through the event filter, and again by normalisePage before a page is checked.
 * Every way out passes through finish, which calls endProgram_ and closes the dialog. While
 * downloading_ is set, Back and Next do nothing and Cancel only requests a stop.
 */
#include "maintenance/frmInit.h"

#include "maintenance/FirstRunSetup.h"
#include "maintenance/MaintenanceError.h"
#include "maintenance/Restore.h"
#include "platform/db/Database.h"
#include "platform/net/Download.h"
#include "platform/net/NetSettings.h"
#include "platform/runtime/AppPaths.h"
#include "platform/runtime/DiskSpace.h"
#include "platform/runtime/OwnerOnly.h"
#include "platform/ui/Prompts.h"
#include "common/AppState.h"
#include "common/ProgramClip.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kDetailsTitle = QStringLiteral("College Details");

}  // namespace

frmInit::frmInit(AppState& app, std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent), app_(app), endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("frmInit"));
    setWindowTitle(QStringLiteral("Tarneva Razuvo PU - Installation Wizard"));
    setModal(true);

    // The opening page.
    opening_ = new QWidget(this);
    opening_->setObjectName(QStringLiteral("Picture1"));
    auto* openingLayout = new QVBoxLayout(opening_);
    auto* label2 = new QLabel(QStringLiteral("Intnitialising Tarneva Razuvo (PU)"), opening_);
    label2->setObjectName(QStringLiteral("Label2"));
    QFont big = label2->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    label2->setFont(big);
    auto* label3 = new QLabel(QStringLiteral("Tarneva Razuvo is configuring the software for first run"), opening_);
    label3->setObjectName(QStringLiteral("Label3"));
    openingLayout->addWidget(label2);
    openingLayout->addWidget(label3);

    // Step 1: the college code.
    Frame3_ = new QGroupBox(this);
    Frame3_->setObjectName(QStringLiteral("Frame3"));
    auto* codeForm = new QFormLayout(Frame3_);
    // addLine installs this dialog's event filter on each box, which is how focus loss tidies it.
    txtCode_ = addLine(Frame3_, codeForm, "txtCode", QStringLiteral("College Code"));
    txtCode_->setMaxLength(8);
    // The code names a file and goes into an address: letters and digits only (blanks around
    // it are trimmed when the focus leaves the box).
    txtCode_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\s*[A-Za-z0-9]*\\s*$")), txtCode_));
    chkServer_ = new QCheckBox(QStringLiteral("Restore the college's backup from the server"), Frame3_);
    chkServer_->setObjectName(QStringLiteral("chkServer"));
    codeForm->addRow(QString(), chkServer_);

    // Step 2: the college details.
    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* detailForm = new QFormLayout(Frame1_);
    txtName_ = addLine(Frame1_, detailForm, "txtName", QStringLiteral("Name"));
    txtPlace_ = addLine(Frame1_, detailForm, "txtPlace", QStringLiteral("Place"));
    txtAddress_ = new QPlainTextEdit(Frame1_);
    txtAddress_->setObjectName(QStringLiteral("txtAddress"));
    txtAddress_->setTabChangesFocus(true);
    txtAddress_->setFixedHeight(60);
    // The address box is not made by addLine, so it gets the filter here.
    txtAddress_->installEventFilter(this);
    detailForm->addRow(QStringLiteral("Address"), txtAddress_);
    txtTaluk_ = addLine(Frame1_, detailForm, "txtTaluk", QStringLiteral("Taluk"));
    lstDistrict_ = new QComboBox(Frame1_);
    lstDistrict_->setObjectName(QStringLiteral("lstDistrict"));
    lstDistrict_->addItems(DistrictNames());
    // Nothing is chosen until the user chooses.
    lstDistrict_->setCurrentIndex(-1);
    detailForm->addRow(QStringLiteral("District"), lstDistrict_);
    txtState_ = addLine(Frame1_, detailForm, "txtState", QStringLiteral("State"));
    txtPinCode_ = addLine(Frame1_, detailForm, "txtPinCode", QStringLiteral("Pin Code"));
    txtPinCode_->setMaxLength(6);

    // Step 3: the contact details.
    Frame2_ = new QGroupBox(this);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* contactForm = new QFormLayout(Frame2_);
    txtPhone_ = addLine(Frame2_, contactForm, "txtPhone", QStringLiteral("Phone No"));
    txtMobile_ = addLine(Frame2_, contactForm, "txtMobile", QStringLiteral("Principal Mobile No"));
    txtFax_ = addLine(Frame2_, contactForm, "txtFax", QStringLiteral("Fax No (If Any)"));
    txtEmail_ = addLine(Frame2_, contactForm, "txtEmail", QStringLiteral("eMail ID"));

    // The meter makes the progress line, bar and clip; adding them to this dialog's layouts places
    // them in the window.
    lblProg_ = meter_.line();
    ProgressBar1_ = meter_.bar();
    Animation1_ = meter_.animation();

    cmdBack_ = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack_->setObjectName(QStringLiteral("cmdBack"));
    cmdNext_ = new QPushButton(QStringLiteral("&Next"), this);
    cmdNext_->setObjectName(QStringLiteral("cmdNext"));
    // Being the default button, Next is pressed by Enter.
    cmdNext_->setDefault(true);
    cmdExit_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Animation1_);
    buttons->addStretch();
    buttons->addWidget(cmdBack_);
    buttons->addWidget(cmdNext_);
    buttons->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(opening_);
    layout->addWidget(Frame3_);
    layout->addWidget(Frame1_);
    layout->addWidget(Frame2_);
    layout->addStretch();
    layout->addWidget(lblProg_);
    layout->addWidget(ProgressBar1_);
    layout->addLayout(buttons);
    resize(520, 420);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    // Every 500 ms; the first tick, half a second after opening, shows the code page.
    Timer1_->setInterval(500);

    connect(cmdNext_, &QPushButton::clicked, this, &frmInit::cmdNext_Click);
    connect(cmdBack_, &QPushButton::clicked, this, &frmInit::cmdBack_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &frmInit::cmdExit_Click);
    connect(Timer1_, &QTimer::timeout, this, &frmInit::Timer1_Timer);

    // Load.
    wizardStep_ = 0;
    Frame1_->hide();
    Frame2_->hide();
    Frame3_->hide();
    cmdBack_->setEnabled(false);
    // Next stays off until the opening page has gone, and Back until there is a page to return to.
    cmdNext_->setEnabled(false);
    Timer1_->start();
}

// Creates a labelled line box in frame's form and returns it for the caller to keep.
QLineEdit* frmInit::addLine(QWidget* frame, QFormLayout* form, const char* name, const QString& label) {
    auto* box = new QLineEdit(frame);
    box->setObjectName(QLatin1String(name));
    box->installEventFilter(this);
    form->addRow(label, box);
    return box;
}

bool frmInit::eventFilter(QObject* watched, QEvent* event) {
    // Only watches for focus loss; the event is always passed on, never consumed.
    if (event->type() == QEvent::FocusOut) normalise(watched);
    return QDialog::eventFilter(watched, event);
}

void frmInit::normalise(QObject* box) {
    // Writing only when the text changed leaves the cursor and textChanged alone for boxes already
    // tidy.
    auto setLine = [](QLineEdit* line, const QString& text) {
        if (line->text() != text) line->setText(text);
    };
    // Each of these three pointers is a QLineEdit, so the cast matches. txtFax_ is in no branch
    // and stays as typed.
    if (box == txtCode_ || box == txtPlace_ || box == txtState_) {
        auto* line = static_cast<QLineEdit*>(box);
        setLine(line, TrimUpper(line->text()));
    } else if (box == txtTaluk_) {
        setLine(txtTaluk_, TrimProper(txtTaluk_->text()));
    } else if (box == txtName_ || box == txtPinCode_ || box == txtPhone_ || box == txtMobile_ || box == txtEmail_) {
        auto* line = static_cast<QLineEdit*>(box);
        setLine(line, line->text().trimmed());
    } else if (box == txtAddress_) {
        const QString trimmed = txtAddress_->toPlainText().trimmed();
        if (trimmed != txtAddress_->toPlainText()) txtAddress_->setPlainText(trimmed);
    }
}

void frmInit::normalisePage(int step) {
    // Pressing a button takes the focus from the box, which tidies it; a button pressed by a key
    // or by code does the same here.
    QList<QObject*> boxes;
    // Steps other than 1, 2 and 3 leave the list empty and tidy nothing.
    if (step == 1) boxes = {txtCode_};
    if (step == 2) boxes = {txtName_, txtPlace_, txtAddress_, txtTaluk_, txtState_, txtPinCode_};
    if (step == 3) boxes = {txtPhone_, txtMobile_, txtEmail_};
    for (QObject* box : boxes) normalise(box);
}

InstitutionDetails frmInit::details() const {
    InstitutionDetails d;
    // The code is trimmed and upper-cased here as well, so " ab12 " gives "AB12" even if the box
    // was never left.
    d.code = txtCode_->text().trimmed().toUpper();
    d.name = txtName_->text();
    d.place = txtPlace_->text();
    d.address = txtAddress_->toPlainText();
    d.taluk = txtTaluk_->text();
    // Index -1, nothing chosen, gives an empty district rather than the first name.
    d.district = lstDistrict_->currentIndex() >= 0 ? lstDistrict_->currentText() : QString();
    d.state = txtState_->text();
    d.pinCode = txtPinCode_->text();
    d.phone = txtPhone_->text();
    d.mobile = txtMobile_->text();
    d.fax = txtFax_->text();
    d.email = txtEmail_->text();
    return d;
}

void frmInit::Timer1_Timer() {
    // processEvents paints the code page before the step changes.
    if (wizardStep_ == 0) {
        Timer1_->stop();
        opening_->hide();
        Frame3_->show();
        cmdNext_->setEnabled(true);
        txtCode_->setFocus();
        QApplication::processEvents();
        wizardStep_ = 1;
        return;
    }
    // Ticks at steps other than 0 and 5 are ignored.
    if (wizardStep_ == 5) {
        meter_.tick();
    }
}

void frmInit::cmdNext_Click() {
    // The flag also stops a click delivered by processEvents during a download from starting
    // anything.
    if (downloading_) return;
    switch (wizardStep_) {
    case 0:
        Timer1_Timer();
        return;
    case 1: {
        normalisePage(1);
        const QString code = txtCode_->text().trimmed();
        // An empty or invalid code keeps step 1 without a message.
        if (code.isEmpty() || !IsValidCollegeCode(code.toUpper())) return;
        if (chkServer_->isChecked()) {
            if (net::serverBaseUrl().isEmpty()) {
                lblProg_->setText(QStringLiteral("The server address is not set"));
                return;
            }
            cmdBack_->setEnabled(true);
            // Step 5 is set first so timer ticks drive the meter, and so a failed restore leaves
            // Next at case 5, which retries.
            wizardStep_ = 5;
            restoreFromServer();
            return;
        }
        Frame1_->show();
        cmdBack_->setEnabled(true);
        wizardStep_ = 2;
        txtName_->setFocus();
        return;
    }
    case 2:
        normalisePage(2);
        // The second argument tells ValidatePage whether a district was chosen, which the details
        // alone cannot show.
        if (!ValidatePage(2, details(), lstDistrict_->currentIndex() >= 0)) {
            ui::msgBox(QStringLiteral("Enter All Contact details properly"), ui::Buttons::Ok, ui::Icon::Critical,
                       kDetailsTitle, this);
            return;
        }
        cmdBack_->setEnabled(true);
        Frame1_->hide();
        Frame2_->show();
        wizardStep_ = 3;
        cmdNext_->setText(QStringLiteral("Finish"));
        txtPhone_->setFocus();
        return;
    case 3:
        normalisePage(3);
        if (!ValidatePage(3, details(), lstDistrict_->currentIndex() >= 0)) {
            ui::msgBox(QStringLiteral("Enter All Contact details properly"), ui::Buttons::Ok, ui::Icon::Critical,
                       kDetailsTitle, this);
            return;
        }
        saveDetails();
        return;
    case 4:
    // Steps 4 and 6 are the done states; Next, now reading Finish, ends the program.
    case 6:
        finish();
        return;
    case 5:
        restoreFromServer();
        return;
    default:
        return;
    }
}

void frmInit::playAnimation(bool on) {
    if (on)
        PlayProgramClip(Animation1_, QStringLiteral("net.dat"), ClipRepeat::AsMade);
    else
        StopProgramClip(Animation1_);
}

// Step 4 is set only after a successful save, so finish shows the restart message. A failure keeps
// step 3 for another try.
void frmInit::saveDetails() {
    lblProg_->setText(QStringLiteral("Processing the data"));
    playAnimation(true);
    QApplication::processEvents();
    try {
        // The check turns a missing connection into the same error message as a failed save.
        if (!app_.gCn) throw MaintenanceError(QStringLiteral("The database is not open"));
        SaveInstitution(*app_.gCn, details(), app_.gCipherKey);
    } catch (const std::exception& e) {
        playAnimation(false);
        lblProg_->clear();
        ui::msgBox(QStringLiteral("The college details could not be saved:\r\n") + QString::fromUtf8(e.what()),
                   ui::Buttons::Ok, ui::Icon::Critical, kDetailsTitle, this);
        return;
    }
    lblProg_->setText(QStringLiteral("Now Software is Ready"));
    QApplication::processEvents();
    wizardStep_ = 4;
    finish();
}

void frmInit::restoreFromServer() {
    downloading_ = true;
    cmdNext_->setEnabled(false);
    meter_.start();
    QApplication::processEvents();
    Timer1_->start();

    // The file name is built as ServerArchiveName would build it: the upper-case code plus ".rar".
    const QString code = txtCode_->text().trimmed().toUpper();
    const QString url = ServerBackupUrl(net::serverBaseUrl(), code);
    const QString target = app_.gDataFolder + u'/' + code + QStringLiteral(".rar");
    // A college's backup may be large; it may not fill the data folder's disk.
    net::Options options = net::defaultOptions();
    // A download larger than this free space minus margin is refused rather than filling the disk.
    options.maxBytes = paths::FreeSpaceLessMargin(app_.gDataFolder);
    // The predicate is polled during the download; cmdExit_Click sets the flag it reads.
    const net::Result result = meter_.download(url, target, options, [this] { return cancelRequested_; });
    Timer1_->stop();
    downloading_ = false;
    // Applied whether or not the download succeeded, before the file is removed or used.
    paths::MakeOwnerOnly(target);
    cmdNext_->setEnabled(true);
    // A cancel ends the program at step 5, so finish shows no restart message.
    if (cancelRequested_) {
        QFile::remove(target);
        finish();
        return;
    }
    // A backup is a database: anything under 1000 bytes is not one.
    if (!result.ok || result.received < 1000) {
        lblProg_->setText(QStringLiteral("Download Filed !"));
        return;
    }

    lblProg_->setText(QStringLiteral("Updating the software.. wait for a while.."));
    // The live connection is closed before RestoreDatabase puts the archive's database in the
    // place of pua.
    CloseDatabase(app_);
    QApplication::processEvents();
    QString failure;
    try {
        // The archive has no password; the key gDbPassword is what the restored database must open
        // with.
        RestoreDatabase(target, QString(), app_.gDataFolder, app_.gDbPassword);
    } catch (const MaintenanceError& e) {
        failure = e.message();
    }
    // The downloaded archive is deleted whether or not the restore succeeded.
    QFile::remove(target);
    QApplication::processEvents();
    if (!failure.isEmpty()) {
        // The old database is as it was; the step stays, so Next fetches the backup again.
        try {
            app_.gCn = OpenCollegeDatabase(app_.gDataFolder + QStringLiteral("/pua"), app_.gDbPassword);
        } catch (const db::Error&) {
        }
        lblProg_->setText(QStringLiteral("The server backup could not be restored: ") + failure);
        return;
    }
    // After success the database stays closed; step 6 makes Next end the program so it restarts on
    // the restored data.
    wizardStep_ = 6;
    lblProg_->setText(QStringLiteral("Now Software is Ready"));
    cmdNext_->setText(QStringLiteral("Finish"));
    cmdBack_->setEnabled(false);
}

// Only steps 3 and 2 step back. Going from 2 to 1 leaves the code page shown, because it is never
// hidden, and keeps the entries already typed.
void frmInit::cmdBack_Click() {
    if (downloading_) return;
    if (wizardStep_ == 3) {
        cmdNext_->setText(QStringLiteral("&Next"));
        wizardStep_ = 2;
        Frame1_->show();
        Frame2_->hide();
    } else if (wizardStep_ == 2) {
        wizardStep_ = 1;
        Frame1_->hide();
        cmdBack_->setEnabled(false);
    }
}

void frmInit::finish() {
    // The restart message is shown only after details were saved or a backup restored; a cancel
    // ends silently.
    if (wizardStep_ == 4 || wizardStep_ == 6)
        ui::msgBox(QStringLiteral("Now quitting the application\r\nPlease restart the application"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Tarneva PU"), this);
    // Set before endProgram_ runs, so the closeEvent caused by done() is let through.
    ended_ = true;
    if (endProgram_) endProgram_();
    done(QDialog::Rejected);
}

void frmInit::cmdExit_Click() {
    // The stop takes effect when meter_.download returns to restoreFromServer, which then removes
    // the file and finishes.
    if (downloading_) {
        // The download stops and the program ends when it has.
        cancelRequested_ = true;
        return;
    }
    // The guard keeps finish from running twice, for example through Cancel and then the close
    // box.
    if (!ended_) finish();
}

// Escape calls reject, so it behaves like Cancel and ends the program.
void frmInit::reject() { cmdExit_Click(); }

void frmInit::closeEvent(QCloseEvent* event) {
    // The close box is Cancel: the program ends without saving.
    if (!ended_) {
        // Ignoring the event keeps the window open until finish has ended the program and set
        // ended_.
        event->ignore();
        cmdExit_Click();
        return;
    }
    QDialog::closeEvent(event);
}
