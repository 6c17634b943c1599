#pragma once
// The photo import: a folder of picture files named by number, filed into the photo layout as
// <photo folder>/<year>/<sid>.jpg of the students those numbers name. A number is read as the
// leading number of the admission number or as the serial number, within one admission year
// and one register.

#include "common/FileHelpers.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

struct AppState;
namespace db {
class Statement;
}

namespace admission {

// The decimal number at the start of a file name; 0 when it does not start with one (or the
// number is too large to be a student's).
qint64 LeadingFileNumber(const QString& fileName);

// The ".jpg" files of a folder, letter case ignored, in name order.
QStringList PhotoImportFiles(const QString& folder);

// The years of the admission dates in Students, newest first (on gRs, closed afterwards).
// Throws db::Error.
QStringList PhotoImportYears(AppState& app);

struct PhotoImportChoice {
    bool byAdmissionNumber = false;  // else by serial number (also when nothing is chosen)
    int registerIndex = -1;          // 0 regular, 1 external, -1 none chosen (matches nobody)
    int year = 0;
    bool overwrite = false;
};

// One run of the import. The year folder is made (with its parents) when the run starts.
class PhotoImporter {
public:
    // Throws db::Error.
    PhotoImporter(AppState& app, QString sourceFolder, const PhotoImportChoice& choice);
    ~PhotoImporter();
    PhotoImporter(const PhotoImporter&) = delete;
    PhotoImporter& operator=(const PhotoImporter&) = delete;

    // Files one source file. Returns its log line ("12=>345 (1)\r\n"; "12=> (0)\r\n" when no
    // student matches, and nothing is copied), or nothing for a file whose name does not start
    // with a number above 0. A copy that fails is counted and the run goes on. Throws db::Error.
    std::optional<QString> importFile(const QString& fileName);

    int copied() const { return copied_; }
    int failedCopies() const { return failed_; }
    const QString& yearFolder() const { return yearFolder_; }

private:
    QString sourceFolder_;
    PhotoImportChoice choice_;
    QString yearFolder_;
    QHash<QString, QString> existing_;  // lower-case name -> name on disk, in the year folder
    std::unique_ptr<db::Statement> match_;
    int copied_ = 0;
    int failed_ = 0;
};

}  // namespace admission
