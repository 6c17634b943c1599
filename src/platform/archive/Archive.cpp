#include "platform/archive/Archive.h"

#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>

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

// Writes the archive out; zip_close replaces the file only once the new one is complete.
void closeArchive(ArchiveHandle& za, const QString& path) {
    if (zip_close(za.get()) != 0) fail(path, archiveMessage(za.get()));
    za.release();
}

void addOne(zip_t* za, const QString& archivePath, const QString& file, const QString& name,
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
    ArchiveHandle za = openArchive(archivePath, ZIP_CREATE);
    addOne(za.get(), archivePath, file, memberName, password);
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
    ArchiveHandle za = openArchive(archivePath, ZIP_CREATE);
    int added = 0;
    QDirIterator it(dir.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString archiveAbsolute = QFileInfo(archivePath).absoluteFilePath();
    while (it.hasNext()) {
        const QString file = it.next();
        // An archive kept inside the folder it archives is not added to itself.
        if (QFileInfo(file).absoluteFilePath() == archiveAbsolute) continue;
        addOne(za.get(), archivePath, file, top + u'/' + dir.relativeFilePath(file), password);
        ++added;
    }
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
    for (;;) {
        const zip_int64_t n = zip_fread(member, buffer, sizeof buffer);
        if (n < 0) {
            const QString message = QString::fromUtf8(zip_error_strerror(zip_file_get_error(member)));
            zip_fclose(member);
            out.cancelWriting();
            fail(archivePath, message);
        }
        if (n == 0) break;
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
