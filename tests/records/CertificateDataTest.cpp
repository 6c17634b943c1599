// The data work of the certificates window: its lists, each student's years of study, and the
// parameters each report sets before, per and after the students.
#include "CertificatesFixture.h"

#include "platform/runtime/AppPaths.h"
#include "records/CertificateLists.h"
#include "records/Certificates.h"
#include "reports/ReportOpening.h"

using certificates_test::CertificatesTest;
using namespace certificates_test;

namespace {

// Turns each parameter value into its text so a template's values compare with a QStringList; a
// parameter the report never set gives an empty list, which the cases below write as none.
QStringList texts(const QVariantList& values) {
    QStringList out;
    for (const QVariant& v : values) out << v.toString();
    return out;
}

// Admission years run newest first and key-list years oldest first; the eight students share only
// three admission years, each listed once, and kNoDate's missing date adds no empty entry.
TEST_F(CertificatesTest, YearListsSkipMissingDatesAndRunNewestOrOldestFirst) {
    EXPECT_EQ(records::AllAdmissionYears(db()), (QStringList{"2012", "2011", "2000"}));
    EXPECT_EQ(records::KeyListYears(db()), (QStringList{"2000-01", "2011-12", "2012-13"}));
}

TEST_F(CertificatesTest, ListRowsShowStarsForMissingNumbersAndNames) {
    // Only the first two of 1001 entries are filled; the rest stay default and are there to reach
    // serials past 999. Serials pad to three digits and then grow (999, 1000, 1001) rather than
    // wrap. An empty admission number or name shows "*", but an empty father stays empty; names
    // are put in title case, so "anil kumar" becomes "Anil Kumar".
    QVector<records::FoundStudent> found(1001);
    found[0] = {kAnil, QString(), false, QStringLiteral("anil kumar"), QString()};
    found[1] = {kNoName, QStringLiteral("A3"), true, QString(), QStringLiteral("SURESH BABU")};
    const QVector<records::CertificateListRow> rows = records::CertificateListRows(found);
    ASSERT_EQ(rows.size(), 1001);
    EXPECT_EQ(rows[0].serial, QStringLiteral("001"));
    EXPECT_EQ(rows[0].admitNo, QStringLiteral("*"));
    EXPECT_EQ(rows[0].name, QStringLiteral("Anil Kumar"));
    EXPECT_EQ(rows[0].father, QString());
    EXPECT_EQ(rows[0].sid, kAnil);
    EXPECT_EQ(rows[1].admitNo, QStringLiteral("A3"));
    EXPECT_EQ(rows[1].name, QStringLiteral("*"));
    EXPECT_EQ(rows[1].father, QStringLiteral("Suresh Babu"));
    EXPECT_EQ(rows[998].serial, QStringLiteral("999"));
    EXPECT_EQ(rows[999].serial, QStringLiteral("1000"));
    EXPECT_EQ(rows[1000].serial, QStringLiteral("1001"));
}

// The academic year is the year and the last two digits of the next year, so 2009 gives "2009-10";
// a year of 0 gives an empty text.
TEST_F(CertificatesTest, AdmissionAcademicYears) {
    const struct {
        int year;
        const char* text;
    } cases[] = {{2000, "2000-01"}, {2009, "2009-10"}, {2012, "2012-13"}, {2025, "2025-26"}, {0, ""}};
    for (const auto& c : cases) EXPECT_EQ(records::AdmissionAcademicYear(c.year), QString::fromLatin1(c.text)) << c.year;
}

// Each student's years as the certificates state them: the newest key-list year and class, a
// student who studied only the year of admission, one in no key list, one without a date.
TEST_F(CertificatesTest, YearsOfStudyPerStudent) {
    // laterYear and laterClass come from CharacterLaterStudy, and lastStudy from LastStudyYear.
    // kZakir's only key-list year equals his admission year, so the later columns read " ------ ".
    // kUnlisted has no key-list year, so lastStudy is a single space. kNoDate has no admission
    // year but is still listed.
    const struct {
        qint32 sid;
        const char* admission;
        const char* admitClass;
        bool listed;
        const char* lastYear;
        const char* lastClass;
        const char* laterYear;
        const char* laterClass;
        const char* lastStudy;
    } cases[] = {
        {kAnand, "2011-12", "1", true, "2012-13", "2-PUC", "2012-13", "2-PUC", "2012-13"},
        {kZakir, "2000-01", "2", true, "2000-01", "2-PUC", " ------ ", " ------ ", "2000-01"},
        {kUnlisted, "2012-13", "1", false, "", "", " ------ ", " ------ ", " "},
        {kNoDate, "", "1", true, "2012-13", "1-PUC", "2012-13", "1-PUC", "2012-13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sid);
        // Only ReadStudyYears reads the database; the two derived values below are worked out from
        // the returned StudyYears alone.
        const records::StudyYears y = records::ReadStudyYears(db(), c.sid);
        EXPECT_EQ(y.admissionYear, QString::fromLatin1(c.admission));
        EXPECT_EQ(y.admitClass, QString::fromLatin1(c.admitClass));
        EXPECT_EQ(y.listed, c.listed);
        EXPECT_EQ(y.lastYear, QString::fromLatin1(c.lastYear));
        EXPECT_EQ(y.lastClass, QString::fromLatin1(c.lastClass));
        const records::LaterStudy later = records::CharacterLaterStudy(y);
        EXPECT_EQ(later.year, QString::fromLatin1(c.laterYear));
        EXPECT_EQ(later.cls, QString::fromLatin1(c.laterClass));
        EXPECT_EQ(records::LastStudyYear(y), QString::fromLatin1(c.lastStudy));
    }
}

// Captions match exactly and with case: the spelling "Charecter" chooses the character report,
// while "Character Certificate", lower-case "identity card" and the Grameena caption choose none.
TEST_F(CertificatesTest, CaptionsChooseTheirReports) {
    using records::CertificateReport;
    const struct {
        const char* caption;
        CertificateReport report;
    } cases[] = {
        {"Identity Card", CertificateReport::IdentityCard},
        {"Admission Abstract", CertificateReport::AdmissionAbstract},
        {"Charecter Certificate", CertificateReport::Character},
        {"Study cum Date of birth Certificate", CertificateReport::StudyDob},
        {"Kannada Medium Study Certificate", CertificateReport::KannadaMedium},
        {"Rural Certificate", CertificateReport::Rural},
        {"Grameena Sindhutva Certificate", CertificateReport::None},
        {"Reports", CertificateReport::None},
        {"identity card", CertificateReport::None},
        {"Character Certificate", CertificateReport::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(records::CertificateReportFor(QString::fromLatin1(c.caption)), c.report) << c.caption;
}

// Per template: the values set before the students, one value per selected student in the
// order given, and those set after; a parameter a report does not set has no value.
TEST_F(CertificatesTest, ParametersOfEachReport) {
    using Opener = void (*)(ReportOpening&, AppState&, const records::CertificateChoice&);
    // The students are given out of sid order, and the StudentID values keep that order ("40000",
    // "1", "7"); 40000 is above 32767, so it checks that large ids come through intact.
    records::CertificateChoice choice;
    choice.course = QStringLiteral("Science");
    choice.academicYear = QStringLiteral("2011-12");
    choice.cls = QStringLiteral("2-A");
    choice.students = {kZakir, kAnand, kUnlisted};
    const QStringList keys = {"40000", "1", "7"};
    const QStringList none;
    // Only the study-cum-birth report depends on kannada: true picks StudyCumDOBk.rpt and leaves
    // Address, Razuvo and Place unset, while false picks StudyCumDOBe.rpt and sets them. The
    // identity card joins address and pin with "-" and puts "Ph:" and "Code:" in front.
    // Per-student columns follow the order of students; kms.rpt's AcTo and RurStudy's LastStudy
    // match LastStudyYear, and Grama is set to an empty text.
    const struct {
        Opener open;
        bool kannada;
        const char* file;
        QVector<std::pair<const char*, QStringList>> values;
    } cases[] = {
        {records::OpenIdentityCards, true, "IC.rpt",
         {{"Razuvo", {"Government PU College"}}, {"Address", {"B H Road-577228"}}, {"Phone", {"Ph:08261-222333"}},
          {"Course", {"Science"}}, {"AccYear", {"2011-12"}}, {"Code", {"Code:PU0412"}}, {"ID", keys}}},
        {records::OpenAdmissionAbstract, true, "AdmAbstract.rpt",
         {{"AccYear", {"2011-12"}}, {"Class", {"2-A"}}, {"Razuvo", {"Government PU College, Tarikere"}},
          {"Place", {"Tarikere"}}, {"StudentID", keys}, {"cod", {"PU0412"}}}},
        {records::OpenCharacterCertificates, true, "CharCertificate.rpt",
         {{"Address", {"B H Road"}}, {"Razuvo", {"Government PU College"}}, {"Place", {"Tarikere"}},
          {"StudentID", keys}, {"AccYear", {"2000-01", "2011-12", "2012-13"}}, {"Class1", {"2", "1", "1"}},
          {"AccYear2", {" ------ ", "2012-13", " ------ "}}, {"Class2", {" ------ ", "2-PUC", " ------ "}},
          {"cod", {"PU0412"}}}},
        {records::OpenStudyDobCertificates, true, "StudyCumDOBk.rpt",
         {{"AccYear", {"2011-12"}}, {"Address", none}, {"Razuvo", none}, {"Place", none}, {"StudentID", keys},
          {"cod", {"PU0412"}}}},
        {records::OpenStudyDobCertificates, false, "StudyCumDOBe.rpt",
         {{"AccYear", {"2011-12"}}, {"Address", {"B H Road"}}, {"Razuvo", {"Government PU College"}},
          {"Place", {"Tarikere"}}, {"StudentID", keys}, {"cod", {"PU0412"}}}},
        {records::OpenKannadaMediumCertificates, true, "kms.rpt",
         {{"Grama", {""}}, {"LastClass", {"2"}}, {"Taluk", {"Tarikere Taluk"}}, {"Jille", {"Chikmagalur"}},
          {"Shale", {"Government PU College"}}, {"StudentID", keys}, {"AcFrom", {"2000-01", "2011-12", "2012-13"}},
          {"AcTo", {"2000-01", "2012-13", " "}}, {"cod", {"PU0412"}}}},
        {records::OpenRuralCertificates, true, "RurStudy.rpt",
         {{"Address", {"Tarikere"}}, {"Taluk", {"Tarikere Taluk"}}, {"Jille", {"Chikmagalur"}},
          {"Razuvo", {"Government PU College"}}, {"StudentID", keys}, {"LastStudy", {"2000-01", "2012-13", " "}},
          {"cod", {"PU0412"}}}},
    };
    // Each case gets a new ReportOpening but reuses choice, changing only kannada. gReportName is
    // cleared first, so the check after the call shows the opener set it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ReportOpening opening(app_, paths::programFolder(), QString());
        choice.kannada = c.kannada;
        app_.gReportName.clear();
        c.open(opening, app_, choice);
        EXPECT_EQ(opening.templateName(), QString::fromLatin1(c.file));
        EXPECT_EQ(app_.gReportName, QString::fromLatin1(c.file));
        for (const auto& [name, expected] : c.values)
            EXPECT_EQ(texts(opening.report()->parameterValues(QString::fromLatin1(name))), expected) << name;
    }
}

// LastClass follows the class list, whatever the students' own classes; the taluk and district
// are passed as the settings keep them, empty when they were never set.
TEST_F(CertificatesTest, KannadaMediumLastClassFollowsTheClassList) {
    // F12 is made NULL and F13 empty, so both ways of being unset are covered, and each comes out
    // as "".
    db().exec(QStringLiteral("UPDATE MSSysInfo SET F12 = NULL, F13 = '' WHERE ID = 1"));
    records::CertificateChoice choice;
    choice.students = {kAnand};
    // The class number is taken from the chosen class ("1-A" gives "1", "2-B" gives "2"), and no
    // class gives "0"; kAnand's own key-list classes (1-A, 2-A) do not change it.
    for (const auto& [cls, expected] : {std::pair{"1-A", "1"}, {"2-B", "2"}, {"", "0"}}) {
        choice.cls = QString::fromLatin1(cls);
        ReportOpening opening(app_, paths::programFolder(), QString());
        records::OpenKannadaMediumCertificates(opening, app_, choice);
        EXPECT_EQ(texts(opening.report()->parameterValues(QStringLiteral("LastClass"))), QStringList{expected}) << cls;
        EXPECT_EQ(texts(opening.report()->parameterValues(QStringLiteral("Taluk"))), QStringList{""});
        EXPECT_EQ(texts(opening.report()->parameterValues(QStringLiteral("Jille"))), QStringList{""});
    }
}

}  // namespace
