#pragma once
// The student certificates of the student reports window, in plain C++: the character
// certificate (two variants by the student's years in the college), the study and date-of-birth
// certificate and the rural-study certificate. Each gives its template, the name its printer
// defaults are kept under and its parameters in the order they are set; the openers open the
// template through the window's ReportOpening and set them.

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

class ReportOpening;
struct AppState;
namespace db { class Database; }

namespace records {

using CertificateParameters = QVector<QPair<QString, QVariant>>;

struct CertificateOpening {
    QString templateName;
    // gReportName: the printer defaults are applied and kept under it.
    QString reportName;
    // Where the template is opened from (empty: the report folder by its name).
    QString path;
    // Whether the logo is loaded into the picture "LOGO" of the details "D".
    bool logoInDetails = false;
    CertificateParameters parameters;
};

// The year of study by a class number: "First" for 1, "Second" for any other.
QString YearOfStudyWord(int classNumber, bool english);

// The admission year of a date: "2016-17" for any day of 2016.
QString AdmissionYearText(int calendarYear);

// The character certificate: variant 1 when the class-list row added last is of the admission
// year and class, variant 2 otherwise; the template path as the program folder, "/Reports.PUA/"
// and its name, which is also gReportName. Throws std::exception (db::Error among them) when the student
// has no admission row, no admission date or no class-list row.
CertificateOpening CharacterCertificate(AppState& app, const QString& programFolder, qint32 sid, bool english);
// The study and date-of-birth certificate: the year of study of the highest class the student
// was ever in ("______" without a class-list row).
CertificateOpening StudyDobCertificate(AppState& app, qint32 sid, bool english);
// The rural-study certificate, always with the Kannada name and place: the newest academic year
// of the student's class-list rows (" " without one).
CertificateOpening RuralCertificate(AppState& app, qint32 sid);

// Opens the certificate in that order: template, printer defaults, the logo's section, the
// parameters. Throws report::ReportError.
void OpenCertificate(ReportOpening& opening, const CertificateOpening& certificate);

// Adds the leading numbers of two texts and gives the sum as text.
QString AddAsText(const QVariant& a, const QVariant& b);

// The character certificate's own message for any failure.
inline const QString kCharacterCertificateFailure =
    QStringLiteral("Please contact Supplier about this message raised during Opening Charecter Certificate");

// The message for a study or rural-study certificate that could not be shown.
QString CertificateFailureMessage(const QString& templateName, const QString& description);

}  // namespace records
