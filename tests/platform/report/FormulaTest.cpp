// Selection formulas as the windows compose them, over a handful of records.
#include "platform/report/Formula.h"

#include <gtest/gtest.h>

#include <QStringList>

using report::Formula;
using report::FormulaError;
using report::RecordTable;

namespace {

// Five records to select from; each column pairs its stored name with the `{Table.Field}` name
// formulas use for it, and the two date columns are flagged so date literals compare against them.
// Row 4 holds nulls for date, status and receipt, and sid 40000 sits far above the others so range
// tests can fence it out.
RecordTable formulaStudents() {
    RecordTable t;
    auto col = [&](const char* name, const char* formulaName, bool isDate = false) {
        report::Column c;
        c.name = QString::fromLatin1(name);
        c.isDate = isDate;
        c.formulaNames << QString::fromLatin1(formulaName);
        t.columns.append(c);
    };
    col("sid", "Students.sid");
    col("AdmitDate", "Students.AdmitDate", true);
    col("AdmitClass", "Students.AdmitClass");
    col("ext", "Students.ext");
    col("Comb", "Students.Comb");
    col("Name", "Students.Name");
    col("Status", "KeyList.Status");
    col("recieptdate", "feereciept.recieptdate", true);
    // Values go in column order; sid and ext are integers while AdmitClass is text, which is why
    // the cases quote '1' for the class but not 0 for ext.
    auto row = [&](int sid, QVariant date, QString cls, int ext, QString comb, QString name, QVariant status,
                   QVariant paid) {
        t.rows.append({qint64(sid), date, cls, qint64(ext), comb, name, status, paid});
    };
    // Receipt times straddle 1 June: row 3 paid at 23:59:59 on 31 May falls outside the CDate
    // range case, while row 1 at 10:15 on 1 June still equals #01/Jun/2012#.
    row(1, "2012-06-01", "1", 0, "01020304", "Anand", "", "2012-06-01 10:15:00");
    row(2, "2012-07-15", "2", 0, "05060102", "Bhavya", "DROPED", "2012-06-02 09:00:00");
    row(3, "2013-06-03", "1", 1, "07080910", "O'Brien", "S2013-14", "2012-05-31 23:59:59");
    row(4, QVariant(), "1", 0, "01111213", "Chandan", QVariant(), QVariant());
    row(40000, "2012-06-20", "1", 0, "14151617", "Deepa", "", "2012-06-10");
    return t;
}

// Parses, then binds against a fresh table with no parameter lookup, and returns the sid text of
// each row that selects() accepts, in table order.
QStringList selected(const QString& text) {
    const RecordTable t = formulaStudents();
    Formula f = Formula::parse(text);
    f.bind(t, {});
    QStringList ids;
    for (const auto& row : t.rows)
        if (f.selects(row)) ids << row.at(0).toString();
    return ids;
}

// The expected ids are the comma-joined sids in table order, so an empty selection expects an
// empty string.
struct Case {
    const char* formula;
    const char* ids;
};

// Lets the test runner name each case by its formula instead of printing the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.formula; }

class FormulaSelects : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaSelects, SelectsTheExpectedRecords) {
    const Case c = GetParam();
    EXPECT_EQ(selected(QString::fromUtf8(c.formula)).join(u','), QString::fromLatin1(c.ids)) << c.formula;
}

INSTANTIATE_TEST_SUITE_P(
    WindowFormulas, FormulaSelects,
    ::testing::Values(
        Case{"Year({Students.AdmitDate})=2012", "1,2,40000"},
        Case{"Year({Students.AdmitDate})=2012 AND {Students.AdmitClass}='1' AND {Students.ext}=0", "1,40000"},
        Case{"{Students.sid}=40000", "40000"},
        Case{"{students.SID}=3", "3"},  // names without regard to case
        Case{"{KeyList.Status}<>'DROPED'", "1,3,40000"},  // a missing status is neither equal nor unequal
        Case{"{KeyList.Status}='S2013-14'", "3"},
        Case{"{Students.Comb} Like '01*' OR {Students.Comb} Like '*01'", "1,4"},
        Case{"({Students.Comb} Like '\?\?01\?\?\?\?' OR {Students.Comb} Like '\?\?\?\?01\?\?')", "2"},
        Case{"{Students.Name}='o''brien'", "3"},  // doubled quote, texts without regard to case
        Case{"NOT {Students.AdmitClass}='1'", "2"},
        Case{"not ({Students.ext}=1 or {Students.AdmitClass}='2')", "1,4,40000"},
        Case{"CDate({feereciept.recieptdate})=#01/Jun/2012#", "1"},
        Case{"CDate({feereciept.recieptdate})>=#01-Jun-2012# AND CDate({feereciept.recieptdate})<=#06/02/2012#", "1,2"},
        Case{"{Students.AdmitDate}<#06/15/2012#", "1"},
        Case{"{Students.AdmitDate}>#2012-06-15#", "2,3,40000"},
        Case{"{Students.sid}>=4 AND {Students.sid}<40000", "4"},
        Case{"{Students.ext}=0 AND {Students.AdmitClass}<>'2' AND {Students.sid}<=4", "1,4"},
        Case{"Year({Students.AdmitDate})=2012 OR {Students.AdmitDate}=#2013-06-03#", "1,2,3,40000"}));

// The position is the 1-based character the error must point at, which can be one past the end.
// For example, "{Students.ext}=0 AND" has 20 characters and fails at 21.
struct Bad {
    const char* formula;
    int position;
};

void PrintTo(const Bad& b, std::ostream* os) { *os << b.formula; }

class FormulaRejects : public ::testing::TestWithParam<Bad> {};

TEST_P(FormulaRejects, NamesWhereItFailed) {
    const Bad b = GetParam();
    // Parse and bind share one try block because an unknown field or table is only detected at
    // bind, and is reported at its opening brace.
    try {
        Formula f = Formula::parse(QString::fromUtf8(b.formula));
        f.bind(formulaStudents(), {});
        FAIL() << "accepted: " << b.formula;
    } catch (const FormulaError& e) {
        // The number in the error and the "at character" text of its message must agree.
        EXPECT_EQ(e.position(), b.position) << b.formula << " -> " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("at character %1").arg(b.position))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, FormulaRejects,
    ::testing::Values(Bad{"{Students.ext}=", 16},                 // nothing after =
                      Bad{"{Students.ext=0", 1},                  // field not closed
                      Bad{"{Students.Name}='abc", 17},            // text not closed
                      Bad{"Year({Students.AdmitDate}=2012", 31},  // parenthesis not closed
                      Bad{"{Students.ext}=0 AND", 21},
                      Bad{"{Students.ext}=0 {Students.sid}=1", 18},  // two conditions without AND
                      Bad{"{Students.AdmitDate}=#31/31/2012#", 22},  // not a date
                      Bad{"Month({Students.AdmitDate})=6", 1},       // unknown function
                      Bad{"{Students.ext}==0", 16},
                      Bad{"{Students.ext}=0; DROP TABLE Students", 17},
                      Bad{"{Students.Nothing}=1", 1},                // unknown field, at bind time
                      Bad{"{Students.ext}=0 AND {Fees.Total}>10", 22}));

// Text holding only blanks counts as no formula and keeps all five rows.
TEST(Formula, EmptyTextSelectsEverything) {
    EXPECT_EQ(selected(QStringLiteral("  ")).size(), 5);
}

// `{?ext}` is looked up through the callback at bind, here without regard to case: ext=1 together
// with sid<10 leaves only row 3.
TEST(Formula, ParametersAreValuesOfTheReport) {
    const RecordTable t = formulaStudents();
    Formula f = Formula::parse(QStringLiteral("{Students.ext}={?ext} AND {Students.sid}<10"));
    f.bind(t, [](const QString& name) -> std::optional<QVariant> {
        if (name.compare(u"ext", Qt::CaseInsensitive) == 0) return QVariant(1);
        return std::nullopt;
    });
    QStringList ids;
    for (const auto& row : t.rows)
        if (f.selects(row)) ids << row.at(0).toString();
    EXPECT_EQ(ids, QStringList{QStringLiteral("3")});

    Formula g = Formula::parse(QStringLiteral("{?nothing}=1"));
    // A parameter the lookup cannot supply makes bind throw.
    EXPECT_THROW(g.bind(t, [](const QString&) { return std::optional<QVariant>(); }), FormulaError);
}

// Slashed dates are month first, with no fallback to day first (13/01 fails). Month names match
// without regard to case, and a trailing time is dropped.
TEST(Formula, DatesInTheFormsTheWindowsWrite) {
    EXPECT_EQ(report::parseFormulaDate(QStringLiteral("06/01/2012")), QDate(2012, 6, 1));
    EXPECT_EQ(report::parseFormulaDate(QStringLiteral("01/Jun/2012")), QDate(2012, 6, 1));
    EXPECT_EQ(report::parseFormulaDate(QStringLiteral("01-jun-2012")), QDate(2012, 6, 1));
    EXPECT_EQ(report::parseFormulaDate(QStringLiteral("2012-06-01 10:00:00")), QDate(2012, 6, 1));
    EXPECT_FALSE(report::parseFormulaDate(QStringLiteral("13/01/2012")).isValid());
    EXPECT_FALSE(report::parseFormulaDate(QStringLiteral("01/Foo/2012")).isValid());
}

}  // namespace
