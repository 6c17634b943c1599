// The tables of the empty template, each with its columns in their fixed order. Several
// tables are read by column position, so the order is checked, not only the names.

#include "TemplateFixture.h"

#include <QStringList>

#include <map>

namespace {

using template_test::TemplateTest;

// prefix + numbers from..to, each written with at least `width` digits: ("F", 0, 2, 2) gives F00 F01 F02.
QStringList numbered(const QString& prefix, int from, int to, int width = 1) {
    // A range with from > to yields an empty list. Zero padding only widens a number and never
    // cuts it: ("F", 0, 40, 2) gives F00..F40.
    QStringList names;
    for (int i = from; i <= to; ++i) names << prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return names;
}

// The three work tables share this layout. Ten fixed names plus T1–T5, SL1–SL12, M1–M11, F1–F16
// and S1–S16 make 70 columns, with S16 at position 69. The appended SL13–SL16 and M12–M13 take
// positions 70–75.
QStringList workTableColumns() {
    return QStringList{"ID", "RF", "NO", "NM", "TN", "AN", "DO", "sid", "pPhone", "fname"}
           + numbered("T", 1, 5) + numbered("SL", 1, 12) + numbered("M", 1, 11) + numbered("F", 1, 16)
           + numbered("S", 1, 16)
           // Appended after the original columns so the positions above stay as they were.
           + numbered("SL", 13, 16) + numbered("M", 12, 13);
}

// The function-local static is built once, on the first call. std::map orders its keys by
// QString's case-sensitive comparison, so callers that need a different order must sort it
// themselves.
const std::map<QString, QStringList>& expectedTables() {
    // MSSysInfo has ID, then 41 columns F00..F40, then three more, for 45 in all. That puts F21 at
    // position 22 and areacode at 44.
    static const std::map<QString, QStringList> tables = {
        {"Students",
         {"ID", "sid", "AdmitNo", "AdmitDate", "AdmitClass", "RegNo", "ext", "Name", "Hesaru", "Sex", "DOB",
          "BirthPlace", "Town", "Taluk", "District", "Nationality", "Religion", "Caste", "Category",
          "MotherTounge", "SpokenLanguages", "RS", "PH", "Height", "Weight", "BloodGroup", "HealthInfo",
          "pAdd", "pTaluk", "pDist", "pState", "pPin", "pPhone", "pEmail",
          "cAdd", "cTaluk", "cDist", "cState", "cPin", "cPhone", "cEmail",
          "gName", "gAdd", "gPhone", "gEmail", "fName", "Tande", "fQuali", "fOccup", "fLiving",
          "mName", "Taayi", "mQuali", "mOccup", "mLiving", "income", "dependents", "SBro", "BBro", "SSis",
          "BSis", "CLS", "ClassStudied", "LastSchool", "SSLCRg", "SSLCYr", "sslcmn", "Sess", "MO", "MM",
          "QualifiedForPromotion", "LMOI", "CMOI", "TCNumber", "TCDate", "Crafts", "confirm", "quota",
          "Core", "Comb", "Lang", "feecode", "Extra", "AdmType", "Special", "AdmStatus"}},
        {"KeyList", {"ID", "AcYear", "StudentID", "cClass", "RollNo", "Status"}},
        {"Schemes", {"Course", "CRS", "SCH", "Code", "Com", "Intake"}},
        {"Subjects", {"ID", "Code", "Title", "Lang", "Ini", "Lab"}},
        {"iao", QStringList{"id", "AccYear", "cClass", "StudentID", "ma", "Item"} + numbered("s", 1, 6)
                    + numbered("s", 13, 16)},
        {"iam", {"id", "AccYear", "cClass", "Course", "SubCode", "Item", "ma", "MX", "MXL"}},
        {"regTC", QStringList{"ID", "TCNo", "StudentID", "slno"} + numbered("fld", 1, 17)
                      + QStringList{"fld21", "fld22", "fld23", "fld29", "orgissued", "DupIssued", "duptcno",
                                    "ext"}},
        {"feecode", {"code", "descr", "boys", "girls", "bfd", "gfd"}},
        {"heads", {"id", "Head", "Note", "fee"}},
        {"SMSCenter", {"ID", "Ge", "Suddi", "Dina", "Stat"}},
        {"mastar", {"ID", "Name", "Hesaru", "UID", "PWD", "USR", "ECD", "DESN", "QUALI", "DOA", "dob", "Sex",
                    "padd", "Phone", "cadd", "cPhone", "Mobile"}},
        {"desgn", {"ID", "Designation"}},
        {"MSSysInfo", QStringList{"ID"} + numbered("F", 0, 40, 2) + QStringList{"schcd", "hmmob", "areacode"}},
        {"Info", {"ID", "D1", "D2", "D3", "D4", "AC", "ph", "bk", "F3", "f5"}},
        {"Category", {"Category_Code", "Category_Name", "Reservation"}},
        {"Reservation", {"ID", "Parameter", "Reservation"}},
        {"RNAllot", {"AccYear", "Core", "cClass", "StartNo"}},
        {"native_district", {"ID", "District"}},
        {"native_taluk", {"eTaluk", "kTaluk", "DistrictId"}},
        {"prndef", {"rpt", "psz", "por", "psr", "pdx"}},
        {"message", {"tp", "fn", "sz", "sw"}},
        {"tmprp1", workTableColumns()},
        {"tmprp2", workTableColumns()},
        {"tmprp3", workTableColumns()},
        {"ML", QStringList{"StudentID", "AccYear", "Class", "Item"} + numbered("S", 1, 16, 2)},
        {"MM", QStringList{"AccYear", "cclass", "Course", "SubCode"} + numbered("M", 1, 16)},
        {"Attend", {"STD", "MON", "CUM", "CMX"}},
    };
    return tables;
}

// The ASSERT ends the whole test at the first missing table, so later tables go unchecked.
// QStringList equality is exact, so names must match in order and letter case.
TEST_F(TemplateTest, EveryTableHasItsColumnsInOrder) {
    for (const auto& [table, columns] : expectedTables()) {
        ASSERT_TRUE(cn_->tableExists(table)) << table.toStdString();
        EXPECT_EQ(cn_->tableColumns(table), columns) << table.toStdString();
    }
}

// Positions count from 0, as in the lists above.
TEST_F(TemplateTest, PositionalTablesKeepTheirPositions) {
    // Spot checks of the positions that readers use, independent of the lists above.
    struct Case { const char* table; int position; const char* column; };
    const Case cases[] = {
        {"MSSysInfo", 0, "ID"},       {"MSSysInfo", 1, "F00"},   {"MSSysInfo", 22, "F21"},
        {"MSSysInfo", 25, "F24"},     {"MSSysInfo", 41, "F40"},  {"MSSysInfo", 42, "schcd"},
        {"MSSysInfo", 44, "areacode"}, {"Info", 5, "AC"},         {"Info", 7, "bk"},
        {"Info", 9, "f5"},            {"Category", 2, "Reservation"}, {"Reservation", 1, "Parameter"},
        {"tmprp1", 69, "S16"},        {"tmprp2", 70, "SL13"},    {"tmprp3", 75, "M13"},
    };
    for (const Case& c : cases) {
        const QStringList columns = cn_->tableColumns(QString::fromLatin1(c.table));
        // at() needs a valid index, so a short table stops the test here instead of being indexed
        // past its end.
        ASSERT_GT(columns.size(), c.position) << c.table;
        EXPECT_EQ(columns.at(c.position), QString::fromLatin1(c.column)) << c.table << " " << c.position;
    }
}

TEST_F(TemplateTest, HoldsNoOtherTables) {
    // The NOT LIKE filter leaves out SQLite's own tables, such as sqlite_sequence, which the
    // expected list does not name.
    db::Statement tables =
        cn_->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"));
    QStringList found;
    while (tables.step()) found << tables.value(0).toString();
    QStringList expected;
    for (const auto& entry : expectedTables()) expected << entry.first;
    // Both lists are sorted the same way only to line them up. The comparison itself stays exact,
    // so a name that differs in case still fails.
    found.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(found, expected);
}

// Any of these tables or columns found already in the template fails the test.
TEST_F(TemplateTest, LeavesWhatTheUpgradeAddsToTheUpgrade) {
    for (const char* table : {"misc", "attreg", "attdet", "timetable", "feereciept", "feecollection"})
        EXPECT_FALSE(cn_->tableExists(QString::fromLatin1(table))) << table;
    const std::pair<const char*, const char*> columns[] = {
        {"Students", "slno"}, {"SMSCenter", "sid"}, {"SMSCenter", "lnkid"}, {"SMSCenter", "reasn"}};
    for (const auto& [table, column] : columns)
        EXPECT_FALSE(cn_->columnExists(QString::fromLatin1(table), QString::fromLatin1(column)))
            << table << "." << column;
}

TEST_F(TemplateTest, RecordTablesStartEmpty) {
    // Table names are spliced in with arg because SQLite cannot bind an identifier.
    for (const char* table : {"Students", "KeyList", "Schemes", "iao", "iam", "regTC", "SMSCenter", "RNAllot",
                              "tmprp1", "tmprp2", "tmprp3", "ML", "MM", "Attend"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))), 0) << table;
    // The printer defaults hold only the rows that keep the landscape templates landscape.
    EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT group_concat(rpt || ',' || psz || ',' || por || ',' || psr || ',' || pdx, ';') "
                                         "FROM (SELECT * FROM prndef ORDER BY rpt)"))
                  .toString(),
              QStringLiteral("AdmStatCast.rpt,0,0,7,0;AdmStatCat.rpt,0,0,7,0;at.rpt,0,0,7,0;exstat.rpt,0,0,7,0;mat.rpt,0,0,7,0;mr.rpt,0,0,7,0;"
                             "rslt0.rpt,0,0,7,0;rslt1.rpt,0,0,7,0;rslt2.rpt,0,0,7,0;rslt3.rpt,0,0,7,0;rslt4.rpt,0,0,7,0;"
                             "rslte0.rpt,0,0,7,0;rslte1.rpt,0,0,7,0;rslte2.rpt,0,0,7,0;rslte3.rpt,0,0,7,0;rslte4.rpt,0,0,7,0"));
}

// Each value differs from the stored text only in letter case and must match exactly one row. A
// duplicate row would fail as surely as a case-sensitive column.
TEST_F(TemplateTest, TextComparisonsIgnoreCase) {
    struct Case { const char* sql; const char* value; };
    const Case cases[] = {
        {"SELECT count(*) FROM desgn WHERE Designation=?", "PRINCIPAL"},
        {"SELECT count(*) FROM Subjects WHERE Title=?", "physics"},
        {"SELECT count(*) FROM native_district WHERE District=?", "MYSURU"},
        {"SELECT count(*) FROM native_taluk WHERE eTaluk LIKE ?", "bengaluru north"},
        {"SELECT count(*) FROM Category WHERE Category_Name=?", "general"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(QString::fromLatin1(c.sql), {QString::fromLatin1(c.value)}), 1) << c.sql << " " << c.value;

    // Also in a table that starts empty: a row written in one case is found in another.
    cn_->exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, Status) VALUES ('2016-17', 1, '1-a', 'Admitted')"));
    // The row was written as '1-a' and 'Admitted' and is looked up in capitals.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE cClass='1-A' AND Status='ADMITTED'")), 1);
}

// Each table gets two inserts with only default values. Every column must therefore accept its
// default, and the second id must follow the first by exactly one.
TEST_F(TemplateTest, AutoNumberIdsAreGivenOnInsert) {
    for (const char* table : {"Students", "KeyList", "regTC", "SMSCenter", "mastar"}) {
        cn_->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table)));
        const qint64 first = cn_->lastInsertId();
        cn_->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QString::fromLatin1(table)));
        EXPECT_GT(first, 0) << table;
        EXPECT_EQ(cn_->lastInsertId(), first + 1) << table;
    }
    // A new fee head comes after the standard ones.
    cn_->exec(QStringLiteral("INSERT INTO heads (Head, fee) VALUES ('Hostel Fee', 0)"));
    // Equal to max(id) means the new head took the highest id. Together with the check below, it
    // comes after the 24 standard heads whatever the numbering scheme.
    EXPECT_EQ(cn_->lastInsertId(), count(QStringLiteral("SELECT max(id) FROM heads")));
    EXPECT_GT(cn_->lastInsertId(), 24);
}

}  // namespace
