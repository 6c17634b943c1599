// Import Student Photo: the source folder and its files, the choices of numbering, register and
// year, and the run with its log and progress.

#include "admission/frmPhotoImport.h"

#include "admission/PhotoImport.h"
#include "common/AppState.h"
#include "common/BrowseForFolder.h"
#include "common/PictureFiles.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The title used for the window and for every message it shows.
const QString kImportTitle = QStringLiteral("Import Student Photo");

// Builds one of the window's choice lists, named for lookup, filled and with nothing chosen.
QComboBox* importList(QWidget* parent, const char* name, const QStringList& items) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    // Nothing chosen until the user chooses (a combo box would take its first entry by itself).
    list->setCurrentIndex(-1);
    // The lists size to about 20 characters rather than to their longest entry.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(20);
    return list;
}

}  // namespace

frmPhotoImport::frmPhotoImport(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    buildWindow();
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { showPreview(item->text()); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImportClick(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelpClick(); });
    // Close goes through closeEvent, which holds the window open while a run is in progress.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // load needs lstAdmYear, so it runs after buildWindow.
    load();
}

QWidget* MakePhotoImportWindow(AppState& app, QWidget* parent) {
    auto* w = new frmPhotoImport(app, parent);
    // The window deletes itself once closed, so the returned pointer must not be used after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

void frmPhotoImport::buildWindow() {
    setObjectName(QStringLiteral("frmPhotoImport"));
    setWindowTitle(kImportTitle);
    setModal(true);

    const char* labelTexts[3] = {"Student Photo Source", "Photo numbering is Based on", "Admission Register"};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(labelTexts[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    }
    // The source folder, chosen through the folder picker.
    Dir1 = new QLineEdit(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    // The folder cannot be typed; only the trailing action sets it, through chooseFolder.
    Dir1->setReadOnly(true);
    QAction* browse = Dir1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    browse->setToolTip(QStringLiteral("Student Photo Source"));
    connect(browse, &QAction::triggered, this, [this] { chooseFolder(); });
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    lblFiles = new QLabel(QStringLiteral("Total Files:"), this);
    lblFiles->setObjectName(QStringLiteral("lblFiles"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A fixed frame, into whose contents rect each preview is scaled.
    Image1->setFixedSize(140, 180);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);

    lstImport = importList(this, "lstImport", {QStringLiteral("Admission Number"), QStringLiteral("Serial Number")});
    lstAdmReg = importList(this, "lstAdmReg", {QStringLiteral("Regular Admission"), QStringLiteral("External Admission")});
    lstAdmYear = importList(this, "lstAdmYear", {});
    lstAdmYear->setMinimumContentsLength(6);
    chkOverWrite = new QCheckBox(QStringLiteral("Over write if Photo already Exists"), this);
    chkOverWrite->setObjectName(QStringLiteral("chkOverWrite"));
    chkLog = new QCheckBox(QStringLiteral("Show file Import Log"), this);
    chkLog->setObjectName(QStringLiteral("chkLog"));
    prgBar = new QProgressBar(this);
    prgBar->setObjectName(QStringLiteral("prgBar"));
    // A placeholder range until a run sets the range to the file count.
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    prgBar->setTextVisible(false);
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setReadOnly(true);
    cmdImport = new QPushButton(QStringLiteral("Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* source = new QVBoxLayout;
    source->addWidget(Label1[0]);
    source->addWidget(Dir1);
    source->addWidget(File1, 1);
    source->addWidget(lblFiles);

    auto* choices = new QVBoxLayout;
    choices->addWidget(Label1[1]);
    choices->addWidget(lstImport);
    choices->addWidget(Label1[2]);
    auto* registerRow = new QHBoxLayout;
    registerRow->addWidget(lstAdmReg);
    registerRow->addWidget(lstAdmYear);
    choices->addLayout(registerRow);
    choices->addWidget(chkOverWrite);
    choices->addWidget(chkLog);
    choices->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(source, 1);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(choices);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addWidget(prgBar);
    layout->addWidget(txtLog, 2);
    layout->addLayout(buttons);
    resize(780, 520);
}

void frmPhotoImport::load() {
    try {
        lstAdmYear->clear();
        lstAdmYear->addItems(admission::PhotoImportYears(app_));
        // With no years, nothing is chosen, and Import does nothing.
        lstAdmYear->setCurrentIndex(lstAdmYear->count() > 0 ? 0 : -1);
    } catch (const db::Error& e) {
        ui::critical(e.message(), kImportTitle, this);
    }
}

void frmPhotoImport::chooseFolder() {
    const QString folder = BrowseForFolder(this, QStringLiteral("Student Photo Source"));
    // An empty result is taken as cancel, and the earlier folder stays.
    if (!folder.isEmpty()) Dir1Change(folder);
}

void frmPhotoImport::Dir1Change(const QString& folder) {
    // folder_ is the folder used for previews and for the import; the file list is replaced, not
    // added to.
    folder_ = folder;
    Dir1->setText(folder);
    File1->clear();
    File1->addItems(admission::PhotoImportFiles(folder));
    lblFiles->setText(QStringLiteral("Total Files: ") + QString::number(File1->count()));
}

void frmPhotoImport::showPreview(const QString& fileName) {
    // A file that does not read as a picture clears the preview instead of leaving the last one
    // shown.
    const QImage image = pictures::ReadPicture(folder_ + u'/' + fileName);
    if (image.isNull()) {
        Image1->clear();
        return;
    }
    // The picture keeps its proportions, so it may not fill both sides of the frame.
    Image1->setPixmap(QPixmap::fromImage(image.scaled(Image1->contentsRect().size(), Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation)));
}

void frmPhotoImport::cmdHelpClick() {
    ui::msgBox(QStringLiteral("The selected photos are attached to the students admission register of selected year "),
               ui::Buttons::Ok, ui::Icon::None, ui::kAppTitle, this);
}

void frmPhotoImport::cmdImportClick() {
    const int n = File1->count();
    // A run in progress, an empty file list or no year chosen ends here with nothing done.
    if (running_ || n == 0 || lstAdmYear->currentIndex() < 0) return;
    admission::PhotoImportChoice choice;
    // No numbering choice (-1) counts as serial numbering; the register position goes to the
    // importer as it stands, -1 included.
    choice.byAdmissionNumber = lstImport->currentIndex() == 0;
    choice.registerIndex = lstAdmReg->currentIndex();
    choice.year = lstAdmYear->currentText().toInt();
    choice.overwrite = chkOverWrite->isChecked();
    prgBar->setRange(0, n);
    prgBar->setValue(0);
    txtLog->clear();
    running_ = true;
    cmdImport->setEnabled(false);
    int failed = 0;
    try {
        admission::PhotoImporter importer(app_, folder_, choice);
        // The loop stops early when a close was asked during the run.
        for (int i = 0; i < n && !closeAsked_; ++i) {
            const std::optional<QString> line = importer.importFile(File1->item(i)->text());
            if (line) {
                // processEvents lets the window repaint and take a Close click mid-run, which
                // reaches closeEvent and sets closeAsked_; it runs only when a file produced a log
                // line.
                QApplication::processEvents();
                txtLog->moveCursor(QTextCursor::End);
                // CRLF line ends become LF before the text goes into the log.
                txtLog->insertPlainText(QString(*line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                QApplication::processEvents();
            }
            // The bar shows i after file i, so its last value is n-1.
            prgBar->setValue(i);
        }
        // The failure count is read only when the loop ends without throwing.
        failed = importer.failedCopies();
    } catch (const db::Error& e) {
        ui::critical(e.message(), kImportTitle, this);
    }
    // Reached after a success or a caught error alike, so Import becomes usable again either way.
    running_ = false;
    cmdImport->setEnabled(true);
    if (failed > 0)
        ui::msgBox(QString::number(failed) + QStringLiteral(" photo files could not be copied to ") +
                       pictures::StudentPictureFolder(app_.gPhotoFolder, app_.gDataFolder, choice.year),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kImportTitle, this);
    // A close asked during the run happens now; running_ is false, so closeEvent accepts it.
    if (closeAsked_) close();
}

void frmPhotoImport::closeEvent(QCloseEvent* event) {
    // A run in progress ends after its current file, and the window closes then.
    if (running_) {
        // The ignored event keeps the window open; cmdImportClick sees the flag, stops after the
        // current file, and then closes the window.
        closeAsked_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
