#include "platform/archive/Archive.h"

#include "platform/runtime/DiskSpace.h"
#include "platform/runtime/OwnerOnly.h"
#include "platform/runtime/ReplacementFile.h"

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

[[noreturn]] void failWithCode(const QString& archivePath, int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString message = zipMessage(&error);
    zip_error_fini(&error);
    fail(archivePath, message);
}

ArchiveHandle openArchive(const QString& path, int flags) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!za) failWithCode(path, code);
    return ArchiveHandle(za);
}

// An archive is written whole beside the one it replaces, under the program's own hidden name
// (what a killed write of it left goes first), and renamed over it at the end: the archive is
// never missing nor half written, and nothing else in its folder is ever touched.
void checkMade(const paths::ReplacementFile& work, const QString& archivePath) {
    if (!work.isMade()) fail(archivePath, QStringLiteral("The folder cannot be written: %1").arg(work.errorString()));
}

// A new, empty archive in the work file. libzip writes it into a temporary file of the work
// file's name and renames that over the work file when it closes.
ArchiveHandle createArchive(const paths::ReplacementFile& work, const QString& archivePath) {
    checkMade(work, archivePath);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(work.path()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) failWithCode(archivePath, code);
    return ArchiveHandle(za);
}

// The archive as libzip sees it when something is added to it: read from the archive, which is
// only ever opened for reading, and written into the work file. libzip then works as it does in
// place, copying the members it keeps as they are stored, byte for byte.
class ReadHereWriteThere {
public:
    static zip_source_t* create(const QString& archivePath, const QString& workFile, zip_error_t* error) {
        auto* self = new ReadHereWriteThere;
        self->from_ = zip_source_file_create(QFile::encodeName(archivePath).constData(), 0, -1, error);
        if (self->from_) self->to_ = zip_source_file_create(QFile::encodeName(workFile).constData(), 0, -1, error);
        zip_source_t* source = self->to_ ? zip_source_function_create(&ReadHereWriteThere::call, self, error) : nullptr;
        if (!source) delete self;
        return source;
    }

private:
    ReadHereWriteThere() { zip_error_init(&error_); }
    ~ReadHereWriteThere() {
        if (from_) zip_source_free(from_);
        if (to_) zip_source_free(to_);
        zip_error_fini(&error_);
    }

    // A call on one of the two files: a failure's error becomes this source's.
    zip_int64_t check(zip_int64_t result, zip_source_t* file) {
        if (result >= 0) return result;
        zip_error_t* error = zip_source_error(file);
        zip_error_set(&error_, zip_error_code_zip(error), zip_error_code_system(error));
        return -1;
    }

    static zip_int64_t call(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<ReadHereWriteThere*>(self)->run(data, length, command);
    }

    zip_int64_t run(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN: return check(zip_source_open(from_), from_);
        case ZIP_SOURCE_READ: return check(zip_source_read(from_, data, length), from_);
        case ZIP_SOURCE_CLOSE: return check(zip_source_close(from_), from_);
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
            if (!st) return -1;
            return check(zip_source_stat(from_, st), from_) < 0 ? -1 : zip_int64_t(sizeof(zip_stat_t));
        }
        case ZIP_SOURCE_SEEK: {
            auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
            if (!args) return -1;
            return check(zip_source_seek(from_, args->offset, args->whence), from_);
        }
        case ZIP_SOURCE_TELL: return check(zip_source_tell(from_), from_);
        case ZIP_SOURCE_BEGIN_WRITE: return check(zip_source_begin_write(to_), to_);
        case ZIP_SOURCE_WRITE: return check(zip_source_write(to_, data, length), to_);
        case ZIP_SOURCE_SEEK_WRITE: {
            auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
            if (!args) return -1;
            return check(zip_source_seek_write(to_, args->offset, args->whence), to_);
        }
        case ZIP_SOURCE_TELL_WRITE: return check(zip_source_tell_write(to_), to_);
        case ZIP_SOURCE_COMMIT_WRITE: return check(zip_source_commit_write(to_), to_);
        case ZIP_SOURCE_ROLLBACK_WRITE: zip_source_rollback_write(to_); return 0;
        // libzip removes an archive left without members; one is only ever written with some.
        case ZIP_SOURCE_REMOVE: zip_error_set(&error_, ZIP_ER_INTERNAL, 0); return -1;
        // An empty file is no archive, as when libzip opens the file itself.
        case ZIP_SOURCE_ACCEPT_EMPTY: return 0;
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE: delete this; return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, ZIP_SOURCE_ACCEPT_EMPTY,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS, -1);
        default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

    zip_source_t* from_ = nullptr;
    zip_source_t* to_ = nullptr;
    zip_error_t error_;
};

// The archive to add to, written into the work file; a missing archive is made there. A file
// there that is not an archive is refused rather than written over.
ArchiveHandle openToAddTo(const QString& archivePath, const paths::ReplacementFile& work) {
    if (!QFileInfo::exists(archivePath)) return createArchive(work, archivePath);
    checkMade(work, archivePath);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = ReadHereWriteThere::create(archivePath, work.path(), &error);
    zip_t* za = source ? zip_open_from_source(source, 0, &error) : nullptr;
    if (!za) {
        if (source) zip_source_free(source);
        const QString message = zipMessage(&error);
        zip_error_fini(&error);
        fail(archivePath, message);
    }
    zip_error_fini(&error);
    return ArchiveHandle(za);
}

void storeUncompressed(zip_t* za, const QString& archivePath, zip_int64_t index) {
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
        fail(archivePath, archiveMessage(za));
}

// Writes the archive out into the work file and puts that in the archive's place. The archive
// is the user's alone.
void closeArchive(ArchiveHandle& za, paths::ReplacementFile& work, const QString& archivePath) {
    if (zip_close(za.get()) != 0) fail(archivePath, archiveMessage(za.get()));
    za.release();
    paths::MakeOwnerOnly(work.path());
    if (!work.replaceTarget())
        fail(archivePath, QStringLiteral("The archive cannot be replaced: %1").arg(work.errorString()));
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
    // Written anew: whatever the archive held before is dropped. A file there that is not an
    // archive is refused rather than written over.
    if (QFileInfo::exists(archivePath)) openArchive(archivePath, ZIP_RDONLY);
    paths::ReplacementFile work(archivePath);
    ArchiveHandle za = createArchive(work, archivePath);
    // Stored as it is: an encrypted database does not compress, and deflating it only costs time.
    storeUncompressed(za.get(), archivePath, addOne(za.get(), archivePath, file, memberName, password));
    if (comment) setComment(za.get(), archivePath, *comment);
    closeArchive(za, work, archivePath);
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
    paths::ReplacementFile work(archivePath);
    ArchiveHandle za = openToAddTo(archivePath, work);
    int added = 0;
    QDirIterator it(dir.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QString archiveAbsolute = QFileInfo(archivePath).absoluteFilePath();
    const QString workAbsolute = QFileInfo(work.path()).absoluteFilePath();
    while (it.hasNext()) {
        const QString file = it.next();
        // An archive kept inside the folder it archives is not added to itself.
        const QString absolute = QFileInfo(file).absoluteFilePath();
        if (absolute == archiveAbsolute || absolute == workAbsolute) continue;
        // A member of the same name is replaced. Photos are JPEG files already: deflating them
        // gains about one per cent for thirty times the time.
        storeUncompressed(za.get(), archivePath, addOne(za.get(), archivePath, file, top + u'/' + dir.relativeFilePath(file), password));
        ++added;
    }
    // Nothing to add: the archive is not touched, and the work file goes.
    if (added == 0) return 0;
    closeArchive(za, work, archivePath);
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
