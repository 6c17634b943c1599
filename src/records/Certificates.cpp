/*
 * Maps window captions to certificate reports and fills each report's parameters through a
 * ReportOpening. Every Open function first runs openCertificateTemplate, then sets the
 * college-wide parameters once. It then adds the values that depend on the student with
 * addParameterValue, in the order of choice.students, so the lists of values line up by position.
 * The study-year helpers read the admission year and class from Students and the newest row from
 * KeyList, and derive the texts that the character, Kannada-medium and rural certificates show.
 */
#include "records/Certificates.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "reports/ReportOpening.h"

namespace records {

namespace {

// Steps of every certificate: the template under its own name, its printer defaults, the logon.
void openCertificateTemplate(ReportOpening& opening, const QString& file) {
    // The template is opened before its printer defaults and the logon are applied.
    opening.openTemplate(file);
    opening.applyPrinterDefaults(file);
    opening.logOn();
}

// Reads MSSysInfo again on each call and sets the Taluk and Jille parameters.
void setCollegeDistrict(ReportOpening& opening, AppState& app) {
    const CollegeDistrict place = ReadCollegeDistrict(*app.gCn);
    opening.setParameter(QStringLiteral("Taluk"), place.taluk);
    opening.setParameter(QStringLiteral("Jille"), place.district);
}

}  // namespace

// Captions are compared exactly and case-sensitively, so each text here must stay identical to the
// window's caption.
CertificateReport CertificateReportFor(const QString& caption) {
    if (caption == u"Identity Card") return CertificateReport::IdentityCard;
    if (caption == u"Admission Abstract") return CertificateReport::AdmissionAbstract;
    if (caption == u"Charecter Certificate") return CertificateReport::Character;
    if (caption == u"Study cum Date of birth Certificate") return CertificateReport::StudyDob;
    if (caption == u"Kannada Medium Study Certificate") return CertificateReport::KannadaMedium;
    if (caption == u"Rural Certificate") return CertificateReport::Rural;
    return CertificateReport::None;
}

QString AdmissionAcademicYear(int calendarYear) {
    // Year(AdmitDate) of a Null date reaches this as 0 through toInt, which gives the empty text.
    if (calendarYear == 0) return {};
    return QStringLiteral("%1-%2").arg(calendarYear).arg(calendarYear - 1999, 2, 10, QChar(u'0'));
}

StudyYears ReadStudyYears(db::Database& db, qint32 sid) {
    StudyYears years;
    // Only the first row is read. An unknown sid leaves admitClass and admissionYear empty.
    db::Statement admitted = db.prepare(QStringLiteral("SELECT AdmitClass, Year(AdmitDate) FROM Students WHERE sid=?"));
    admitted.bind(1, sid);
    if (admitted.step()) {
        years.admitClass = admitted.text(0);
        years.admissionYear = AdmissionAcademicYear(admitted.value(1).toInt());
    }
    db::Statement listed =
        db.prepare(QStringLiteral("SELECT cClass, AcYear FROM KeyList WHERE StudentID=? ORDER BY AcYear DESC LIMIT 1"));
    listed.bind(1, sid);
    if (listed.step()) {
        years.listed = true;
        // Val keeps only the leading number of the class text before "-PUC" is appended.
        years.lastClass = vb::CStr(vb::Val(listed.text(0))) + QStringLiteral("-PUC");
        years.lastYear = listed.text(1);
    }
    return years;
}

LaterStudy CharacterLaterStudy(const StudyYears& years) {
    // A certificate never states a year of study the data do not show.
    if (!years.listed || years.lastYear == years.admissionYear) return {kNoFurtherStudy, kNoFurtherStudy};
    return {years.lastYear, years.lastClass};
}

QString LastStudyYear(const StudyYears& years) { return years.listed ? years.lastYear : QStringLiteral(" "); }

CollegeDistrict ReadCollegeDistrict(db::Database& db) {
    CollegeDistrict place;
    // Only the row with ID=1 is read, where F12 is the taluk and F13 the district. Without that
    // row both stay empty.
    db::Statement st = db.prepare(QStringLiteral("SELECT F12, F13 FROM MSSysInfo WHERE ID=1"));
    if (st.step()) {
        place.taluk = st.text(0);
        place.district = st.text(1);
    }
    return place;
}

// Each selected student adds one ID value. The remaining parameters are the same for every card.
void OpenIdentityCards(ReportOpening& opening, AppState& app, const CertificateChoice& choice) {
    openCertificateTemplate(opening, QStringLiteral("IC.rpt"));
    // Photo mode: each card's photo by the key and admission date its section shows.
    opening.bindDetails(QStringLiteral("Db"), false, QStringLiteral("StudentID"));
    opening.setParameter(QStringLiteral("Razuvo"), app.gCollegeName);
    // The address and the PIN are joined with '-'.
    opening.setParameter(QStringLiteral("Address"), app.gCollegeAddress + u'-' + app.gCollegePin);
    opening.setParameter(QStringLiteral("Phone"), QStringLiteral("Ph:") + app.gCollegePhone);
    opening.setParameter(QStringLiteral("Course"), choice.course);
    opening.setParameter(QStringLiteral("AccYear"), choice.academicYear);
    opening.setParameter(QStringLiteral("Code"), QStringLiteral("Code:") + app.gCollegeCode);
    for (const qint32 sid : choice.students) opening.addParameterValue(QStringLiteral("ID"), sid);
}

void OpenAdmissionAbstract(ReportOpening& opening, AppState& app, const CertificateChoice& choice) {
    openCertificateTemplate(opening, QStringLiteral("AdmAbstract.rpt"));
    opening.bindPageHeader(false, QStringLiteral("PH"));
    opening.setParameter(QStringLiteral("AccYear"), choice.academicYear);
    opening.setParameter(QStringLiteral("Class"), choice.cls);
    opening.setParameter(QStringLiteral("Razuvo"), app.gCollegeName + QStringLiteral(", ") + app.gCollegePlace);
    opening.setParameter(QStringLiteral("Place"), app.gCollegePlace);
    for (const qint32 sid : choice.students) opening.addParameterValue(QStringLiteral("StudentID"), sid);
    // cod is set after the student list, as in every other certificate.
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
}

void OpenCharacterCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice) {
    openCertificateTemplate(opening, QStringLiteral("CharCertificate.rpt"));
    opening.bindPageHeader(false, QStringLiteral("D"));
    opening.setParameter(QStringLiteral("Address"), app.gCollegeAddress);
    opening.setParameter(QStringLiteral("Razuvo"), app.gCollegeName);
    opening.setParameter(QStringLiteral("Place"), app.gCollegePlace);
    // Each pass adds one value to each of StudentID, AccYear, Class1, AccYear2 and Class2, so
    // entry i of every list belongs to the same student. Each student also costs two queries
    // through ReadStudyYears.
    for (const qint32 sid : choice.students) {
        opening.addParameterValue(QStringLiteral("StudentID"), sid);
        const StudyYears years = ReadStudyYears(*app.gCn, sid);
        const LaterStudy later = CharacterLaterStudy(years);
        opening.addParameterValue(QStringLiteral("AccYear"), years.admissionYear);
        opening.addParameterValue(QStringLiteral("Class1"), years.admitClass);
        opening.addParameterValue(QStringLiteral("AccYear2"), later.year);
        opening.addParameterValue(QStringLiteral("Class2"), later.cls);
    }
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
}

void OpenStudyDobCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice) {
    // The Kannada option picks the template. Only the English template gets the address, name and
    // place parameters.
    const QString file = choice.kannada ? QStringLiteral("StudyCumDOBk.rpt") : QStringLiteral("StudyCumDOBe.rpt");
    openCertificateTemplate(opening, file);
    opening.bindPageHeader(false, QStringLiteral("D"));
    opening.setParameter(QStringLiteral("AccYear"), choice.academicYear);
    if (!choice.kannada) {
        opening.setParameter(QStringLiteral("Address"), app.gCollegeAddress);
        opening.setParameter(QStringLiteral("Razuvo"), app.gCollegeName);
        opening.setParameter(QStringLiteral("Place"), app.gCollegePlace);
    }
    for (const qint32 sid : choice.students) opening.addParameterValue(QStringLiteral("StudentID"), sid);
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
}

void OpenKannadaMediumCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice) {
    openCertificateTemplate(opening, QStringLiteral("kms.rpt"));
    // Grama is always set to the empty text.
    opening.setParameter(QStringLiteral("Grama"), QString());
    // LastClass is the leading number of the chosen class text.
    opening.setParameter(QStringLiteral("LastClass"), vb::CStr(vb::Val(choice.cls)));
    setCollegeDistrict(opening, app);
    opening.setParameter(QStringLiteral("Shale"), app.gCollegeName);
    for (const qint32 sid : choice.students) {
        opening.addParameterValue(QStringLiteral("StudentID"), sid);
        const StudyYears years = ReadStudyYears(*app.gCn, sid);
        opening.addParameterValue(QStringLiteral("AcFrom"), years.admissionYear);
        opening.addParameterValue(QStringLiteral("AcTo"), LastStudyYear(years));
    }
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
}

void OpenRuralCertificates(ReportOpening& opening, AppState& app, const CertificateChoice& choice) {
    openCertificateTemplate(opening, QStringLiteral("RurStudy.rpt"));
    opening.setParameter(QStringLiteral("Address"), app.gCollegePlace);
    setCollegeDistrict(opening, app);
    opening.setParameter(QStringLiteral("Razuvo"), app.gCollegeName);
    for (const qint32 sid : choice.students) {
        opening.addParameterValue(QStringLiteral("StudentID"), sid);
        // A student in no key list gets a single blank as LastStudy.
        opening.addParameterValue(QStringLiteral("LastStudy"), LastStudyYear(ReadStudyYears(*app.gCn, sid)));
    }
    opening.setParameter(QStringLiteral("cod"), app.gCollegeCode);
}

}  // namespace records
