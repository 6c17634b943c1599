// The photo import's rules: the numbers of file names, the matching students and the copies.

#include "admission/PhotoImport.h"

#include "common/AdmissionYear.h"
#include "common/AppState.h"
#include "common/PictureFiles.h"
#include "platform/db/Database.h"
#include "platform/runtime/OwnerOnly.h"

#include <QDir>
#include <QFile>

namespace admission {

qint64 LeadingFileNumber(const QString& fileName) {
    qsizetype digits = 0;
    while (digits < fileName.size() && fileName.at(digits).isDigit() && fileName.at(digits).unicode() < 128) ++digits;
    if (digits == 0) return 0;
    bool ok = false;
    const qint64 number = fileName.left(digits).toLongLong(&ok);
    return ok ? number : 0;
}

QStringList PhotoImportFiles(const QString& folder) {
    if (folder.isEmpty()) return {};
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QStringList PhotoImportYears(AppState& app) {
    app.gRs.close();
    app.gSQL = QStringLiteral(
        "select distinct year(admitdate) from students where year(admitdate) IS NOT NULL order by year(admitdate) desc");
    app.gRs.open(app.db(), app.gSQL);
    QStringList years;
    for (; !app.gRs.eof(); app.gRs.moveNext()) years << db::FieldText(app.gRs, 0, QString());
    app.gRs.close();
    return years;
}

PhotoImporter::PhotoImporter(AppState& app, QString sourceFolder, const PhotoImportChoice& choice)
    : sourceFolder_(std::move(sourceFolder)), choice_(choice) {
    yearFolder_ = pictures::StudentPictureFolder(app.gPhotoFolder, app.gDataFolder, choice.year);
    pictures::MakePictureFolder(yearFolder_);
    // One listing for the run: the existing photos, found without regard to letter case.
    for (const QString& name : QDir(yearFolder_).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString key = name.toLower();
        if (!existing_.contains(key) || name == key) existing_.insert(key, name);
    }
    // Matches in ID order, so that the first of several is the same on every run. A serial number
    // is found through the index of serial numbers; the leading number of an admission number
    // among the year's students, found through the index of admission dates (the narrowing's
    // values bound once here, after the three bound for each file).
    const db::Narrowing admitted = choice.byAdmissionNumber ? AdmittedIn(choice.year) : db::Narrowing{};
    match_ = std::make_unique<db::Statement>(app.db().prepare(
        (choice.byAdmissionNumber ? QStringLiteral("select sid from students where val(admitno)=? and year(admitdate)=? and ext=?")
                                  : QStringLiteral("select sid from students where slno=? and year(admitdate)=? and ext=?")) +
        admitted.sql + QStringLiteral(" ORDER BY ID")));
    db::BindNarrowing(*match_, admitted);
}

PhotoImporter::~PhotoImporter() = default;

std::optional<QString> PhotoImporter::importFile(const QString& fileName) {
    const qint64 number = LeadingFileNumber(fileName);
    if (number <= 0) return std::nullopt;
    match_->reset();
    match_->bindAll({number, choice_.year, choice_.registerIndex});
    int matches = 0;
    qint64 sid = 0;
    while (match_->step()) {
        if (matches++ == 0) sid = match_->value(0).toLongLong();
    }
    match_->reset();
    QString line = QString::number(number) + QStringLiteral("=>");
    if (matches > 0) {
        line += QString::number(sid);
        const QString name = pictures::PhotoFileName(sid);
        const QString key = name.toLower();
        const auto found = existing_.constFind(key);
        if (found == existing_.cend() || choice_.overwrite) {
            const QString target = yearFolder_ + u'/' + (found == existing_.cend() ? name : *found);
            const QString source = sourceFolder_ + u'/' + fileName;
            bool done = false;
            if (found == existing_.cend()) {
                // A new photo: a plain copy (it leaves nothing behind when it fails).
                done = QFile::copy(source, target);
            } else {
                // A photo replaced: written in full before the old one goes.
                try {
                    CopyFileTo(source, target);
                    done = true;
                } catch (const FileError&) {
                    done = false;
                }
            }
            if (done) {
                // Like everything else in the data folder, the photo is the user's alone, whatever
                // the mode of the file it came from.
                paths::MakeOwnerOnly(target);
                if (found == existing_.cend()) existing_.insert(key, name);
                ++copied_;
            } else {
                ++failed_;
            }
        }
    }
    line += QStringLiteral(" (") + QString::number(matches) + QStringLiteral(")\r\n");
    return line;
}

}  // namespace admission
