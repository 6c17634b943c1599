#pragma once
// Opening a document (or starting a program file) the way the desktop would on a double
// click, with the failure kept as the last shell error for callers that want to read it.
//
// The desktop part is a replaceable opener so that tests never start a real viewer: they
// install one that records the request and answers a result code.

#include <QString>

#include <functional>

class QWidget;

// What is handed to the opener, after the rules of ShellOpen have been applied.
struct ShellRequest {
    QString file;        // the existing file, as found on disk, or the web address
    bool webAddress = false;  // file is an http or https address, for the user's browser
    QString verb;        // "open", "print", ... ("New" has already become "open" of a copy)
    QString parameters;
    QString folder;
    qint32 windowStyle = 1;
};

// Carries out a request; answers a result in the manner of the desktop shell: above 32 when
// accepted, else an error code (2 file not found, 11 bad program, 31 no associated program...).
using ShellOpener = std::function<qint32(const ShellRequest&)>;

// Installs an opener; an empty one restores the desktop's own (desktopShellOpener).
void setShellOpener(ShellOpener opener);
// The desktop's own: a program file (executable) is started with the parameters in the
// working folder; any other file is opened by the desktop's default application (verb
// "open"); a web address is opened by the user's browser; other verbs have no association on
// this desktop.
qint32 desktopShellOpener(const ShellRequest& request);

// The failure ShellOpen left: number, description and source; number 0 when the last call
// succeeded (or none was made).
struct ShellError {
    qint32 number = 0;
    QString description;
    QString source;
};
ShellError LastShellError();

// The error number and text for a shell result of 0..32.
ShellError ShellErrorFor(qint32 result);
// The base of the error numbers that have no runtime number of their own.
inline constexpr qint32 kShellErrorBase = -2147220456;

// Applies verb to file. A file whose name contains ".EXE" (in any case) gets window style 0;
// with parameters and folder both empty the style is 1, whatever was passed. A web address
// (http:// or https://, any letter case) goes to the opener as it is. A missing file
// gives "File not found" (or "Path not found" when its folder is missing) without asking the
// desktop. The verb "New" copies the file (a template) to a new file in the user's documents
// folder and opens the copy. True when the request was accepted; otherwise false, with the
// failure in LastShellError().
bool ShellOpen(const QString& file, qint32 windowStyle, const QString& parameters,
               const QString& folder, const QString& verb, QWidget* owner = nullptr);

// Whether the text is a web address that ShellOpen hands to the browser: an http or https
// address with a host.
bool IsWebAddress(const QString& text);

// The file a "New" from template makes: "<documents>/<name>N.<ext>" with the first free N from
// 1 ("AdmReg.xlt" -> "AdmReg1.xlsx"). Exposed for tests.
QString NewFileFromTemplateName(const QString& templatePath, const QString& documentsFolder);
