// The register rules without a window: numbering from Info.F3, the columns a save writes, Save,
// the confirmed print with its "Left on" marks, the print count, the entries proposed for a new
// certificate, and the register's year list and certificate list.
#include "RecordsFixture.h"

#include "platform/runtime/UserStore.h"
#include "common/LeftOnStatus.h"
#include "records/TCRecord.h"
#include "records/TCRegisterList.h"

#include <QLocale>

namespace tc_record_test {

using records_test::kNoComb;
using records_test::kRavi;
using records_test::kSeema;

// The fixture adds nothing to RecordsTest. These tests call the record functions directly on the
// fixture database.
class TCRecordTest : public records_test::RecordsTest {};

TEST_F(TCRecordTest, NextNumberComesFromTheSerialOfTheYear) {
    struct Case {
        QVariant stored;
        qint32 next;
        const char* number;
    };
    // Each case gives the stored Info.F3 value, the serial expected next and the formatted number.
    // Serials are padded to three digits, and longer serials are written in full.
    const Case cases[] = {
        {QVariant(), 1, "001/2016-17"},   // an empty serial counts as 0
        {6, 7, "007/2016-17"},
        {999, 1000, "1000/2016-17"},      // longer serials in full
        {123456, 123457, "123457/2016-17"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the 2016-17 row's serial before asking for the next one.
        exec("UPDATE Info SET F3=? WHERE AC='2016-17'", {c.stored});
        const auto serial = records::NextTCSerial(db(), QStringLiteral("2016-17"));
        ASSERT_TRUE(serial.has_value()) << c.number;
        EXPECT_EQ(*serial, c.next);
        EXPECT_EQ(records::FormatTCNumber(*serial, QStringLiteral("2016-17")), QString::fromLatin1(c.number));
    }
    // The fixture's 2015-16 row holds serial 5, so the next serial there is 6.
    EXPECT_EQ(records::NextTCSerial(db(), QStringLiteral("2015-16")), 6);
    // A year without its row proposes nothing.
    EXPECT_FALSE(records::NextTCSerial(db(), QStringLiteral("2019-20")).has_value());
}

// TCEntries holds a certificate as typed. TCColumnValues turns it into (column, value) pairs,
// applying each column's own trimming, cutting and conversion.
TEST_F(TCRecordTest, ColumnsAreCutAndTrimmedAsEachColumnTakesThem) {
    records::TCEntries e;
    e.tcNo = QStringLiteral(" 007/2016-17 ");
    e.slNo = QStringLiteral("12abc");
    e.crNo = QStringLiteral("CR-0123456789012345");
    e.promotion = QStringLiteral("  - Yes - ");
    e.feesPaid = QStringLiteral(" Paid ");
    e.concessions = QStringLiteral(" - No - ");
    e.character = QStringLiteral(" Good ");
    e.admitted = QDate(2015, 6, 1);
    e.issued = QDate();
    QMap<QString, QVariant> columns;
    // Collecting the pairs into a map by column name lets each column be checked without depending
    // on its position.
    for (const auto& [name, value] : records::TCColumnValues(e)) columns.insert(name, value);
    EXPECT_EQ(columns.size(), 19);
    EXPECT_EQ(columns.value("TCNo").toString(), e.tcNo);  // as typed
    // Only the leading digits count: "12abc" is stored as 12.
    EXPECT_EQ(columns.value("slno").toInt(), 12);
    // The crNo column keeps only the first 15 characters: "CR-012345678901".
    EXPECT_EQ(columns.value("fld1").toString(), QStringLiteral("CR-012345678901"));
    // This column is trimmed at both ends, unlike fld8 and fld9 below.
    EXPECT_EQ(columns.value("fld2").toString(), QStringLiteral("- Yes -"));
    EXPECT_EQ(columns.value("fld8").toString(), e.feesPaid);      // blanks kept
    EXPECT_EQ(columns.value("fld9").toString(), e.concessions);   // blanks kept
    EXPECT_EQ(columns.value("fld17").toString(), QStringLiteral("Good"));
    // Dates are written as ISO text. An invalid date, as for fld14, is written as null.
    EXPECT_EQ(columns.value("fld7").toString(), QStringLiteral("2015-06-01"));
    EXPECT_TRUE(columns.value("fld14").isNull());
    e.slNo = QStringLiteral("none");
    // Position 1 is slno. A value with no leading digits, such as "none", becomes 0.
    EXPECT_EQ(records::TCColumnValues(e).at(1).second.toInt(), 0);
}

// The SaveTC arguments are: the existing row ID (nullopt inserts a new row), the student, the
// entries, the proposed serial (0 for none) and the academic year whose Info.F3 is advanced.
TEST_F(TCRecordTest, SaveAdvancesTheSerialOnlyForAProposedNumber) {
    records::TCEntries e;
    e.tcNo = QStringLiteral("001/2016-17");
    e.issued = QDate(2017, 4, 10);
    // The student is in the external register, so the saved row's ext column is 1.
    const qint64 id = records::SaveTC(db(), std::nullopt, kSeema, e, 1, QStringLiteral("2016-17"));
    EXPECT_EQ(info("2016-17").toInt(), 1);
    EXPECT_EQ(info("2015-16").toInt(), 5);  // another year's row untouched
    EXPECT_EQ(certificate("ID", kSeema).toLongLong(), id);
    EXPECT_EQ(certificate("TCNo", kSeema).toString(), e.tcNo);
    EXPECT_EQ(certificate("fld14", kSeema).toString(), QStringLiteral("2017-04-10"));
    EXPECT_EQ(certificate("ext", kSeema).toInt(), 1);  // the student's own register

    // A proposed number edited by hand still stores the proposed serial.
    e.tcNo = QStringLiteral("015/2016-17");
    // Saving with an ID updates that row and returns the same ID. F3 takes the proposed serial,
    // 14, whatever number was typed.
    EXPECT_EQ(records::SaveTC(db(), id, kSeema, e, 14, QStringLiteral("2016-17")), id);
    EXPECT_EQ(info("2016-17").toInt(), 14);
    EXPECT_EQ(certificate("TCNo", kSeema).toString(), e.tcNo);
    // A stored or typed number leaves the serial alone.
    e.tcNo = QStringLiteral("099/2016-17");
    // A proposed serial of 0 leaves F3 at 14. The row count of 1 shows that both later saves
    // updated the row and added none.
    records::SaveTC(db(), id, kSeema, e, 0, QStringLiteral("2016-17"));
    EXPECT_EQ(info("2016-17").toInt(), 14);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC").toInt(), 1);
}

// An insert trigger that always aborts makes SaveTC throw. F3 must still read 3, so the serial is
// not advanced for a failed insert.
TEST_F(TCRecordTest, AFailedSaveLeavesTheSerialAsItWas) {
    exec("UPDATE Info SET F3=3 WHERE AC='2016-17'");
    db().execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON regTC BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    records::TCEntries e;
    e.tcNo = QStringLiteral("004/2016-17");
    EXPECT_THROW(records::SaveTC(db(), std::nullopt, kRavi, e, 4, QStringLiteral("2016-17")), db::Error);
    EXPECT_EQ(info("2016-17").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC").toInt(), 0);
}

TEST_F(TCRecordTest, ConfirmedPrintLocksAndMarksTheStudentAsLeftInEnglishWhateverTheLocale) {
    const QLocale before;
    // Under a German default locale, month names would be German. The status texts below must
    // still use English month abbreviations.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    addCertificate(kRavi, "001/2016-17", "2017-06-06");
    const qint64 id = certificate("ID", kRavi).toLongLong();
    const QDateTime now(QDate(2017, 6, 7), QTime(10, 30, 5));
    // The arguments are: the certificate ID, the student, the leaving date (5 Jun 2017), the
    // academic year whose KeyList row is marked, and the time stamped as the print time.
    records::ConfirmOriginalTC(db(), id, kRavi, QDate(2017, 6, 5), QStringLiteral("2016-17"), now);
    QLocale::setDefault(before);
    // LeftOnStatus writes "Left on" and the date with no space between them. The
    // Students.AdmStatus column has a space, as checked below.
    EXPECT_EQ(LeftOnStatus(QDate(2017, 3, 31)), QStringLiteral("Left on31-Mar-17"));
    EXPECT_EQ(scalar("SELECT Status FROM KeyList WHERE StudentID=? AND AcYear='2016-17'", {kRavi}).toString(),
              QStringLiteral("Left on05-Jun-17"));
    EXPECT_EQ(scalar("SELECT Status FROM KeyList WHERE StudentID=? AND AcYear='2015-16'", {kRavi}).toString(),
              QStringLiteral("Admitted"));
    EXPECT_EQ(scalar("SELECT AdmStatus FROM Students WHERE sid=?", {kRavi}).toString(),
              QStringLiteral("Left on 05-Jun-17"));
    EXPECT_EQ(certificate("orgissued", kRavi).toInt(), 1);
    // The print time is stored as "yyyy-MM-dd HH:mm:ss" text, taken from the now argument.
    EXPECT_EQ(certificate("fld23", kRavi).toString(), QStringLiteral("2017-06-07 10:30:05"));
}

TEST_F(TCRecordTest, PrintCountReadsAnythingButANumberAsZero) {
    struct Case {
        const char* stored;  // nullptr: never written
        qint32 next;
    };
    // Each call reads FTCIC, adds one and writes it back. Leading digits count, so "7
    // certificates" gives 8, while "abc" and "" count as 0. The missing case comes first, while
    // the setting has never been written.
    const Case cases[] = {{nullptr, 1}, {"41", 42}, {"abc", 1}, {"", 1}, {"7 certificates", 8}};
    for (const Case& c : cases) {
        if (c.stored) settings::setText(QStringLiteral("FTCIC"), QString::fromLatin1(c.stored));
        EXPECT_EQ(records::CountPrintedTC(), c.next) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(settings::text(QStringLiteral("FTCIC")), QString::number(c.next));
    }
}

TEST_F(TCRecordTest, OrdinalWordsAndTheClassStudiedWhenLeaving) {
    // Only 1 to 5 have words. 0 and 6, like -1 below, give an empty string.
    const QStringList words = {QString(), "First", "Second", "Third", "Fourth", "Fifth", QString()};
    for (int n = 0; n < words.size(); ++n) EXPECT_EQ(records::OrdinalWord(n), words.at(n)) << n;
    EXPECT_EQ(records::OrdinalWord(-1), QString());
    // Ravi has class rows 1-C and 2-C, so the later standard, Second PUC, is reported.
    EXPECT_EQ(records::LastStandardOf(db(), kRavi), QStringLiteral("Second PUC"));  // rows 1-C and 2-C
    addClassRow("2016-17", kNoComb, "1-C");
    EXPECT_EQ(records::LastStandardOf(db(), kNoComb), QStringLiteral("First PUC"));
    EXPECT_EQ(records::LastStandardOf(db(), kSeema), QString());  // no class-list row
}

TEST_F(TCRecordTest, SubjectTitlesLeaveOutCodesMissingFromTheCatalogue) {
    // The second argument lists offsets of two-digit codes in the string. Offsets 0 and 2 give
    // codes 01 and 02, whose titles are joined with ", ".
    EXPECT_EQ(records::SubjectTitles(db(), QStringLiteral("010205061112"), {0, 2}), QStringLiteral("English, Kannada"));
    EXPECT_EQ(records::SubjectTitles(db(), QStringLiteral("010205061112"), {4, 6, 8, 10}),
              QStringLiteral("History, Economics, Political Science, Sociology"));
    // Code 99 is not in the subject catalogue, so only English appears, with no separator left
    // behind.
    EXPECT_EQ(records::SubjectTitles(db(), QStringLiteral("0199"), {0, 2}), QStringLiteral("English"));
}

// TCRegisterYears takes a register kind. TCRegisterRows takes a calendar year, where 0 means all
// years.
TEST_F(TCRecordTest, RegisterListsYearsPerKindAndCertificatesByNumberAsText) {
    // Empty register.
    EXPECT_TRUE(records::TCRegisterYears(db(), 0).isEmpty());
    EXPECT_TRUE(records::TCRegisterRows(db(), 0).isEmpty());

    addCertificate(kRavi, "002/2016-17", "2017-05-02");
    addCertificate(kSeema, "001/2017-18", "2016-12-30", 1);
    addCertificate(kNoComb, "003/2016-17", QVariant());
    // Kind 0 holds Ravi's 2017 certificate and NoComb's undated one. An undated certificate adds
    // no year.
    EXPECT_EQ(records::TCRegisterYears(db(), 0), QStringList{"2017"});
    EXPECT_EQ(records::TCRegisterYears(db(), 1), QStringList{"2016"});

    const auto all = records::TCRegisterRows(db(), 0);
    ASSERT_EQ(all.size(), 3);
    // Rows are sorted by number as text, so "001/2017-18" comes before "002/2016-17" whatever the
    // academic year.
    EXPECT_EQ(all.at(0).tcNo, QStringLiteral("001/2017-18"));
    // Issue dates are shown as dd-MMM-yyyy.
    EXPECT_EQ(all.at(0).tcDate, QStringLiteral("30-Dec-2016"));
    EXPECT_EQ(all.at(0).studentId, kSeema);
    EXPECT_EQ(all.at(0).admitNo, QStringLiteral("A2"));
    EXPECT_EQ(all.at(0).fatherName, QStringLiteral("FATHER 2"));
    EXPECT_EQ(all.at(1).name, QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(all.at(2).tcDate, QString());  // no issue date

    // A year is the calendar year of the issue date, whatever the number's academic year.
    const auto of2016 = records::TCRegisterRows(db(), 2016);
    ASSERT_EQ(of2016.size(), 1);
    EXPECT_EQ(of2016.at(0).tcNo, QStringLiteral("001/2017-18"));

    // Deleting Seema's certificate leaves the other two rows.
    records::DeleteTCOf(db(), kSeema);
    EXPECT_EQ(records::TCRegisterRows(db(), 0).size(), 2);
}

}  // namespace tc_record_test
