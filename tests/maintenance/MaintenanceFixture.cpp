/*
 * Builds, for each test, a college installed in temporary folders: the template copied as pua, the
 * shared state start-up would fill (data, backup and photo folders, database password, cipher key)
 * and an open connection to pua, which the destructor drops. The helpers make further template
 * copies carrying a marker text in MSSysInfo.F01 and read markers back, plant the files a killed
 * run leaves, check permissions, read and write files, and run other programs with a time limit.
 */
#include "MaintenanceFixture.h"

#include "platform/db/Database.h"
#include "common/CryptText.h"
#include "common/FileHelpers.h"
#include "common/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// The data folder has to exist before the template can be copied into it as pua.
MaintenanceFixture::MaintenanceFixture() {
    QDir().mkpath(folders_.dataFolder());
    CopyFileTo(folders_.programFolder() + QStringLiteral("/sysinc.dat"), pua());
    app_.gDataFolder = folders_.dataFolder();
    app_.gDbPassword = settings::databasePassword();
    app_.gCipherKey = CipherKeyFromSettings();
    app_.gBackupFolder = data(QStringLiteral("Backup"));
    app_.gPhotoFolder = data(QStringLiteral("Photo"));
    QDir().mkpath(app_.gBackupFolder);
    QDir().mkpath(app_.gPhotoFolder);
    // As the program opens it: under its write-ahead log.
    app_.gCn = OpenCollegeDatabase(pua(), app_.gDbPassword);
}

// The connection is closed here, before any member is destroyed, so pua is no longer held open
// when the temporary folders are torn down.
MaintenanceFixture::~MaintenanceFixture() { app_.gCn.reset(); }

QString MaintenanceFixture::makeDatabase(const QString& path, const QString& marker, const QByteArray& key) const {
    // An earlier file at path is removed first, so the copy always starts from the template.
    QFile::remove(path);
    CopyFileTo(folders_.programFolder() + QStringLiteral("/sysinc.dat"), path);
    // The copy is opened with the template's own key; only a non-empty key re-encrypts it
    // afterwards, so the default leaves it under the template key.
    auto cn = db::Database::open(path, settings::kTemplateKey.toUtf8());
    cn->exec(QStringLiteral("UPDATE MSSysInfo SET F01=? WHERE ID=1"), {marker});
    if (!key.isEmpty()) cn->rekey(key);
    return path;
}

QString MaintenanceFixture::markerOf(const QString& path, const QByteArray& key) const {
    try {
        // An empty key means the program's database password, the one pua is opened with in the
        // constructor.
        auto cn = db::Database::open(path, key.isEmpty() ? app_.gDbPassword.toUtf8() : key);
        return cn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString();
    } catch (const db::Error& e) {
        return QStringLiteral("<error: %1>").arg(e.message());
    }
}

void MaintenanceFixture::setMarker(const QString& marker) {
    app_.gCn->exec(QStringLiteral("UPDATE MSSysInfo SET F01=? WHERE ID=1"), {marker});
}

QStringList MaintenanceFixture::leaveStaleWorkFiles() const {
    const QStringList files = {data(QStringLiteral("pua.restoring")), data(QStringLiteral("CXVAODFJQTMFBGO")),
                               data(QStringLiteral("CXVAODFJQTMFBGO-journal"))};
    for (const QString& file : files) write(file, "left by a killed run");
    return files;
}

bool MaintenanceFixture::ownerOnly(const QString& path) {
    const QFileInfo info(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // All group and other bits must be clear and the owner must be able to read; a path that does
    // not exist gives false.
    return info.exists() && (info.permissions() & others) == 0 && (info.permissions() & QFileDevice::ReadOwner);
}

QByteArray MaintenanceFixture::read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so it never compares equal to empty
    // contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void MaintenanceFixture::write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed open ends only this helper, not the calling test; the failure is still recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

int MaintenanceFixture::run(const QString& program, const QStringList& args, QByteArray* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A program still running after 60 seconds gives -1, and output is left untouched.
    if (!p.waitForFinished(60000)) return -1;
    if (output) *output = p.readAll();
    // A crash also gives -1, so only a normal exit reports the program's own code.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
