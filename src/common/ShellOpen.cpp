/*
 * Opens files and web addresses through a replaceable opener held in a function-local static. The
 * installed opener is used when set; otherwise desktopShellOpener is. ShellOpen applies the
 * window-style rules, checks that the file exists, and for "New" copies a template, all before the
 * request reaches the opener. Every ShellOpen call then records its outcome in the shared last
 * error: cleared on a result above 32, else mapped by ShellErrorFor.
 */
#include "common/ShellOpen.h"

#include "common/FileHelpers.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Empty until setShellOpener installs one; handToOpener tests this to fall back to the desktop.
ShellOpener& installedOpener() {
    static ShellOpener opener;
    return opener;
}

ShellError& lastError() {
    static ShellError error;
    return error;
}

// Shell results (the classic ShellExecute codes) that ShellOpen produces itself.
constexpr qint32 kFileNotFound = 2;
constexpr qint32 kPathNotFound = 3;
constexpr qint32 kAccessDenied = 5;
constexpr qint32 kBadFormat = 11;
constexpr qint32 kNoAssociation = 31;
constexpr qint32 kAccepted = 42;

// The executable's base name plus ".GShell": a program file app gives "app.GShell".
QString errorSource() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".GShell");
}

// The name of a new document made from a template: templates become their document type.
QString documentSuffix(const QString& templateSuffix) {
    // Only the comparison is lowercased; any other suffix is returned with its own letter case.
    const QString lower = templateSuffix.toLower();
    if (lower == u"xlt") return QStringLiteral("xlsx");  // our .xlt templates are .xlsx packages
    if (lower == u"xltx") return QStringLiteral("xlsx");
    if (lower == u"xltm") return QStringLiteral("xlsm");
    return templateSuffix;
}

}  // namespace

void setShellOpener(ShellOpener opener) { installedOpener() = std::move(opener); }

// An empty verb counts as "open".
qint32 desktopShellOpener(const ShellRequest& request) {
    if (request.verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0 &&
        !request.verb.isEmpty())
        return kNoAssociation;
    if (request.webAddress)
        return QDesktopServices::openUrl(QUrl(request.file, QUrl::StrictMode)) ? kAccepted : kNoAssociation;
    const QFileInfo info(request.file);
    // Executables are started detached, in the given folder or else in the file's own folder; a
    // start failure reads as a bad program.
    if (info.isFile() && info.isExecutable()) {
        const bool started = QProcess::startDetached(
            info.absoluteFilePath(), QProcess::splitCommand(request.parameters),
            request.folder.isEmpty() ? info.absolutePath() : request.folder);
        return started ? kAccepted : kBadFormat;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? kAccepted
                                                                                   : kNoAssociation;
}

ShellError LastShellError() { return lastError(); }

namespace {
// The installed opener, or the desktop's own.
qint32 handToOpener(const ShellRequest& request) {
    const ShellOpener& opener = installedOpener();
    return opener ? opener(request) : desktopShellOpener(request);
}
}  // namespace

bool IsWebAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

ShellError ShellErrorFor(qint32 result) {
    const auto error = [](qint32 number, const char* text) {
        return ShellError{number, QString::fromLatin1(text), errorSource()};
    };
    switch (result) {
    // Results 0 and 8 give the same error.
    case 0: case 8: return error(7, "Out of memory");
    case 2: return error(53, "File not found");
    case 3: return error(76, "Path not found");
    case 5: return error(75, "Path/file access error");
    case 11: return error(kShellErrorBase + 11, "The executable file is invalid or corrupt");
    case 26: return error(75, "A sharing violation occurred.");
    case 27: return error(kShellErrorBase + 27, "This file type does not have a valid file association.");
    case 28: return error(286, "The file could not be opened due to time out.  Please try again in a moment.");
    case 29: return error(285, "The file could not be opened because the DDE transaction failed.  Please try again in a moment.");
    case 30: return error(285, "The file could not be opened because the target application is busy.  Please try again in a moment.");
    case 31: return error(kShellErrorBase + 31, "No application is associated with this file type.");
    case 32: return error(48, "The specified dynamic-link library was not found.");
    // Any other result is added to the base: result 4 gives kShellErrorBase + 4.
    default: return error(kShellErrorBase + result, "An error occurred occurred whilst trying to open or print the selected file.");
    }
}

QString NewFileFromTemplateName(const QString& templatePath, const QString& documentsFolder) {
    const QFileInfo info(templatePath);
    const QString suffix = documentSuffix(info.suffix());
    // Stops at the first name that does not exist: with "Rep1.xlsx" present, "Rep.xltx" gives
    // "Rep2.xlsx". A template with no suffix gives a name with no dot.
    for (int n = 1;; ++n) {
        QString name = documentsFolder + u'/' + info.completeBaseName() + QString::number(n);
        if (!suffix.isEmpty()) name += u'.' + suffix;
        if (!QFileInfo::exists(name)) return name;
    }
}

bool ShellOpen(const QString& file, qint32 windowStyle, const QString& parameters,
               const QString& folder, const QString& verb, QWidget*) {
    ShellRequest request;
    request.verb = verb;
    request.parameters = parameters;
    request.folder = folder;
    request.windowStyle = windowStyle;
    if (file.contains(QLatin1String(".EXE"), Qt::CaseInsensitive)) request.windowStyle = 0;
    // This check comes second and wins, so "x.EXE" with empty parameters and folder gets style 1.
    if (parameters.isEmpty() && folder.isEmpty()) request.windowStyle = 1;

    const auto finish = [](qint32 result) {
        if (result > 32) {
            lastError() = ShellError{};
            return true;
        }
        lastError() = ShellErrorFor(result);
        return false;
    };

    // Web addresses are tested before any file lookup and are passed on trimmed.
    if (IsWebAddress(file)) {
        request.file = file.trimmed();
        request.webAddress = true;
        return finish(handToOpener(request));
    }

    // The desktop reports success even for a missing file, so look first.
    QString path = file;
    // A relative name is looked up under folder.
    if (!folder.isEmpty() && QFileInfo(file).isRelative()) path = folder + u'/' + file;
    const QString found = FindIgnoringCase(path);
    if (found.isEmpty()) {
        const QString parent = QFileInfo(path).path();
        // The parent is looked up too, to tell a missing folder from a missing file.
        return finish(FindIgnoringCase(parent).isEmpty() ? kPathNotFound : kFileNotFound);
    }
    request.file = found;

    // "New" matches in any letter case.
    if (verb.compare(QLatin1String("New"), Qt::CaseInsensitive) == 0) {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty()) documents = QDir::homePath();
        const QString copy = NewFileFromTemplateName(found, documents);
        try {
            // A documents folder that cannot be made and a failed copy both report access denied.
            if (!QDir().mkpath(documents)) return finish(kAccessDenied);
            CopyFileTo(found, copy);
        } catch (const FileError&) {
            return finish(kAccessDenied);
        }
        // The opener sees an "open" of the copy, never "New".
        request.file = copy;
        request.verb = QStringLiteral("open");
    }

    return finish(handToOpener(request));
}
