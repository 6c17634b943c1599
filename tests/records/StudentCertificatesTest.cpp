// The student certificates: the character certificate's variant rule and years, the parameters
// of each certificate in order and in both languages, the study certificate's highest class,
// the rural certificate's newest year, the placeholders and the printer-default keys.
#include "DetailFixture.h"
#include "QtPrinters.h"

#include "platform/report/Report.h"
#include "records/StudentCertificates.h"
#include "reports/ReportOpening.h"

using namespace records;
using detail_test::DetailTest;

namespace certificate_test {

QString kn(const char* latin1) { return QString::fromLatin1(latin1); }

const char* const kFirstK = "\xA5\xC0\xE6x\xC0\xAA\xC0\xC4";
const char* const kSecondK = "\xA2\xE9w\xC3" "Ai\xC0\xC4";

// The parameters as "name=value" in the order they are set.
QStringList listed(const CertificateParameters& parameters) {
    QStringList out;
    for (const auto& [name, value] : parameters) out << name + u'=' + value.toString();
    return out;
}

class CertificateTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        setKannadaCollege();
    }
    QString program() const { return folders_.programFolder(); }
};

TEST_F(CertificateTest, CharacterCertificateVariants) {
    // Anu (4): admitted 2 June 2016 to the first year, listed only in 1-A of 2016-17.
    // Anita (3): admitted to the second year, listed in 2-B of the admission year.
    // Ananya (6): admitted in January 2017, listed in 2016-17.
    // Zakir (40000): admitted to the second year, listed in 1-A of the admission year.
    // Anand (1): 1-A of 2015-16, then 2-A of 2016-17.
    // Anil (2): 2-A of 2016-17, then a row of 2015-16 in 2-B added after it.
    db().exec(QStringLiteral("UPDATE Students SET AdmitClass='2' WHERE sid IN (3, 40000)"));
    db().exec(QStringLiteral("UPDATE Students SET AdmitDate='2017-01-10' WHERE sid=6"));
    addKey(2, "2015-16", "2-B", 9);
    struct Case {
        qint32 sid;
        const char* templateName;
        const char* a1;
        const char* class1;
        const char* a2;  // nullptr: variant 1, no A2 or Class2
        const char* class2;
    };
    const Case cases[] = {
        {4, "CharCe1.rpt", "2016-17", "First", nullptr, nullptr},
        {3, "CharCe1.rpt", "2016-17", "Second", nullptr, nullptr},
        {6, "CharCe2.rpt", "2017-18", "First", "2016-17", "First"},
        {40000, "CharCe2.rpt", "2016-17", "Second", "2016-17", "First"},
        {1, "CharCe2.rpt", "2015-16", "First", "2016-17", "Second"},
        {2, "CharCe2.rpt", "2015-16", "First", "2015-16", "Second"},
    };
    for (const Case& c : cases) {
        const CertificateOpening o = CharacterCertificate(app_, program(), c.sid, true);
        EXPECT_EQ(o.templateName, kn(c.templateName)) << c.sid;
        QStringList tail{QStringLiteral("A1=") + kn(c.a1), QStringLiteral("Class1=") + kn(c.class1)};
        if (c.a2) tail << QStringLiteral("A2=") + kn(c.a2) << QStringLiteral("Class2=") + kn(c.class2);
        EXPECT_EQ(listed(o.parameters).mid(5), tail) << c.sid;
    }
    // The month of admission does not matter within the calendar year.
    EXPECT_EQ(AdmissionYearText(2016), u"2016-17");
    EXPECT_EQ(AdmissionYearText(2000), u"2000-01");
    EXPECT_EQ(AdmissionYearText(2009), u"2009-10");
}

TEST_F(CertificateTest, CharacterCertificateParametersAndKey) {
    const CertificateOpening en = CharacterCertificate(app_, program(), 1, true);
    EXPECT_EQ(listed(en.parameters),
              (QStringList{"Address=B H Road, Tarikere", "Razuvo=Government PU College, Tarikere", "Place=Tarikere",
                           "StudentID=1", "cod=1234", "A1=2015-16", "Class1=First", "A2=2016-17", "Class2=Second"}));
    // The key of the printer defaults is the path as composed, whatever the folder's spelling.
    EXPECT_EQ(en.reportName, program() + QStringLiteral("/Reports.PUA/CharCe2.rpt"));
    EXPECT_TRUE(en.logoInDetails);

    const CertificateOpening k = CharacterCertificate(app_, program(), 4, false);
    EXPECT_EQ(k.templateName, u"CharCk1.rpt");
    EXPECT_EQ(listed(k.parameters),
              (QStringList{QStringLiteral("Address=") + app_.gCollegeAddressK,
                           QStringLiteral("Razuvo=") + app_.gCollegeNameK + QStringLiteral(", ") + app_.gCollegePlaceK,
                           QStringLiteral("Place=") + app_.gCollegePlaceK, "StudentID=4", "cod=1234", "A1=2016-17",
                           QStringLiteral("Class1=") + kn(kFirstK)}));
    EXPECT_EQ(CharacterCertificate(app_, program(), 1, false).parameters.last().second.toString(), kn(kSecondK));

    // A 32-bit student id is passed whole.
    EXPECT_EQ(CharacterCertificate(app_, program(), 40000, true).parameters.at(3).second.toInt(), 40000);
}

TEST_F(CertificateTest, CharacterCertificateFailures) {
    // No class-list row; no admission row; no admission date.
    db().exec(QStringLiteral("UPDATE Students SET AdmitDate=NULL WHERE sid=2"));
    for (qint32 sid : {5, 99, 2}) EXPECT_THROW(CharacterCertificate(app_, program(), sid, true), std::exception) << sid;
}

TEST_F(CertificateTest, StudyCertificate) {
    const CertificateOpening en = StudyDobCertificate(app_, 1, true);
    EXPECT_EQ(en.templateName, u"StDOBe.rpt");
    EXPECT_EQ(en.reportName, u"StDOBe.rpt");
    EXPECT_TRUE(en.path.isEmpty());
    EXPECT_TRUE(en.logoInDetails);
    EXPECT_EQ(listed(en.parameters),
              (QStringList{"AccYear=2016-17", "Address=Tarikere, B H Road, Tarikere", "Razuvo=Government PU College",
                           "Place=Tarikere", "StudentID=1", "cClass=Second", "cod=1234"}));
    const CertificateOpening k = StudyDobCertificate(app_, 4, false);
    EXPECT_EQ(k.reportName, u"StDOBk.rpt");
    EXPECT_EQ(listed(k.parameters),
              (QStringList{"AccYear=2016-17", QStringLiteral("Address=") + app_.gCollegePlaceK + QStringLiteral(", ") + app_.gCollegeAddressK,
                           QStringLiteral("Razuvo=") + app_.gCollegeNameK, QStringLiteral("Place=") + app_.gCollegePlaceK,
                           "StudentID=4", QStringLiteral("cClass=") + kn(kFirstK), "cod=1234"}));
    // The highest class of any year, by its number: a later row of a lower class does not count.
    addKey(1, "2017-18", "1-B", 3);
    EXPECT_EQ(StudyDobCertificate(app_, 1, true).parameters.at(5).second.toString(), u"Second");
    // No class-list row.
    EXPECT_EQ(StudyDobCertificate(app_, 5, true).parameters.at(5).second.toString(), u"______");
}

TEST_F(CertificateTest, RuralCertificate) {
    // Anil's 2015-16 row is added after his 2016-17 row: the newest year still holds.
    addKey(2, "2015-16", "1-B", 9);
    const CertificateOpening o = RuralCertificate(app_, 2);
    EXPECT_EQ(o.reportName, u"RurStudy.rpt");
    EXPECT_FALSE(o.logoInDetails);
    EXPECT_EQ(listed(o.parameters),
              (QStringList{QStringLiteral("Address=") + app_.gCollegePlaceK, QStringLiteral("Razuvo=") + app_.gCollegeNameK,
                           "StudentID=2", "LastStudy=2016-17", "cod=1234"}));
    EXPECT_EQ(RuralCertificate(app_, 5).parameters.at(3).second.toString(), u" ");
}

TEST_F(CertificateTest, OpeningAppliesPrinterDefaultsUnderItsKey) {
    for (const char* name : {"CharCe2.rpt", "StDOBe.rpt", "RurStudy.rpt"}) installTemplate(kn(name));
    const CertificateOpening character = CharacterCertificate(app_, program(), 1, true);
    // Landscape A3 stored under the character certificate's path, A5 under the study certificate's name.
    db().exec(QStringLiteral("INSERT INTO prndef (rpt, psz, por, psr, pdx) VALUES (?, 8, 2, 7, 0), ('StDOBe.rpt', 11, 1, 7, 0)"),
              {character.reportName});
    ReportOpening opening(app_, program(), QString());
    OpenCertificate(opening, character);
    EXPECT_EQ(app_.gReportName, character.reportName);
    EXPECT_EQ(opening.templateName(), character.reportName);
    EXPECT_EQ(opening.report()->printerCodes().paperSize, 8);
    EXPECT_EQ(opening.report()->parameterValues(QStringLiteral("Class2")).value(0).toString(), u"Second");

    OpenCertificate(opening, StudyDobCertificate(app_, 1, true));
    EXPECT_EQ(app_.gReportName, u"StDOBe.rpt");
    EXPECT_EQ(opening.report()->printerCodes().paperSize, 11);
    OpenCertificate(opening, RuralCertificate(app_, 1));
    EXPECT_EQ(app_.gReportName, u"RurStudy.rpt");
    EXPECT_EQ(opening.report()->parameterValues(QStringLiteral("LastStudy")).value(0).toString(), u"2016-17");
    EXPECT_TRUE(opening.report()->parameterValues(QStringLiteral("Taluk")).isEmpty());
}

TEST(CertificateWords, YearWordsAndAddAsText) {
    EXPECT_EQ(YearOfStudyWord(1, true), u"First");
    EXPECT_EQ(YearOfStudyWord(2, true), u"Second");
    EXPECT_EQ(YearOfStudyWord(0, true), u"Second");
    EXPECT_EQ(YearOfStudyWord(1, false), kn(kFirstK));
    EXPECT_EQ(YearOfStudyWord(3, false), kn(kSecondK));
    struct Case {
        QVariant a;
        QVariant b;
        const char* sum;
    };
    const Case cases[] = {{"12abc", "3", "15"}, {"", "x", "0"}, {2.5, " 1.25", "3.75"}, {QVariant(), "-4", "-4"}};
    for (const Case& c : cases) EXPECT_EQ(AddAsText(c.a, c.b), kn(c.sum)) << c.sum;
}

}  // namespace certificate_test
