// The templates of the certificates window laid out over the sample college, compared page by
// page with their reference dumps in tests/data/reports: identity cards with each student's
// photo, the admission abstract with the logo of its page header, and the four certificates,
// each with its students' own years. Also the section handler on a card without the admission
// date or the key.
#include "CertificateChoices.h"
#include "CollegeFixture.h"
#include "GoldenReference.h"

#include "records/Certificates.h"
#include "reports/ReportOpening.h"

using college_test::CollegeTest;
using golden_test::compareWithReference;

namespace {

const QString kKannadaFont = QStringLiteral("Nudi 01 e");

class CertificateTemplatesTest : public CollegeTest {
protected:
    void SetUp() override {
        CollegeTest::SetUp();
        app_.gCollegeAddress = QStringLiteral("B H Road");
        app_.gCollegePin = QStringLiteral("577228");
        app_.gCollegePhone = QStringLiteral("08261-222333");
        db::Database& db = *app_.gCn;
        db.exec(QStringLiteral("UPDATE MSSysInfo SET F12 = 'Tarikere', F13 = 'Chikmagalur' WHERE ID = 1"));
        const struct {
            int sid;
            const char* year;
            const char* cls;
        } rows[] = {{1, "2012-13", "1-A"}, {1, "2013-14", "2-A"}, {2, "2012-13", "1-B"},
                    {3, "2012-13", "2-A"}, {40000, "2013-14", "1-A"}};
        int roll = 0;
        for (const auto& r : rows)
            db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(r.year), r.sid, QString::fromLatin1(r.cls), ++roll});
    }

    // Opens a report of the certificates window for students and lays it out on a fixed date.
    report::PageModel layOut(void (*open)(ReportOpening&, AppState&, const records::CertificateChoice&),
                             QVector<qint32> students, bool kannada = true) {
        open(opening_, app_, certificate_test::FirstYearScienceChoice(std::move(students), kannada));
        opening_.report()->setPrintDate(QDate(2013, 3, 30));
        return opening_.layout();
    }

    static int count(const report::PageModel& pages, const QString& object) {
        int n = 0;
        for (const report::Page& p : pages.pages)
            for (const report::PageItem& i : p.items) n += i.object == object ? 1 : 0;
        return n;
    }
    static QStringList pictures(const report::PageModel& pages, const QString& object) {
        QStringList files;
        for (const report::Page& p : pages.pages)
            for (const report::PageItem& i : p.items)
                if (i.object == object) files << QFileInfo(i.pictureFile).fileName();
        return files;
    }

    ReportOpening opening_{app_, folders_.programFolder(), kKannadaFont};
};

// A photo per card where a file is (in capitals too), an empty frame where none is; the cards
// in the order of the keys.
TEST_F(CertificateTemplatesTest, IdentityCards) {
    const report::PageModel pages = layOut(records::OpenIdentityCards, {40000, 2, 1});
    EXPECT_EQ(pages.records, 3);
    EXPECT_EQ(pictures(pages, QStringLiteral("StdPhoto")), (QStringList{"40000.JPG", "", "1.JPG"}));
    compareWithReference(QStringLiteral("IC"), pages);
}

// The logo once a page in the page header.
TEST_F(CertificateTemplatesTest, AdmissionAbstract) {
    const report::PageModel pages = layOut(records::OpenAdmissionAbstract, {3, 1, 6});
    EXPECT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pictures(pages, QStringLiteral("LOGO")), (QStringList{"LOGO.JPG", "LOGO.JPG"}));
    compareWithReference(QStringLiteral("AdmAbstract"), pages);
}

// The logo once a certificate, in its own section; each certificate its own student's years.
TEST_F(CertificateTemplatesTest, CharacterCertificates) {
    const report::PageModel pages = layOut(records::OpenCharacterCertificates, {1, 3, 5});
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(count(pages, QStringLiteral("LOGO")), 3);
    EXPECT_TRUE(pages.texts(0).contains(QStringLiteral("2013-14")));
    EXPECT_TRUE(pages.texts(1).contains(QStringLiteral(" ------ ")));
    EXPECT_TRUE(pages.texts(2).contains(QStringLiteral(" ------ ")));
    compareWithReference(QStringLiteral("CharCertificate"), pages);
}

TEST_F(CertificateTemplatesTest, StudyCumDateOfBirthInEnglishAndKannada) {
    const report::PageModel english = layOut(records::OpenStudyDobCertificates, {1, 2}, false);
    EXPECT_EQ(count(english, QStringLiteral("LOGO")), 2);
    compareWithReference(QStringLiteral("StudyCumDOBe"), english);
    const report::PageModel kannada = layOut(records::OpenStudyDobCertificates, {1, 2}, true);
    // The Kannada name exactly as its font's bytes, in the Kannada font; the English name where
    // no Kannada one is kept.
    bool found = false;
    for (const report::PageItem& i : kannada.pages.at(0).items)
        if (i.object == u"KName") {
            found = true;
            EXPECT_EQ(i.text.toLatin1(), QByteArray("\xC0\xA5\xC4\xE6"));
            EXPECT_EQ(i.family, kKannadaFont);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(kannada.texts(1).contains(QStringLiteral("BHAVYA S")));
    compareWithReference(QStringLiteral("StudyCumDOBk"), kannada);
}

TEST_F(CertificateTemplatesTest, KannadaMediumAndRuralStudyCertificates) {
    const report::PageModel kms = layOut(records::OpenKannadaMediumCertificates, {1, 40000});
    EXPECT_EQ(kms.pageCount(), 2);
    compareWithReference(QStringLiteral("kms"), kms);
    const report::PageModel rural = layOut(records::OpenRuralCertificates, {1, 5});
    EXPECT_EQ(rural.pageCount(), 2);
    compareWithReference(QStringLiteral("RurStudy"), rural);
}

// The student reports window prints the rural-study certificate of one student with its own
// values: the college's Kannada name and place, one key, one last year.
TEST_F(CertificateTemplatesTest, RuralStudyOfOneStudentInKannada) {
    opening_.openTemplate(QStringLiteral("RurStudy.rpt"));
    const QString place = QString::fromLatin1("\xA4\xB7\xAA\xDF\xA4\xC1");
    opening_.setParameter(QStringLiteral("Address"), place);
    opening_.setParameter(QStringLiteral("Razuvo"), QString::fromLatin1("\xB8\xA5\xBE\xA5"));
    opening_.setParameter(QStringLiteral("StudentID"), 3);
    opening_.setParameter(QStringLiteral("LastStudy"), QStringLiteral("2012-13"));
    opening_.setParameter(QStringLiteral("cod"), app_.gCollegeCode);
    const report::PageModel pages = opening_.layout();
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.texts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("CHANDAN R")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2012-13")));
    for (const report::PageItem& i : pages.pages.at(0).items)
        if (i.object == u"Place") {
            EXPECT_EQ(i.text, place);
            EXPECT_EQ(i.family, kKannadaFont);
        }
}

// A card whose section shows no admission date looks in the folder "0"; a record without a key
// gets an empty photo, never the card's before.
TEST_F(CertificateTemplatesTest, CardsWithoutAdmissionDateOrKey) {
    saveImage(app_.gPhotoFolder + QStringLiteral("/0/2.jpg"), QSize(30, 40), Qt::cyan);
    writeTemplate(QStringLiteral("Cards.rpt"), QStringLiteral(R"(
      <parameters><parameter name="ID" type="number" keys="yes"/></parameters>
      <data><query>SELECT k.pos AS rpt_pos, s.sid AS StudentID FROM rpt_keys_ID k
                   LEFT JOIN Students s ON s.sid = k.key ORDER BY k.pos</query></data>
      <section kind="D" name="Db" height="30">
        <field name="StudentID" column="StudentID" x="0" y="0" w="20" h="5"/>
        <picture name="StdPhoto" x="30" y="0" w="20" h="25"/>
      </section>)"));
    opening_.openTemplate(QStringLiteral("Cards.rpt"));
    opening_.bindDetails(QStringLiteral("Db"), false, QStringLiteral("StudentID"));
    for (const int id : {2, 99, 1}) opening_.addParameterValue(QStringLiteral("ID"), id);
    const report::PageModel pages = opening_.layout();
    EXPECT_EQ(pictures(pages, QStringLiteral("StdPhoto")), (QStringList{"2.jpg", "", ""}));
}

}  // namespace
