/*
 * Decides from an update description file whether a newer version is offered. It also reports the
 * running version, which is either the build's constants or the value tests store in a
 * function-local static. readVersionPart tells an absent key from a malformed one by using a
 * sentinel default that no written value can match. The file is read fully and then deleted before
 * any outcome is chosen.
 */
#include "maintenance/SoftwareUpdate.h"

#include "common/IniFile.h"
#include "shell/Version.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Created on first use and shared by RunningVersion and SetRunningVersion.
std::optional<ProgramVersion>& runningVersionOverride() {
    static std::optional<ProgramVersion> version;
    return version;
}

// A key that is absent reads as this, which no written value can be.
const QString kAbsentKey = QStringLiteral("\x7f<absent>");

// The key's whole number, the fallback when the key is absent, nullopt when the key is present
// but not a whole number.
std::optional<int> readVersionPart(const QString& path, const char* key, int fallback) {
    const QString text = ReadIniString(path, QStringLiteral("TRNV"), QLatin1String(key), kAbsentKey);
    if (text == kAbsentKey) return fallback;
    // One to nine digits keep toInt inside int, since 999999999 is below 2147483647. "-1", "+2"
    // and " 7" are all refused.
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,9}\\z"));
    if (!wholeNumber.match(text).hasMatch()) return std::nullopt;
    return text.toInt();
}

}  // namespace

QString ProgramVersion::dotted() const { return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision); }

ProgramVersion RunningVersion() {
    if (runningVersionOverride()) return *runningVersionOverride();
    return {version::kMajor, version::kMinor, version::kRevision};
}

void SetRunningVersion(std::optional<ProgramVersion> version) { runningVersionOverride() = version; }

UpdateInfo ReadUpdateInfo(const QString& path, const ProgramVersion& running) {
    UpdateInfo info;
    QByteArray text;
    {
        QFile file(path);
        // A file that cannot be opened leaves text empty; only the "404 Not Found" test below uses
        // these bytes.
        if (file.open(QIODevice::ReadOnly)) text = file.readAll();
    }
    const auto major = readVersionPart(path, "MAJ", running.major);
    const auto minor = readVersionPart(path, "MIN", running.minor);
    const auto revision = readVersionPart(path, "REV", running.revision);
    const QString url = ReadIniString(path, QStringLiteral("TRNV"), QStringLiteral("URL"), QStringLiteral("?"));
    const QString digest = ReadIniString(path, QStringLiteral("TRNV"), QStringLiteral("SHA256"), QString());
    // The file is removed before any decision, so every outcome deletes it.
    QFile::remove(path);

    if (text.contains("404 Not Found") || !major || !minor || !revision) {
        info.message = QStringLiteral("No Update information found");
        return info;
    }
    info.offered = {*major, *minor, *revision};
    // Equal versions count as up to date. With running 6.9.6, a file giving 6, 10 and 0 offers
    // 6.10.0, which compares greater.
    if (info.offered <= running) {
        info.outcome = UpdateInfo::Outcome::UpToDate;
        info.message = QStringLiteral("Software is upto date");
        return info;
    }
    info.outcome = UpdateInfo::Outcome::Offered;
    info.url = url;
    // A digest failing the check leaves sha256 empty. The lower-case form matches the field's
    // documented case.
    if (IsSha256Digest(digest)) info.sha256 = digest.toLower();
    return info;
}

bool IsSha256Digest(const QString& digest) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}\\z"));
    return hex.match(digest).hasMatch();
}
