// The per-student documents of the certificates, student reports and transfer-certificate
// windows laid out for students with values as long as the program stores them: names, numbers
// and addresses whole in their boxes and no two texts overlapping.
#include "CertificateChoices.h"
#include "ColumnRoom.h"
#include "ProgressCardChoices.h"

#include "records/Certificates.h"
#include "records/ProgressCard.h"
#include "records/ProvisionalCard.h"
#include "records/StudentCertificates.h"

using namespace column_room;

namespace {

class CertificateRoomTest : public ColumnRoomTest {
protected:
    void SetUp() override {
        ColumnRoomTest::SetUp();
        db::Database& db = *app_.gCn;
        app_.gCollegeAddress = QStringLiteral("B H Road, Tarikere");
        db.exec(QStringLiteral("UPDATE MSSysInfo SET F12 = 'Tarikere', F13 = 'Chikmagalur' WHERE ID = 1"));
        // Bhavya listed again in the second year, for the certificates of two years.
        db.exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES ('2013-14', 2, '2-A', 1)"));
        // Anand's marks of the final examination in the older tables the student cards read.
        db.exec(QStringLiteral("UPDATE Students SET Comb='29302832' WHERE sid=1"));
        db.exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class, Item, S01, S02, S03, S04, S05, S06) "
                               "VALUES (1, '2012-13', '1-A', 5, '72', '68', '55', '48', '81', '60')"));
        for (const char* code : {"01", "02", "29", "30", "28", "32"})
            db.exec(QStringLiteral("INSERT INTO MM (AccYear, cclass, Course, SubCode, M5) VALUES ('2012-13', '1-A', 1, ?, '100')"),
                    {QString::fromLatin1(code)});
    }

    ReportOpening opening_{app_, folders_.programFolder(), QStringLiteral("Nudi 01 e")};
};

// The identity cards, the admission abstract and the certificates of the certificates window.
TEST_F(CertificateRoomTest, CertificatesWindowReportsShowTheLongestValuesWhole) {
    const struct {
        const char* name;
        void (*open)(ReportOpening&, AppState&, const records::CertificateChoice&);
        bool kannada;
        const char* framed;  // the section whose frame reaches the bottom of a grown instance
    } reports[] = {{"identity cards", records::OpenIdentityCards, true, "Db"},
                   {"admission abstract", records::OpenAdmissionAbstract, true, nullptr},
                   {"character certificates", records::OpenCharacterCertificates, true, nullptr},
                   {"study and birth certificates in English", records::OpenStudyDobCertificates, false, nullptr},
                   {"study and birth certificates in Kannada", records::OpenStudyDobCertificates, true, nullptr},
                   {"Kannada medium certificates", records::OpenKannadaMediumCertificates, true, nullptr},
                   {"rural study certificates", records::OpenRuralCertificates, true, nullptr}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        r.open(opening_, app_, certificate_test::FirstYearScienceChoice({1, 2}, r.kannada));
        const report::PageModel pages = opening_.layout();
        // The Kannada study certificate names the student and the father in Kannada.
        expectWholeTexts(pages, r.open == records::OpenStudyDobCertificates && r.kannada
                                    ? QStringList{kKannadaName, kAdmissionNumber}
                                    : QStringList{kStudentName, kFatherName, kAdmissionNumber});
        if (r.framed) expectNone(shortRules(pages, QString::fromLatin1(r.framed)));
    }
}

// The certificates and cards of the student reports window, in English and Kannada.
TEST_F(CertificateRoomTest, StudentReportsShowTheLongestValuesWhole) {
    for (const bool english : {true, false})
        for (const qint32 sid : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("student %1 in %2").arg(sid).arg(english ? "English" : "Kannada").toStdString());
            const QStringList values = {english ? kStudentName : kKannadaName, kAdmissionNumber};
            records::OpenCertificate(opening_, records::CharacterCertificate(app_, folders_.programFolder(), sid, english));
            expectWholeTexts(opening_.layout(), values);
            records::OpenCertificate(opening_, records::StudyDobCertificate(app_, sid, english));
            expectWholeTexts(opening_.layout(), values);
        }
    SCOPED_TRACE("rural study");
    records::OpenCertificate(opening_, records::RuralCertificate(app_, 1));
    expectWholeTexts(opening_.layout(), {kStudentName, kFatherName, kAdmissionNumber});
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "cards in English" : "cards in Kannada");
        ASSERT_TRUE(records::BuildProgressCard(app_, progress_card_test::FinalExamChoices(app_, 1, english)).show);
        records::OpenProgressCard(opening_, app_, english);
        expectWholeTexts(opening_.layout(), {english ? kStudentName : kKannadaName});
        records::BuildProvisionalCard(*app_.gCn, 1, app_.gAcademicYear, 5);
        records::OpenProvisionalCard(opening_, app_, 1, app_.gAcademicYear, english);
        expectWholeTexts(opening_.layout(), {kRegisterNumber});
    }
}

// The transfer certificate as the issue window saved it.
TEST_F(CertificateRoomTest, TransferCertificateShowsTheLongestValuesWhole) {
    app_.gCn->exec(QStringLiteral(
        "INSERT INTO regTC (TCNo, StudentID, slno, fld1, fld2, fld3, fld4, fld5, fld6, fld7, fld8, fld9, fld10, "
        "fld11, fld12, fld13, fld14, fld15, fld16, fld17, ext) VALUES ('007/2012-13', 1, 12, ?, "
        "'- Yes -', 'Twenty Eight September One Thousand Nine Hundred Ninety Six', 'Second PUC', 'English, Kannada', "
        "'Physics, Chemistry, Mathematics, Biology', '2012-06-04', 'Paid', '- No -', 'Nil', '- No -', "
        "'2013-03-30', '2013-04-02', '2013-04-05', '220', '198', 'Good', 0)"),
                   {kRegisterNumber});
    auto w = window();
    w->ShowTC(1);
    expectWholeTexts(w->pages(), {kStudentName, kFatherName, kAdmissionNumber});
}

}  // namespace
