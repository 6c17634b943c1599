#pragma once
// The reports of the certificates window, in plain C++: identity cards, admission abstracts and
// the character, study-cum-date-of-birth, Kannada-medium and rural-study certificates, each for
// several students at once. Each opens its template through a ReportOpening, binds the logo or
// the photo, and sets its parameters; the values that depend on the student are added once per
// student, in the order of the list, and the template selects its students by those keys.

#include <QString>
#include <QVector>

class ReportOpening;
struct AppState;
namespace db { class Database; }

namespace records {

// The report a caption of the certificates window stands for; None for any other caption.
enum class CertificateReport { None, IdentityCard, AdmissionAbstract, Character, StudyDob, KannadaMedium, Rural };
CertificateReport CertificateReportFor(const QString& caption);

// What the reports read from the window.
struct CertificateChoice {
    QString course;        // the course list's text
    QString academicYear;  // the academic-year list's text (also in Admission Register mode)
    QString cls;           // the class list's text
    bool kannada = true;   // the Kannada option (study-cum-date-of-birth certificate)
    QVector<qint32> students;  // the selected rows' keys, in list order
};

// The academic year a calendar year of admission begins: 2012 gives "2012-13", 2000 gives
// "2000-01"; empty without a year (0).
QString AdmissionAcademicYear(int calendarYear);

// A student's years of study as the certificates state them.
struct StudyYears {
    QString admissionYear;  // the admission academic year; empty without an admission date
    QString admitClass;     // AdmitClass as stored
    bool listed = false;    // whether the student is in any key list
    QString lastYear;       // the newest key-list year
    QString lastClass;      // its class as a year of study: "2-B" gives "2-PUC"
};
StudyYears ReadStudyYears(db::Database& db, qint32 sid);

// The placeholder of a year of study the character certificate does not state.
inline const QString kNoFurtherStudy = QStringLiteral(" ------ ");

// The later year and class of the character certificate: the newest key-list year and class,
// or the placeholder for both when that year is the year of admission or the student is in no
// key list.
struct LaterStudy {
    QString year;
    QString cls;
};
LaterStudy CharacterLaterStudy(const StudyYears& years);
// The newest key-list year, or one blank for a student in no key list.
QString LastStudyYear(const StudyYears& years);

// The college's taluk and district, kept in clear by the settings window and the wizard.
struct CollegeDistrict {
    QString taluk;
    QString district;
};
CollegeDistrict ReadCollegeDistrict(db::Database& db);

// Each opens its template with every parameter set. Throws report::ReportError or db::Error.
void OpenIdentityCards(ReportOpening& opening, AppState& app, const CertificateChoice& choice);
void OpenAdmissionAbstract(ReportOpening& opening, AppState& app, const CertificateChoice& choice);
void OpenCharacterCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice);
void OpenStudyDobCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice);
void OpenKannadaMediumCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice);
void OpenRuralCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice);

}  // namespace records
