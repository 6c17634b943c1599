// The rows of the marks and monthly attendance tables: which subject column a student's value
// goes to, how a stored maximum reads (number and lock) for each part, and the writes of values,
// maxima and locks.
#include "TempFolders.h"
#include "TemplateDatabase.h"
#include "QtPrinters.h"

#include "common/MarkRows.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

namespace {

// Only s1 to s6 and s13 to s16 are named; 7 to 12 and anything outside give no value.
TEST(MarkRows, OnlyTheTablesSubjectColumnsAreNamed) {
    for (int n : {1, 2, 3, 4, 5, 6, 13, 14, 15, 16})
        EXPECT_EQ(marks::SubjectColumnName(n), QStringLiteral("s") + QString::number(n)) << n;
    for (int n : {-1, 0, 7, 10, 11, 12, 17, 26})
        EXPECT_FALSE(marks::SubjectColumnName(n).has_value()) << n;
}

// Codes are read in pairs: languages take columns 1 and 2 by position, and a core subject's column
// is its pair number plus 2, or plus 12 for the practical part, so "09" as pair 3 gives 5 or 15.
TEST(MarkRows, StudentSubjectColumn) {
    struct Case {
        const char* code;
        const char* codes;
        bool language;
        bool practical;
        std::optional<int> column;
    } cases[] = {
        {"08", "0308", true, false, 2},
        {"03", "0308", true, false, 1},
        {"08", "0308", true, true, 2},  // a language has no practical part
        {"09", "07080911", false, false, 5},
        {"09", "07080911", false, true, 15},
        {"07", "07080911", false, true, 13},
        {"11", "07080911", false, false, 6},
        // Found only across two codes: no column, where the bare position would name s2.
        {"45", "1234567", false, false, std::nullopt},
        {"80", "07080911", false, false, std::nullopt},
        // Beyond the codes a student can hold: a third language, a fifth core subject.
        {"05", "010205", true, false, std::nullopt},
        {"13", "0506071213", false, false, std::nullopt},
        {"28", "", false, false, std::nullopt},
        {"", "0102", true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " in " + c.codes);
        EXPECT_EQ(marks::StudentSubjectColumn(QString::fromLatin1(c.code), QString::fromLatin1(c.codes), c.language,
                                              c.practical),
                  c.column);
    }
}

// A capital L at the end marks a lock and is stripped; a missing row or null theory maximum shows
// "100", an empty one shows "0", and "12.50" shows as "12.5".
TEST(MarkRows, MaximumOfEachPart) {
    const QVariant null;
    auto text = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
    struct Case {
        const char* name;
        marks::StoredMax stored;
        bool practical;
        bool locked;
        const char* shown;
    } cases[] = {
        {"no row", {}, false, false, "100"},
        {"no row, practical", {}, true, false, "100"},
        {"locked theory", {true, text("45L"), null}, false, true, "45"},
        {"open theory", {true, text("45"), null}, false, false, "45"},
        {"no theory maximum", {true, null, text("30")}, false, false, "100"},
        {"empty theory maximum", {true, text(""), null}, false, false, "0"},
        {"decimal", {true, text("12.50"), null}, false, false, "12.5"},
        {"small l is no lock", {true, text("45l"), null}, false, false, "45"},
        {"theory lock holds the practical part", {true, text("60L"), null}, true, true, "100"},
        {"practical lock", {true, text("60"), text("30L")}, true, true, "30"},
        {"practical lock leaves theory open", {true, text("60"), text("30L")}, false, false, "60"},
        {"practical without theory", {true, null, text("25")}, true, false, "25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const marks::PartMax max = marks::MaxOfPart(c.stored, c.practical);
        EXPECT_EQ(max.locked, c.locked);
        EXPECT_EQ(max.shown, QString::fromLatin1(c.shown));
    }
}

class MarkRowsDbTest : public ::testing::Test {
protected:
    // Each test works on its own copy of the template database in a fresh data folder.
    void SetUp() override { cn_ = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua")); }
    db::Database& db() { return *cn_; }
    marks::MaxKey test(int item) { return {QStringLiteral("2016-17"), QStringLiteral("1-A"), 3, QStringLiteral("29"), 1, item}; }
    // Lists every iam row as "Item:MX/MXL" and writes "null" for NULL, so a null stays distinct
    // from an empty value.
    QStringList maxima() {
        QStringList all;
        db::Statement st = db().prepare(QStringLiteral("SELECT Item, MX, MXL FROM iam ORDER BY Item"));
        while (st.step())
            all << QStringLiteral("%1:%2/%3").arg(st.text(0), st.isNull(1) ? QStringLiteral("null") : st.text(1),
                                                  st.isNull(2) ? QStringLiteral("null") : st.text(2));
        return all;
    }

    testing_support::TempFolders folders_;
    std::unique_ptr<db::Database> cn_;
};

TEST_F(MarkRowsDbTest, ValuesGoToTheirRowAndColumnAsGiven) {
    const marks::ItemKey key{QStringLiteral("2016-17"), QStringLiteral("1-A"), 1, 2};
    // A missing row gives 0, and a key that differs in its third field finds another row.
    EXPECT_EQ(marks::FindValueRow(db(), key, 11), 0);
    const qint64 id = marks::AddValueRow(db(), key, 11);
    EXPECT_EQ(marks::FindValueRow(db(), key, 11), id);
    EXPECT_EQ(marks::FindValueRow(db(), {key.year, key.cls, 0, 2}, 11), 0);  // attendance is another row

    EXPECT_TRUE(marks::StoreValue(db(), id, 14, QStringLiteral("O'Neil")));
    // 11 and 0 are not subject columns, so these writes fail and the row keeps its nulls.
    EXPECT_FALSE(marks::StoreValue(db(), id, 11, QStringLiteral("33")));
    EXPECT_FALSE(marks::StoreValue(db(), id, 0, QStringLiteral("33")));
    db::Statement st = db().prepare(QStringLiteral("SELECT s14, s1, s2, s13, AccYear, cClass, ma, Item FROM iao WHERE id=?"));
    st.bind(1, id);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("O'Neil"));
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(st.isNull(c)) << c;
    // The key fields and the item are stored as given: "2016-17", "1-A", 1 and 2.
    EXPECT_EQ(st.text(4) + st.text(5) + st.text(6) + st.text(7), QStringLiteral("2016-171-A12"));
}

TEST_F(MarkRowsDbTest, MaximaAndLocksChangeOnlyTheirItemAndPart) {
    // A row is added only when missing; the repeat for item 2 reports false.
    for (int item : {1, 2, 3}) EXPECT_TRUE(marks::AddMaxRowWhenMissing(db(), test(item)));
    EXPECT_FALSE(marks::AddMaxRowWhenMissing(db(), test(2)));
    EXPECT_EQ(maxima(), (QStringList{"1:null/null", "2:null/null", "3:null/null"}));

    marks::StoreMax(db(), test(1), false, 50);
    marks::StoreMax(db(), test(2), false, 45);
    marks::StoreMax(db(), test(2), true, 12.5);
    // StoreMax writes MX for theory and MXL for practical, and creates the row for item 4 first.
    marks::StoreMax(db(), test(4), true, 30);  // made when missing
    marks::SetMaxLock(db(), test(2), false, 45, true);
    EXPECT_EQ(maxima(), (QStringList{"1:50/null", "2:45L/12.5", "3:null/null", "4:null/30"}));
    EXPECT_TRUE(marks::MaxOfPart(marks::ReadMax(db(), test(2)), true).locked);

    // SetMaxLock rewrites the stored value with or without the trailing L, so locking the
    // practical part and unlocking theory give "45" and "12.5L".
    marks::SetMaxLock(db(), test(2), true, 12.5, true);
    marks::SetMaxLock(db(), test(2), false, 45, false);
    EXPECT_EQ(maxima(), (QStringList{"1:50/null", "2:45/12.5L", "3:null/null", "4:null/30"}));
    EXPECT_FALSE(marks::MaxOfPart(marks::ReadMax(db(), test(2)), false).locked);
    EXPECT_TRUE(marks::MaxOfPart(marks::ReadMax(db(), test(2)), true).locked);
    EXPECT_FALSE(marks::ReadMax(db(), test(5)).found);
}

}  // namespace
