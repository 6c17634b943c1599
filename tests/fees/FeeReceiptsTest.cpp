// The data work of the fee receipt window: numbering, the fee-code list, the payer block, the
// heads of a fee code, and storing, paying, cancelling and deleting receipts.

#include "FeesFixture.h"
#include "fees/FeeReceipts.h"

using namespace fees;
using fees_test::FeesTest;

namespace {

// Flattens each head line to "sl|head|amount|id", so a whole grid or stored receipt can be
// compared as one QStringList written in the same field order as the cases.
QStringList rowTexts(const std::vector<HeadLine>& rows) {
    QStringList out;
    for (const HeadLine& r : rows) out << QStringList{r.sl, r.head, r.amount, r.id}.join(u'|');
    return out;
}

}  // namespace

// The next number is the highest counted number of this year plus one, zero-padded to four digits.
// Here 41 belongs to 2015-16 and is ignored, and 12 is kInvalid and is not counted, so 7, 3 and 8
// give "0009". Deleting 8 leaves 7, which gives "0008".
TEST_F(FeesTest, NewReceiptNumbersFollowTheYearsHighest) {
    EXPECT_EQ(NextReceiptNumber(db(), app_.gAcademicYear), QStringLiteral("0001"));
    addReceipt(41, QStringLiteral("2015-16"), kPaid);
    EXPECT_EQ(NextReceiptNumber(db(), app_.gAcademicYear), QStringLiteral("0001")) << "other years only";
    addReceipt(7, app_.gAcademicYear, kSaved);
    addReceipt(3, app_.gAcademicYear, kCanceled);
    const qint32 newest = addReceipt(8, app_.gAcademicYear, kSaved);
    addReceipt(12, app_.gAcademicYear, kInvalid);
    EXPECT_EQ(NextReceiptNumber(db(), app_.gAcademicYear), QStringLiteral("0009"));
    DeleteReceipt(db(), newest);
    EXPECT_EQ(NextReceiptNumber(db(), app_.gAcademicYear), QStringLiteral("0008"));
    EXPECT_EQ(NextReceiptNumber(db(), QStringLiteral("2017-18")), QStringLiteral("0001")) << "a new year";
}

// Code 2 has a null description and is left out. The list starts with "None", and each item shows
// the code, the description and the fixture's boys' and girls' numbers (1000 + code and 900 +
// code), so code 1 reads "1,  General(1001 / 901)".
TEST_F(FeesTest, FeeCodeListSkipsCodesWithoutDescription) {
    addFeeCode(1, QStringLiteral("General"), QStringLiteral("1,2"));
    addFeeCode(2, QString(), QStringLiteral("1"));
    addFeeCode(3, QStringLiteral("SC/ST"), QStringLiteral("1"));
    EXPECT_EQ(FeeCodeItems(db()), (QStringList{QStringLiteral("None"), QStringLiteral("1,  General(1001 / 901)"),
                                               QStringLiteral("3,  SC/ST(1003 / 903)")}));
}

// Sex 1 gives "Mr." and "S/o", and sex 0 gives "Miss." and "D/o". With a class, its leading digit
// becomes "N Year", followed by the course for the core value: 1 Arts, 2 Commerce, 3 Science.
// Without a class, the course is appended straight to the father's name with no line break, and
// cores 3 and 0 both give "Science".
TEST_F(FeesTest, PayerBlockBySexKeyListAndCourse) {
    struct Case {
        int sex;
        int core;
        std::optional<QString> cls;
        const char* block;
    } cases[] = {
        {1, 1, QStringLiteral("1-A"), "Mr. Ravi\r\nS/o Kumar\r\n1 Year - Arts"},
        {0, 2, QStringLiteral("2"), "Miss. Ravi\r\nD/o Kumar\r\n2 Year - Commerce"},
        {1, 3, std::nullopt, "Mr. Ravi\r\nS/o KumarScience"},
        {0, 0, std::nullopt, "Miss. Ravi\r\nD/o KumarScience"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PayerBlock(c.sex, QStringLiteral("Ravi"), QStringLiteral("Kumar"), c.core, c.cls),
                  QString::fromLatin1(c.block));

    // The newest key-list year decides; a missing student and empty fields.
    addStudent(5, 0, QStringLiteral("Asha"), QStringLiteral("Gowda"), 2, 3);
    // Student 5 has key-list rows in two years. The 2016-17 class "2-B" wins over "1-B", so the
    // block says "2 Year", and core 2 gives Commerce.
    addKeyList(5, QStringLiteral("2015-16"), QStringLiteral("1-B"));
    addKeyList(5, QStringLiteral("2016-17"), QStringLiteral("2-B"));
    const std::optional<FeeStudent> s = LoadFeeStudent(db(), 5);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->payer, QStringLiteral("Miss. Asha\r\nD/o Gowda\r\n2 Year - Commerce"));
    EXPECT_EQ(s->feeCode, 3);
    EXPECT_EQ(s->sex, 0);
    // An unknown student id yields no student at all rather than an empty one.
    EXPECT_FALSE(LoadFeeStudent(db(), 6));
    // A student row holding only its id reads as sex 0 with an empty name and father. The course
    // falls to Science and no year is added, because there is no key-list row.
    db().exec(QStringLiteral("INSERT INTO Students (sid) VALUES (7)"));
    ASSERT_TRUE(LoadFeeStudent(db(), 7));
    EXPECT_EQ(LoadFeeStudent(db(), 7)->payer, QStringLiteral("Miss. \r\nD/o Science"));
}

// With applicableOnly set, only heads in the code's list appear, ordered by head id rather than
// list order ("5,2,9" gives Tuition then Sports), and the unknown id 9 is dropped. Unset, all five
// heads appear and non-members show 0.00. Rows are numbered from 1, and the total is empty when no
// row is listed.
TEST_F(FeesTest, HeadsOfAFeeCodeByMembership) {
    struct Case {
        const char* list;
        bool applicableOnly;
        QStringList rows;
        std::optional<double> total;
    } cases[] = {
        {"1,3,4", true, {"1|Admission Fee|100.00|1", "2|Laboratory Fee|300.00|3", "3|Library Fee|400.00|4"}, 800},
        {"1,3,4", false,
         {"1|Admission Fee|100.00|1", "2|Tuition Fee|0.00|2", "3|Laboratory Fee|300.00|3", "4|Library Fee|400.00|4",
          "5|Sports Fee|0.00|5"},
         800},
        {"2,5", true, {"1|Tuition Fee|200.00|2", "2|Sports Fee|500.00|5"}, 700},
        {"5,2,9", true, {"1|Tuition Fee|200.00|2", "2|Sports Fee|500.00|5"}, 700},
        {"3", true, {"1|Laboratory Fee|300.00|3"}, 300},
        {"9", true, {}, std::nullopt},
        {"", true, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        db().exec(QStringLiteral("DELETE FROM feecode"));
        addFeeCode(1, QStringLiteral("General"), QString::fromLatin1(c.list));
        // Before each case the whole feecode table is emptied, so code 1 holds only this case's
        // list. The third argument is false, which reads the boys' list.
        const HeadsOfCode heads = HeadsForFeeCode(db(), 1, false, c.applicableOnly);
        EXPECT_TRUE(heads.cleared) << c.list;
        EXPECT_EQ(rowTexts(heads.rows), c.rows) << c.list << c.applicableOnly;
        EXPECT_EQ(heads.total, c.total) << c.list << c.applicableOnly;
    }
    // The girls' list, a code without a row, and "None".
    db().exec(QStringLiteral("DELETE FROM feecode"));
    // The girls' list "1" differs from the boys' "1,2". Passing true reads the girls' list and
    // gives one row, while false gives two.
    addFeeCode(1, QStringLiteral("General"), QStringLiteral("1,2"), QStringLiteral("1"));
    EXPECT_EQ(rowTexts(HeadsForFeeCode(db(), 1, true, true).rows), QStringList{"1|Admission Fee|100.00|1"});
    EXPECT_EQ(HeadsForFeeCode(db(), 1, false, true).rows.size(), 2u);
    // Code 4 has no feecode row; it still counts as cleared and lists nothing. Only code 0, the
    // "None" item, is expected to leave cleared false.
    EXPECT_TRUE(HeadsForFeeCode(db(), 4, false, true).cleared);
    EXPECT_TRUE(HeadsForFeeCode(db(), 4, false, true).rows.empty());
    EXPECT_FALSE(HeadsForFeeCode(db(), 0, false, true).cleared);
}

TEST_F(FeesTest, FeeTextsAsTheGridShowsThem) {
    EXPECT_EQ(FeeText(500), QStringLiteral("500.00"));
    EXPECT_EQ(FeeText(0), QStringLiteral(".00"));
    EXPECT_EQ(FeeText(0.5), QStringLiteral(".50"));
    EXPECT_EQ(FeeText(-0.5), QStringLiteral("-.50"));
    EXPECT_EQ(FeeText(1750), QStringLiteral("1750.00"));
}

namespace {

// Builds a draft for student 5, number "0001", year 2016-17, fee code 2. The label and remarks are
// padded with blanks so the saves can be checked for trimming.
ReceiptDraft draftOf(std::vector<HeadLine> rows, const QString& total) {
    ReceiptDraft d;
    d.studentId = 5;
    d.number = QStringLiteral("0001");
    d.date = QDateTime(QDate(2016, 8, 15), QTime(14, 30, 5));
    d.label = QStringLiteral("  Mr. Ravi  ");
    d.remarks = QStringLiteral(" cash ");
    d.total = total;
    d.academicYear = QStringLiteral("2016-17");
    d.feeCode = 2;
    d.rows = std::move(rows);
    return d;
}

}  // namespace

// The stored amount 125.5 comes from the trimmed draft total. The total that LoadReceipt reports
// is instead the sum of the stored lines, 75.5 + (-50) = 25.5. The number "0001" is stored as the
// integer 1, and the date as "yyyy-MM-dd HH:mm:ss".
TEST_F(FeesTest, SaveStoresTheReceiptAndItsNonZeroLines) {
    const ReceiptDraft d = draftOf({{"1", "Admission Fee", "100.00", "1"},
                                    {"2", "Tuition Fee", "0", "2"},
                                    {"3", "Laboratory Fee", "", "3"},
                                    {"4", "Library Fee", "abc", "4"},
                                    {"5", "Sports Fee", "-50", "5"},
                                    {"6", "Admission Fee", "75.5", "1"}},
                                   QStringLiteral(" 125.5 "));
    const std::optional<qint32> id = SaveReceipt(db(), d);
    ASSERT_TRUE(id);
    db::Statement st = db().prepare(QStringLiteral(
        "SELECT studentid, recieptno, recieptdate, recieptlabel, remarks, amount, accyear, feecode, status FROM feereciept"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.value(0).toInt(), 5);
    EXPECT_EQ(st.value(1).toInt(), 1);
    EXPECT_EQ(st.text(2), QStringLiteral("2016-08-15 14:30:05"));
    EXPECT_EQ(st.text(3), QStringLiteral("Mr. Ravi"));
    EXPECT_EQ(st.text(4), QStringLiteral("cash"));
    EXPECT_DOUBLE_EQ(st.value(5).toDouble(), 125.5);
    EXPECT_EQ(st.text(6), QStringLiteral("2016-17"));
    EXPECT_EQ(st.value(7).toInt(), 2);
    EXPECT_EQ(st.value(8).toInt(), kSaved);
    EXPECT_FALSE(st.step());
    // Head 1 once, with the later row's amount; zero, empty and non-numeric amounts store nothing.
    const std::optional<StoredReceipt> r = LoadReceipt(db(), *id);
    ASSERT_TRUE(r);
    // Head 1 is kept once, with the later 75.5, and the negative Sports amount survives. The two
    // stored lines are renumbered 1 and 2.
    EXPECT_EQ(rowTexts(r->lines), (QStringList{"1|Admission Fee|75.50|1", "2|Sports Fee|-50.00|5"}));
    EXPECT_DOUBLE_EQ(r->total, 25.5);

    // A second save rewrites the lines of the same row.
    ReceiptDraft again = draftOf({{"1", "Tuition Fee", "200", "2"}}, QStringLiteral("200"));
    // With the id set, the save returns that same id and replaces its lines, so the table still
    // holds a single receipt.
    again.id = *id;
    EXPECT_EQ(SaveReceipt(db(), again), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 1);
    EXPECT_EQ(rowTexts(LoadReceipt(db(), *id)->lines), QStringList{"1|Tuition Fee|200.00|2"});
}

// The payer block and the remarks are stored with CR LF between their lines, whatever breaks the
// box gave; the blanks around the whole text go.
TEST_F(FeesTest, SaveStoresSeveralLineTextsWithCrLf) {
    // Lone LF, lone CR and CR LF all become CR LF. An empty line between two breaks is kept as an
    // empty line, and blanks at both ends of the whole text are trimmed.
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"Mr. Ravi\nS/o Kumar\n1 Year - Science", "Mr. Ravi\r\nS/o Kumar\r\n1 Year - Science"},
        {"Mr. Ravi\r\nS/o Kumar", "Mr. Ravi\r\nS/o Kumar"},
        {"Mr. Ravi\rS/o Kumar\n\n(paid late)", "Mr. Ravi\r\nS/o Kumar\r\n\r\n(paid late)"},
        {"  one line  ", "one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ReceiptDraft d = draftOf({{"1", "Admission Fee", "100", "1"}}, QStringLiteral("100"));
        d.label = QString::fromLatin1(c.typed);
        d.remarks = QString::fromLatin1(c.typed);
        // Each case saves a fresh draft with no id but the same number and year, and then reads it
        // back through LoadReceipt, so the checks go through the load path as well.
        const std::optional<qint32> id = SaveReceipt(db(), d);
        ASSERT_TRUE(id);
        const std::optional<StoredReceipt> r = LoadReceipt(db(), *id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->label, QString::fromLatin1(c.stored));
        EXPECT_EQ(r->remarks, QString::fromLatin1(c.stored));
    }
}

// Errors name a row by its 1-based place in the draft. The bad row is second here, so "Row 1" in
// each expected message is rewritten to "Row 2". A head id must be an existing head: "", "2a" and
// the unknown "9" are refused, as are amounts with "/-" or a thousands comma.
TEST_F(FeesTest, SaveRefusesLinesItCannotStoreAndChangesNothing) {
    struct Case {
        HeadLine row;
        QString total;
        const char* message;
    } cases[] = {
        {{"1", "x", "750/-", "1"}, "750", "Row 1: the amount \"750/-\" is not a number."},
        {{"1", "x", "1,500", "1"}, "1", "Row 1: the amount \"1,500\" is not a number."},
        {{"1", "x", "750", ""}, "750", "Row 1: \"\" names no fee head."},
        {{"1", "x", "750", "2a"}, "750", "Row 1: \"2a\" names no fee head."},
        {{"1", "x", "750", "9"}, "750", "Row 1: \"9\" names no fee head."},
        {{"1", "x", "750", "1"}, "750/-", "The total \"750/-\" is not a number."},
    };
    // The receipt is kPaid, and a successful save would set kSaved. So its unchanged status, and
    // its one 100 line, after every refusal show that nothing was written.
    const qint32 kept = addReceipt(1, QStringLiteral("2016-17"), kPaid);
    db().exec(QStringLiteral("INSERT INTO feecollection (recieptid, feehead, amount) VALUES (?, 1, 100)"), {kept});
    for (const Case& c : cases) {
        ReceiptDraft d = draftOf({{"1", "Admission Fee", "100", "1"}, c.row}, c.total);
        d.id = kept;
        try {
            SaveReceipt(db(), d);
            ADD_FAILURE() << c.message;
        } catch (const FeeError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message).replace(QStringLiteral("Row 1"), QStringLiteral("Row 2")));
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT status FROM feereciept WHERE id=?"), {kept}), kPaid);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feecollection WHERE recieptid=? AND amount=100"), {kept}), 1);
    // An empty or zero total stores nothing and says nothing.
    for (const char* total : {"", "  ", "0", "abc", ".00"})
        EXPECT_FALSE(SaveReceipt(db(), draftOf({{"1", "x", "100", "1"}}, QString::fromLatin1(total)))) << total;
    // Only the kept receipt remains: totals that are empty, blank, zero or non-numeric make
    // SaveReceipt return nothing without throwing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 1);
}

// A save sets kSaved and paying sets kPaid. Saving a paid receipt again returns it to kSaved. Once
// cancelled, neither paying nor saving changes it.
TEST_F(FeesTest, StatusesThroughSavePayCancelAndDelete) {
    const ReceiptDraft d = draftOf({{"1", "Admission Fee", "100", "1"}}, QStringLiteral("100"));
    const qint32 id = *SaveReceipt(db(), d);
    auto status = [&] { return count(QStringLiteral("SELECT status FROM feereciept WHERE id=?"), {id}); };
    EXPECT_EQ(status(), kSaved);
    MarkReceiptPaid(db(), id);
    EXPECT_EQ(status(), kPaid);
    ReceiptDraft resave = d;
    resave.id = id;
    SaveReceipt(db(), resave);
    EXPECT_EQ(status(), kSaved) << "a paid receipt saved again";
    MarkReceiptPaid(db(), id);
    CancelReceipt(db(), id);
    EXPECT_EQ(status(), kCanceled);
    MarkReceiptPaid(db(), id);
    SaveReceipt(db(), resave);
    EXPECT_EQ(status(), kCanceled) << "a cancelled receipt stays cancelled";
    // A new receipt of the same number in the year is the same row (looked up by number).
    EXPECT_EQ(SaveReceipt(db(), d), id);
    // Deleting removes the receipt and its feecollection lines together; both tables end empty.
    DeleteReceipt(db(), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feecollection")), 0);
    EXPECT_EQ(StatusText(0), QStringLiteral("Invalid"));
    EXPECT_EQ(StatusText(1), QStringLiteral("Saved"));
    EXPECT_EQ(StatusText(2), QStringLiteral("Paid"));
    EXPECT_EQ(StatusText(3), QStringLiteral("Canceled"));
    // The out-of-range status 7 also reads "Canceled".
    EXPECT_EQ(StatusText(7), QStringLiteral("Canceled"));
}

TEST_F(FeesTest, AFailedLineWriteLeavesTheReceiptAsItWas) {
    // The trigger aborts every insert into feecollection, so writing the lines fails. The
    // db::Error reaches the caller, and the empty receipt table shows that the receipt row is not
    // left behind without its lines.
    db().execScript(QStringLiteral("CREATE TRIGGER broken_lines BEFORE INSERT ON feecollection BEGIN "
                                   "SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(SaveReceipt(db(), draftOf({{"1", "x", "100", "1"}}, QStringLiteral("100"))), db::Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM feereciept")), 0);
}
