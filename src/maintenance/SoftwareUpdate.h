#pragma once
// The update check's data work: the running version, the description of the newest version
// (update.inf) and the proof that a downloaded updater is the one the description names.

#include <QString>

#include <compare>
#include <optional>

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;

    // "6.9.6"
    QString dotted() const;
    // Compared part by part as numbers: 1.10.0 is older than 2.0.5.
    auto operator<=>(const ProgramVersion&) const = default;
};

// The version of the running program (the build's version), or the one a test has set.
ProgramVersion RunningVersion();
// For tests: the version RunningVersion reports; nullopt returns to the build's version.
void SetRunningVersion(std::optional<ProgramVersion> version);

// The largest updater accepted: a larger one, announced or as it comes, is refused before it
// fills the disk.
inline constexpr qint64 kUpdaterMaxBytes = qint64(300) << 20;

struct UpdateInfo {
    enum class Outcome { NoInformation, UpToDate, Offered };
    Outcome outcome = Outcome::NoInformation;
    ProgramVersion offered;
    QString url;     // the updater's address when a newer version is offered
    QString sha256;  // the updater's digest in lower case, empty when missing or not 64 hex digits
    // The information line: "No Update information found", "Software is upto date" or empty.
    QString message;
};

// Reads the update description at path (section TRNV: MAJ, MIN, REV, URL, DSC and SHA256) and
// deletes it. A missing file reads as empty, which gives the running version. A file holding
// "404 Not Found", or a MAJ, MIN or REV present but not a whole number, is no information.
UpdateInfo ReadUpdateInfo(const QString& path, const ProgramVersion& running);

// Whether digest is 64 hex digits.
bool IsSha256Digest(const QString& digest);
