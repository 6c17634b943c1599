/*
 * Prepares and opens the student certificates. Each builder returns a CertificateOpening value:
 * the template, the name its printer defaults go under, an optional path, the logo flag and
 * ordered parameters, read from the Students and KeyList tables and AppState texts. Builders open
 * nothing. The caller passes the value to OpenCertificate, which applies it to the ReportOpening
 * in a fixed order. CharacterCertificate throws on missing data; the other two builders fill gaps
 * with placeholder texts.
 */
#include "records/StudentCertificates.h"

#include "common/AppState.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "reports/ReportOpening.h"

#include <QDate>

#include <stdexcept>

namespace records {

namespace {

// All three certificates pass sid as the StudentID parameter in this form.
QVariant certificateStudentId(qint32 sid) { return QVariant(sid); }

// A certificate opened from the report folder by its name, kept under that name.
CertificateOpening certificateByName(const QString& name) {
    CertificateOpening c;
    c.templateName = name;
    c.reportName = name;
    return c;
}

}  // namespace

// Any class number other than 1, including 0 or 3, gives the second word.
QString YearOfStudyWord(int classNumber, bool english) {
    if (classNumber == 1) return english ? QStringLiteral("First") : QString::fromLatin1("\xA5\xC0\xE6x\xC0\xAA\xC0\xC4");
    return english ? QStringLiteral("Second") : QString::fromLatin1("\xA2\xE9w\xC3" "Ai\xC0\xC4");
}

// The suffix is the next year's last two digits, zero-padded. For example, 2016 gives 2016 - 1999
// = 17, so the text is "2016-17"; 2000 gives "2000-01".
QString AdmissionYearText(int calendarYear) {
    return QString::number(calendarYear) + u'-' + QStringLiteral("%1").arg(calendarYear - 1999, 2, 10, QChar(u'0'));
}

CertificateOpening CharacterCertificate(AppState& app, const QString& programFolder, qint32 sid, bool english) {
    db::Database& db = *app.gCn;
    db::RecordSet rs;
    rs.open(db, QStringLiteral("SELECT AdmitDate,AdmitClass FROM Students WHERE sid=?"), {sid});
    if (rs.eof()) throw std::runtime_error("The student has no admission row");
    // Only the first ten characters of AdmitDate are parsed; an unparsable date throws.
    const QDate admitted = vb::ParseDate(db::FieldText(rs, QStringLiteral("AdmitDate"), QString()).left(10));
    if (!admitted.isValid()) throw std::runtime_error("The student has no admission date");
    const QString a1 = AdmissionYearText(admitted.year());
    // An empty AdmitClass counts as class 1.
    const int admissionClass = static_cast<int>(vb::Val(db::FieldText(rs, QStringLiteral("AdmitClass"), QStringLiteral("1"))));

    // With ID DESC, the first row is the class-list row added last.
    rs.open(db, QStringLiteral("SELECT AcYear,cClass FROM KeyList WHERE StudentID=? ORDER BY ID DESC"), {sid});
    if (rs.eof()) throw std::runtime_error("The student has no class-list row");
    QString a2 = db::FieldText(rs, QStringLiteral("AcYear"), QString());
    const int latestClass = static_cast<int>(vb::Val(db::FieldText(rs, QStringLiteral("cClass"), QString())));
    // When the latest row repeats the admission year and class, variant 1 is used. For example,
    // admission in 2016 in class 1 with a latest row "2016-17" and class 1 gives variant 1, while
    // "2017-18" and class 2 gives variant 2. An empty AcYear also ends up as variant 1.
    if (a2 == a1 && latestClass == admissionClass) a2.clear();

    CertificateOpening c;
    // For example, English variant 2 gives "CharCe2.rpt".
    c.templateName = QStringLiteral("CharC") + (english ? u'e' : u'k') + (a2.isEmpty() ? u'1' : u'2') + QStringLiteral(".rpt");
    // This certificate opens from a full path, and its printer defaults are keyed on that same
    // path.
    c.reportName = programFolder + QStringLiteral("/Reports.PUA/") + c.templateName;
    c.path = c.reportName;
    c.logoInDetails = true;
    c.parameters = {
        {QStringLiteral("Address"), english ? app.gCollegeAddress : app.gCollegeAddressK},
        {QStringLiteral("Razuvo"), english ? app.gCollegeName + QStringLiteral(", ") + app.gCollegePlace
                                           : app.gCollegeNameK + QStringLiteral(", ") + app.gCollegePlaceK},
        {QStringLiteral("Place"), english ? app.gCollegePlace : app.gCollegePlaceK},
        {QStringLiteral("StudentID"), certificateStudentId(sid)},
        {QStringLiteral("cod"), app.gCollegeCode},
        {QStringLiteral("A1"), a1},
        {QStringLiteral("Class1"), YearOfStudyWord(admissionClass, english)},
    };
    // A2 and Class2 are appended only for variant 2, after the shared parameters.
    if (!a2.isEmpty()) {
        c.parameters << qMakePair(QStringLiteral("A2"), QVariant(a2))
                     << qMakePair(QStringLiteral("Class2"), QVariant(YearOfStudyWord(latestClass, english)));
    }
    return c;
}

CertificateOpening StudyDobCertificate(AppState& app, qint32 sid, bool english) {
    CertificateOpening c = certificateByName(english ? QStringLiteral("StDOBe.rpt") : QStringLiteral("StDOBk.rpt"));
    c.logoInDetails = true;
    c.parameters = {
        {QStringLiteral("AccYear"), app.gAcademicYear},
        {QStringLiteral("Address"), english ? app.gCollegePlace + QStringLiteral(", ") + app.gCollegeAddress
                                            : app.gCollegePlaceK + QStringLiteral(", ") + app.gCollegeAddressK},
        {QStringLiteral("Razuvo"), english ? app.gCollegeName : app.gCollegeNameK},
        {QStringLiteral("Place"), english ? app.gCollegePlace : app.gCollegePlaceK},
        {QStringLiteral("StudentID"), certificateStudentId(sid)},
    };
    db::RecordSet rs;
    // Sorting by val(cClass) puts the highest class number first, so only field 0 of the first row
    // is used.
    rs.open(*app.gCn, QStringLiteral("SELECT cClass from KeyList WHERE StudentID=? ORDER BY val(cClass) DESC"), {sid});
    c.parameters << qMakePair(QStringLiteral("cClass"),
                              QVariant(rs.eof() ? QStringLiteral("______")
                                                : YearOfStudyWord(static_cast<int>(vb::Val(db::FieldText(rs, 0, QString()))), english)));
    c.parameters << qMakePair(QStringLiteral("cod"), QVariant(app.gCollegeCode));
    return c;
}

CertificateOpening RuralCertificate(AppState& app, qint32 sid) {
    CertificateOpening c = certificateByName(QStringLiteral("RurStudy.rpt"));
    c.parameters = {
        {QStringLiteral("Address"), app.gCollegePlaceK},
        {QStringLiteral("Razuvo"), app.gCollegeNameK},
        {QStringLiteral("StudentID"), certificateStudentId(sid)},
    };
    db::RecordSet rs;
    // AcYear is sorted as text in descending order, so the first row holds the newest year.
    rs.open(*app.gCn, QStringLiteral("SELECT AcYear FROM KeyList WHERE StudentID=? ORDER BY AcYear DESC"), {sid});
    c.parameters << qMakePair(QStringLiteral("LastStudy"),
                              QVariant(rs.eof() ? QStringLiteral(" ") : db::FieldText(rs, 0, QString())));
    c.parameters << qMakePair(QStringLiteral("cod"), QVariant(app.gCollegeCode));
    return c;
}

void OpenCertificate(ReportOpening& opening, const CertificateOpening& certificate) {
    // Opening drops the section handlers of the report before.
    opening.openTemplate(certificate.reportName, certificate.path);
    opening.applyPrinterDefaults(certificate.reportName);
    opening.logOn();
    // Only the character and study/date-of-birth certificates set this flag; the rural certificate
    // leaves it false.
    if (certificate.logoInDetails) opening.bindPageHeader(false, QStringLiteral("D"));
    for (const auto& [name, value] : certificate.parameters) opening.setParameter(name, value);
}

// Each text contributes its leading number. For example, "12a" and "3" give "15".
QString AddAsText(const QVariant& a, const QVariant& b) {
    return vb::CStr(vb::Val(a.toString()) + vb::Val(b.toString()));
}

// The quoted template name and the description are separated by CR LF.
QString CertificateFailureMessage(const QString& templateName, const QString& description) {
    return QStringLiteral("The certificate \"%1\" could not be shown.\r\n%2").arg(templateName, description);
}

}  // namespace records
