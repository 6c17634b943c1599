/*
 * Builds the About dialog and the system information dialog it opens. frmAbout lays out the window
 * icon, title, version from version::dotted, description and the maker's address lines in a grid,
 * with the OK and System Info buttons in a column at the right. System Info runs frmSysInfo
 * modally over it. frmSysInfo shows SystemInfoLines, one per line, in a read-only text box. The
 * SQLCipher version is read from a throwaway in-memory database, so that line needs no open
 * register.
 */
#include "shell/frmAbout.h"

#include "platform/runtime/AppPaths.h"
#include "common/AppState.h"
#include "shell/Version.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace {

// A horizontal sunken frame that divides the grid rows; the layout it is added to takes ownership
// of it.
QFrame* etchedLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The SQLCipher version, asked of an in-memory database.
QString cipherVersion() {
    // The connection lives only for this call, and nothing is read from disk.
    sqlite3* mem = nullptr;
    QString version;
    if (sqlite3_open(":memory:", &mem) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(mem, "PRAGMA cipher_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // sqlite3_finalize accepts a null statement, so this runs even when prepare failed.
        sqlite3_finalize(st);
    }
    // Runs even when the open failed, because sqlite3_open can hand back a handle that must still
    // be released.
    sqlite3_close(mem);
    // An empty answer from a failed open, prepare or step is shown as unknown.
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

}  // namespace

// Each folder is shown as the application state holds it, without checking that it exists.
QStringList SystemInfoLines(const AppState& app) {
    return {
        QStringLiteral("Operating system: ") + QSysInfo::prettyProductName() + QStringLiteral(" (") +
            QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + u')',
        QStringLiteral("Qt: ") + QString::fromLatin1(qVersion()),
        QStringLiteral("SQLCipher: ") + cipherVersion() + QStringLiteral(" (SQLite ") +
            QString::fromLatin1(sqlite3_libversion()) + u')',
        QStringLiteral("Program folder: ") + paths::programFolder(),
        QStringLiteral("Data folder: ") + app.gDataFolder,
        QStringLiteral("Photo folder: ") + app.gPhotoFolder,
        QStringLiteral("Backup folder: ") + app.gBackupFolder,
    };
}

frmSysInfo::frmSysInfo(const AppState& app, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSysInfo"));
    setWindowTitle(QStringLiteral("System Information"));
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("txtInfo"));
    text->setReadOnly(true);
    // Joined with bare line feeds, so QPlainTextEdit shows each entry on its own line.
    text->setPlainText(SystemInfoLines(app).join(u'\n'));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    resize(560, 240);
}

frmAbout::frmAbout(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Tarneva Razuvo (PU) - a product of ") + maker::kShortName);

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Falls back to the style's computer icon when the application has no window icon set.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(48, 48));

    auto* lblTitle = new QLabel(QStringLiteral("PU College Students Information Management"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    auto* lblVersion = new QLabel(QStringLiteral("Version ") + version::dotted(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* lblDescription = new QLabel(QStringLiteral("Pre Universirty College student data management system."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    auto* label1 = new QLabel(maker::kAddress + u'\n' + maker::kEmail, this);
    label1->setObjectName(QStringLiteral("Label1"));

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // OK is the only default button, so Enter closes the box instead of opening System Info.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto* grid = new QGridLayout(this);
    // The icon spans the three rows of title, version and description.
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    grid->addWidget(etchedLine(this), 3, 0, 1, 2);
    grid->addWidget(label1, 4, 0, 1, 2);
    grid->addWidget(etchedLine(this), 5, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    // The button column sits in a third grid column beside the same three rows.
    grid->addLayout(buttons, 0, 2, 3, 1, Qt::AlignTop);
}

void frmAbout::StartSysInfo() {
    // Made on the stack and shown with exec, so the About box waits until System Info closes, and
    // the dialog is freed on return.
    frmSysInfo info(app_, this);
    info.exec();
}
