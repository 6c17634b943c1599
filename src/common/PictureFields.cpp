/*
 * Moves picture bytes between picture columns and files: SaveFieldToFile writes a column of a
 * record set's current row into the data folder, replacing any old file, and LoadFileIntoField
 * reads a file into a column of the row with a given ID.
 */
#include "common/PictureFields.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Checked because table and column names go into the SQL text itself, where no placeholder can
// stand.
bool isIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

}  // namespace

qint32 SaveFieldToFile(const AppState& app, const db::RecordSet& rs, const QString& field, QString& name,
                       QString* failure) {
    name = app.gDataFolder + u'/' + name;
    if (QFile::exists(name)) {
        // Write permission is added first, so a read-only file left earlier can still be removed
        // and replaced.
        QFile::setPermissions(name, QFile::permissions(name) | QFileDevice::WriteOwner);
        QFile::remove(name);
    }
    // With no current row the bytes are empty, and as the old file is already gone no file is
    // left.
    const QByteArray bytes = rs.hasCurrent() ? rs.field(field).toByteArray() : QByteArray();
    if (bytes.isEmpty()) {
        name.clear();
        return 0;
    }
    // Unbuffered, so that a full disk refuses the bytes at the write rather than unseen at the
    // close; the close is checked all the same.
    QFile out(name);
    bool whole = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && out.write(bytes) == bytes.size();
    QString reason = out.errorString();
    // A picture that is not whole is no picture: the file is left empty, never short.
    if (!whole && out.isOpen()) out.resize(0);
    out.close();
    // Closing can still report an error the writes did not show; the file is then reopened with
    // truncation so it ends up empty.
    if (whole && out.error() != QFileDevice::NoError) {
        whole = false;
        reason = out.errorString();
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.close();
    }
    if (!whole && failure) *failure = QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(name), reason);
    // The column's size is returned even when the write failed; only failure tells the two apart.
    return static_cast<qint32>(bytes.size());
}

bool LoadFileIntoField(db::Database& cn, const QString& table, const QString& field, qint64 id, const QString& path) {
    if (path.isEmpty() || !isIdentifier(table) || !isIdentifier(field)) return false;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // The size is checked before reading, so a large file is never read into memory.
    if (in.size() > kMaxPictureBytes) {
        ui::msgBox(QStringLiteral("Please select logo of size less than 160KB"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("College Logo"));
        return false;
    }
    const QByteArray bytes = in.readAll();
    cn.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?").arg(table, field), {bytes, id});
    // True once the update is handed to exec; its outcome is not looked at here.
    return true;
}
