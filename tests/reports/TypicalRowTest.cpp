// The lists laid out with typical values (names of up to 30 characters, admission numbers of 12,
// the course and combination texts of the college's own courses): a list with one row per
// student keeps every row within two lines, everything of the student counted; a register, key
// list, card or report with a block or page per student keeps the block at its template height.
#include "ColumnRoom.h"

#include "classlists/KeyListReports.h"
#include "exams/HallTickets.h"
#include "fees/FeeReceipts.h"
#include "records/Certificates.h"
#include "records/StudentReports.h"
#include "shell/DatabaseUpgrade.h"

#include <functional>

using namespace column_room;

namespace {

class TypicalRowTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        fillClass();
        // Short register numbers, so that the sample college's layout prints what the typical one does.
        app_.gCn->exec(QStringLiteral("UPDATE Students SET RegNo = 'P' || sid"));
    }

    // Every student gets the typical values; the combinations their courses' titles.
    void useTypicalValues() {
        db::Database& db = *app_.gCn;
        db.exec(QStringLiteral("UPDATE Schemes SET Com = ? WHERE SCH = 1"), {kScienceTitles});
        db.exec(QStringLiteral("UPDATE Schemes SET Com = ? WHERE SCH = 2"), {kArtsTitles});
        db.exec(QStringLiteral("UPDATE Schemes SET Com = ? WHERE SCH = 3"), {kCommerceTitles});
        db.exec(QStringLiteral("UPDATE Students SET Name = ?, fName = ?, mName = ?, SSLCRg = ?, RegNo = ?, "
                               "AdmitNo = substr('000' || sid, -4) || '/2026-27'"),
                {kTypicalName, kTypicalFather, kTypicalFather, kSslcNumber, kRegisterNumber});
    }

    static void expectRowsWithinTwoLines(const report::PageModel& pages, const QString& rows, const QStringList& values) {
        expectWholeTexts(pages, values);
        expectNone(rowsOverTwoLines(pages, rows));
    }
};

// The lists of one row per student.
TEST_F(TypicalRowTest, RowsOfTypicalValuesTakeAtMostTwoLines) {
    useTypicalValues();
    app_.gCn->exec(QStringLiteral("UPDATE Students SET Core = 3, Comb = '10111213'"));
    const QString course = QStringLiteral("Commerce ") + spaced(kCommerceTitles);
    const struct {
        const char* file;
        QStringList values;
    } registers[] = {{"OMREntry.rpt", {kTypicalName, course}}, {"Approval.rpt", {kTypicalName}}};
    for (const auto& r : registers) {
        SCOPED_TRACE(r.file);
        auto w = window();
        w->ShowSpecialRep(QString::fromLatin1(r.file), false);
        expectRowsWithinTwoLines(w->pages(), QStringLiteral("D"), r.values);
    }
    {
        SCOPED_TRACE("selection list");
        expectRowsWithinTwoLines(selectionList(), QStringLiteral("D"), {kTypicalName});
    }
    const QString kannada = kKannadaName.left(30);
    for (const auto& [file, english] : resultSheets()) {
        SCOPED_TRACE(file.toStdString());
        emptyWorkTables();
        insertHeader(QStringLiteral("tmprp3"), QStringLiteral("Result Sheet - Annual Examination (2012-13)"));
        insertStudent(1, english ? kTypicalName : kannada, kTypicalFather);
        expectRowsWithinTwoLines(layOut(file), QStringLiteral("D"), {english ? kTypicalName : kannada});
    }
    installAttendanceStatement();
    for (const WorkTableList& l : marksAndAttendanceLists()) {
        SCOPED_TRACE((l.file + u' ' + l.title).toStdString());
        emptyWorkTables();
        insertHeader(QStringLiteral("tmprp2"), l.title);
        const QString name = l.kannada ? kannada : kTypicalName;
        insertStudent(1, name, kTypicalFather);
        expectRowsWithinTwoLines(layOut(l.file, l.path), l.rows, {name});
    }
    UpgradeDatabase(*app_.gCn);
    insert(QStringLiteral("feereciept"), {"studentid", "recieptno", "recieptdate", "recieptlabel", "amount", "accyear", "status"},
           {1, 1, QStringLiteral("2012-06-02 10:30:00"), fees::PayerBlock(1, kTypicalName, kTypicalFather, 3, QStringLiteral("1-A")),
            1600, QStringLiteral("2012-13"), 2});
    for (const char* file : {"feestatement.rpt", "feepayment.rpt"}) {
        SCOPED_TRACE(file);
        expectRowsWithinTwoLines(layOut(QString::fromLatin1(file)), QStringLiteral("D"), {QStringLiteral("Mr. ") + kTypicalName});
    }
}

// The registers, key lists, cards and reports of a block or page per student: laid out with
// typical values, every item stands where it stands with the sample college's short values.
TEST_F(TypicalRowTest, BlocksOfTypicalValuesKeepTheirTemplateHeight) {
    UpgradeDatabase(*app_.gCn);
    app_.gCn->exec(QStringLiteral("INSERT INTO timetable (code, puc, edate, etime1, etime2) VALUES "
                                  "('01', 1, '2013-03-01', '09:05:00', '12:20:00')"));
    const auto keyList = [this](const char* file) {
        ReportOpening o = opening();
        o.openTemplate(QString::fromLatin1(file));
        o.setParameter(QStringLiteral("AccYear"), app_.gAcademicYear);
        o.setParameter(QStringLiteral("Class"), classlists::ClassParameter(QStringLiteral("1-A"), QStringLiteral("Commerce")));
        o.setParameter(QStringLiteral("Comb"), kCommerceTitles);
        return o.layout();
    };
    // The progress reports over the rows their builder writes from the students' records.
    const auto progress = [this](const char* file) {
        emptyWorkTables();
        insert(QStringLiteral("tmprp2"), {"RF", "T1", "T2", "T3", "T5", "SL10"},
               {1, QStringLiteral("Government PU College, Tarikere"), QStringLiteral("B H Road"),
                QStringLiteral("Annual Examination (2012-13)"), QStringLiteral("Commerce"), QStringLiteral("Tarikere")});
        app_.gCn->exec(QStringLiteral("INSERT INTO tmprp3 (RF, T1, T2, SL2, SL3, T3, T4, T5, SL1) "
                                      "SELECT 1, Name, RegNo, mName, fName, 'Pass', 'I Class', '65.8 %', "
                                      "'Three Hundred Ninety Five' FROM Students WHERE sid = 1"));
        return layOut(QString::fromLatin1(file));
    };
    const std::vector<std::pair<const char*, std::function<report::PageModel()>>> blocks = {
        {"admission register", [this] { auto w = window(); w->AdmReg(2012); return w->pages(); }},
        {"key list", [&] { return keyList("Keylist.rpt"); }},
        {"key list with address", [&] { return keyList("KeyListAddress.rpt"); }},
        {"student information",
         [this] {
             ReportOpening sheet = opening();
             records::OpenBasicInfoReport(sheet, app_, 1, QStringLiteral("2012-13"));
             return sheet.layout();
         }},
        {"hall tickets",
         [this] {
             exams::WriteHallTicketRows(*app_.gCn, {1, 2}, QStringLiteral("1-A"), app_.gAcademicYear, app_.gCollegeCode);
             auto w = window();
             w->HallTicket(QStringLiteral("FEB - 2013"));
             return w->pages();
         }},
        {"progress report", [&] { return progress("Progresse.rpt"); }},
        {"progress report with practicals", [&] { return progress("Progressep.rpt"); }},
        {"address labels",
         [this] {
             ReportOpening labels = opening();
             labels.openTemplate(QStringLiteral("AddressLabel.rpt"));
             return labels.layout();
         }},
        {"identity cards",
         [this] {
             ReportOpening cards = opening();
             records::CertificateChoice choice;
             choice.course = QStringLiteral("Commerce");
             choice.academicYear = app_.gAcademicYear;
             choice.cls = QStringLiteral("1-A");
             choice.students = {1, 2};
             records::OpenIdentityCards(cards, app_, choice);
             return cards.layout();
         }},
    };
    QVector<report::PageModel> plain;
    for (const auto& [name, layOutBlocks] : blocks) plain << layOutBlocks();
    useTypicalValues();
    for (int b = 0; b < static_cast<int>(blocks.size()); ++b) {
        SCOPED_TRACE(blocks[b].first);
        const report::PageModel typical = blocks[b].second();
        expectWholeTexts(typical, {kTypicalName});
        expectSameGeometry(typical, plain[b]);
    }
}

// The verification list of 5,000 first-year students with typical values, every one in the
// commerce course with its longest combination: rows of two lines give about 200 pages (rows cut
// to one line gave 148, rows of six lines 417).
TEST_F(TypicalRowTest, TheVerificationListOfFiveThousandTypicalStudents) {
    db::Database& db = *app_.gCn;
    useTypicalValues();
    db.exec(QStringLiteral("DELETE FROM Students"));
    db::Transaction transaction(db);
    for (int sid = 1; sid <= 5000; ++sid)
        insert(QStringLiteral("Students"),
               {"ID", "sid", "AdmitNo", "AdmitDate", "AdmitClass", "ext", "Name", "fName", "Sex", "DOB", "Core", "Comb",
                "Lang", "Category", "SSLCRg"},
               {sid, sid, QStringLiteral("%1/2026-27").arg(sid, 4, 10, QLatin1Char('0')), QStringLiteral("2012-06-04"),
                QStringLiteral("1"), 0, kTypicalName, kTypicalFather, 1, QStringLiteral("1996-03-15"), 3,
                QStringLiteral("10111213"), QStringLiteral("0102"), QStringLiteral("General"), kSslcNumber});
    transaction.commit();
    auto w = window();
    w->ShowSpecialRep(QStringLiteral("OMREntry.rpt"), false);
    const report::PageModel& pages = w->pages();
    ASSERT_EQ(pages.records, 5000);
    expectNone(rowsOverTwoLines(pages, QStringLiteral("D")));
    EXPECT_LE(pages.pageCount(), 210);
    RecordProperty("pages", pages.pageCount());
}

}  // namespace
