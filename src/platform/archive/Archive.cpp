#include "platform/archive/Archive.h"

#include "platform/runtime/DiskSpace.h"
#include "platform/runtime/OwnerOnly.h"

#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace archive {

ArchiveError::ArchiveError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

QString zipMessage(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

QString archiveMessage(zip_t* za) { return zipMessage(zip_get_error(za)); }

[[noreturn]] void fail(const QString& archivePath, const QString& what) {
    throw ArchiveError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(archivePath), what));
}

struct Closer {
    void operator()(zip_t* za) const {
        if (za) zip_discard(za);
    }
};
using ArchiveHandle = std::unique_ptr<zip_t, Closer>;

ArchiveHandle openArchive(const QString& path, int flags) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString message = zipMessage(&error);
        zip_error_fini(&error);
        fail(path, message);
    }
    return ArchiveHandle(za);
}

// Opens the archive to be written anew: whatever it held before is dropped. A file there that
// is not an archive is refused rather than written over.
ArchiveHandle openForRewrite(const QString& path) {
    if (QFileInfo::exists(path)) openArchive(path, ZIP_RDONLY);
    return openArchive(path, ZIP_CREATE | ZIP_TRUNCATE);
}

void storeUncompressed(zip_t* za, const QString& archivePath, zip_int64_t index) {
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
        fail(archivePath, archiveMessage(za));
}

// Writes the archive out; zip_close replaces the file only once the new one is complete.
// The archive is the user's alone.
void closeArchive(ArchiveHandle& za, const QString& path) {
    if (zip_close(za.get()) != 0) fail(path, archiveMessage(za.get()));
    za.release();
    paths::MakeOwnerOnly(path);
}

zip_int64_t addOne(zip_t* za, const QString& archivePath, const QString& file, const QString& name,
                   const QString& password) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(QFile::encodeName(file).constData(), 0, -1, &error);
    if (!source) {
        const QString message = zipMessage(&error);
        zip_error_fini(&error);
        fail(archivePath, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), message));
    }
    zip_error_fini(&error);
    const zip_int64_t index = zip_file_add(za, name.toUtf8().constData(), source,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(archivePath, archiveMessage(za));
    }
    if (!password.isEmpty()) {
        if (zip_file_set_encryption(za, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256,
                                    password.toUtf8().constData()) != 0)
            fail(archivePath, archiveMessage(za));
    }
    return index;
}

// A WinZip AES entry of the AE-2 kind keeps no checksum (0) and is checked by its authentication
// code alone; libzip takes the missing checksum for damage.
bool isAe2Entry(const zip_stat_t& st) {
    const bool aes = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                     (st.encryption_method == ZIP_EM_AES_128 || st.encryption_method == ZIP_EM_AES_192 ||
                      st.encryption_method == ZIP_EM_AES_256);
    return aes && (st.valid & ZIP_STAT_CRC) && st.crc == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > 0;
}

void setComment(zip_t* za, const QString& archivePath, const QString& comment) {
    const QByteArray bytes = comment.toUtf8();
    if (bytes.size() > 0xFFFF) fail(archivePath, QStringLiteral("The comment is too long"));
    if (zip_set_archive_comment(za, bytes.constData(), static_cast<zip_uint16_t>(bytes.size())) != 0)
        fail(archivePath, archiveMessage(za));
}

QString baseName(const QString& member) {
    QString name = member;
    name.replace(u'\\', u'/');
    while (name.endsWith(u'/')) name.chop(1);
    return name.mid(name.lastIndexOf(u'/') + 1);
}

}  // namespace

void addFile(const QString& archivePath, const QString& file, const QString& memberName,
             const QString& password, const std::optional<QString>& comment) {
    if (!QFileInfo(file).isFile())
        fail(archivePath, QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(file)));
    ArchiveHandle za = openForRewrite(archivePath);
    // Stored as it is: an encrypted database does not compress, and deflating it only costs time.
    storeUncompressed(za.get(), archivePath, addOne(za.get(), archivePath, file, memberName, password));
    if (comment) setComment(za.get(), archivePath, *comment);
    closeArchive(za, archivePath);
}

int addFolder(const QString& archivePath, const QString& folder, const QString& password) {
    // An empty name would be the process's current folder, which is never what is meant.
    if (folder.trimmed().isEmpty()) fail(archivePath, QStringLiteral("No folder to archive was given"));
    const QDir dir(folder);
    if (!dir.exists())
        fail(archivePath, QStringLiteral("Folder not found: %1").arg(QDir::toNativeSeparators(folder)));
    QString top = QFileInfo(dir.absolutePath()).fileName();
    if (top.isEmpty()) top = QStringLiteral("root");
    // Added to what the archive holds: a file that is not an archive is refused, members whose
    // file has gone from the folder stay.
    ArchiveHandle za = openArchive(archivePath, ZIP_CREATE);
    int added = 0;
    QDirIterator it(dir.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString archiveAbsolute = QFileInfo(archivePath).absoluteFilePath();
    while (it.hasNext()) {
        const QString file = it.next();
        // An archive kept inside the folder it archives is not added to itself.
        if (QFileInfo(file).absoluteFilePath() == archiveAbsolute) continue;
        // A member of the same name is replaced. Photos are JPEG files already: deflating them
        // gains about one per cent for thirty times the time.
        storeUncompressed(za.get(), archivePath, addOne(za.get(), archivePath, file, top + u'/' + dir.relativeFilePath(file), password));
        ++added;
    }
    // Nothing to add: the archive is not touched (libzip writes no archive without members).
    if (added == 0) return 0;
    closeArchive(za, archivePath);
    return added;
}

void extractMember(const QString& archivePath, const QString& memberName, const QString& password,
                   const QString& targetFile) {
    ArchiveHandle za = openArchive(archivePath, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    zip_int64_t found = -1;
    for (zip_int64_t i = 0; i < count && found < 0; ++i) {
        const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name && baseName(QString::fromUtf8(name)).compare(memberName, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found < 0) fail(archivePath, QStringLiteral("The archive holds no %1").arg(memberName));

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(found), 0, &st) != 0) fail(archivePath, archiveMessage(za.get()));
    if (isAe2Entry(st))
        fail(archivePath, QStringLiteral("%1 is stored as a WinZip AES entry of the AE-2 kind (as 7-Zip writes), "
                                         "which this program does not read").arg(memberName));
    // What may be written: the member's declared size, and no more than the disk can spare.
    const qint64 room = paths::FreeSpaceLessMargin(QFileInfo(targetFile).absolutePath());
    const qint64 declared = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : -1;
    if (declared > room)
        fail(archivePath, QStringLiteral("%1 needs %2 bytes, more than the disk has free")
                              .arg(memberName)
                              .arg(declared));
    const qint64 bound = declared >= 0 ? std::min(declared, room) : room;

    const QByteArray pass = password.toUtf8();
    zip_file_t* member = zip_fopen_index_encrypted(za.get(), static_cast<zip_uint64_t>(found), 0,
                                                   password.isEmpty() ? nullptr : pass.constData());
    if (!member) fail(archivePath, archiveMessage(za.get()));

    QSaveFile out(targetFile);
    if (!out.open(QIODevice::WriteOnly)) {
        zip_fclose(member);
        fail(archivePath, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(targetFile), out.errorString()));
    }
    char buffer[64 * 1024];
    qint64 written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(member, buffer, sizeof buffer);
        if (n < 0) {
            const QString message = QString::fromUtf8(zip_error_strerror(zip_file_get_error(member)));
            zip_fclose(member);
            out.cancelWriting();
            fail(archivePath, message);
        }
        if (n == 0) break;
        written += n;
        if (written > bound) {
            zip_fclose(member);
            out.cancelWriting();
            fail(archivePath, QStringLiteral("%1 is larger than it declares or than the disk has free").arg(memberName));
        }
        if (out.write(buffer, n) != n) {
            zip_fclose(member);
            out.cancelWriting();
            fail(archivePath, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(targetFile), out.errorString()));
        }
    }
    // Closing checks the member's checksum (or its authentication code when encrypted).
    const int closed = zip_fclose(member);
    if (closed != 0) {
        out.cancelWriting();
        zip_error_t error;
        zip_error_init_with_code(&error, closed);
        const QString message = zipMessage(&error);
        zip_error_fini(&error);
        fail(archivePath, message);
    }
    if (!out.commit())
        fail(archivePath, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(targetFile), out.errorString()));
    paths::MakeOwnerOnly(targetFile);
}

QString comment(const QString& archivePath) {
    ArchiveHandle za = openArchive(archivePath, ZIP_RDONLY);
    int length = 0;
    const char* text = zip_get_archive_comment(za.get(), &length, ZIP_FL_ENC_RAW);
    if (!text || length <= 0) return QString();
    return QString::fromUtf8(text, length);
}

QStringList memberNames(const QString& archivePath) {
    ArchiveHandle za = openArchive(archivePath, ZIP_RDONLY);
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (name) names << QString::fromUtf8(name);
    }
    return names;
}

}  // namespace archive
