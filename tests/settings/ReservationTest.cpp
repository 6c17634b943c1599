// The reservation percentages: the rows in key order and the percentage written at once, with
// anything but a whole number from 0 to 100 refused.
#include "SettingsFixture.h"

#include "settings/ReservationPercentages.h"
#include "settings/SettingsError.h"

using namespace schoolinfo;
using settings_test::SettingsTest;

namespace {

class ReservationTest : public SettingsTest {
protected:
    int percent(const char* sql) { return scalar(QString::fromLatin1(sql)).toInt(); }
};

TEST_F(ReservationTest, RowsInKeyOrder) {
    db().exec(QStringLiteral("DELETE FROM Category"));
    // The keys are inserted as 3, 1, 2 and must come back as 1, 2, 3, so the third row is key 3
    // with 4 percent.
    db().exec(QStringLiteral("INSERT INTO Category VALUES (3, 'I', 4), (1, 'SC', 15), (2, 'ST', 3)"));
    const std::vector<PercentRow> rows = LoadPercentRows(db(), PercentTable::Category);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, QStringLiteral("1"));
    EXPECT_EQ(rows[0].name, QStringLiteral("SC"));
    EXPECT_EQ(rows[2].percent, QStringLiteral("4"));
    const std::vector<PercentRow> sub = LoadPercentRows(db(), PercentTable::Reservation);
    // The seeded Reservation table holds seven rows.
    ASSERT_EQ(sub.size(), 7u);
    EXPECT_EQ(sub[5].name, QStringLiteral("NCC Cadet with Certificate 'B'"));
}

TEST_F(ReservationTest, AChangedPercentageIsWrittenAtOnce) {
    // The arguments are the key, the percentage shown before and the typed text; " 032 " is
    // trimmed and its leading zero dropped, so "32" is returned and only key 4 is written.
    const auto shown = SavePercentage(db(), PercentTable::Category, QStringLiteral("4"), QStringLiteral("15"), QStringLiteral(" 032 "));
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, QStringLiteral("32"));
    EXPECT_EQ(percent("SELECT Reservation FROM Category WHERE Category_Code=4"), 32);
    EXPECT_EQ(percent("SELECT Reservation FROM Category WHERE Category_Code=1"), 15);

    // 100 is the largest percentage accepted.
    ASSERT_TRUE(SavePercentage(db(), PercentTable::Reservation, QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("100")));
    EXPECT_EQ(percent("SELECT Reservation FROM Reservation WHERE ID=6"), 100);
}

TEST_F(ReservationTest, AnUnchangedPercentageWritesNothing) {
    // Any UPDATE would now fail, so each call passes only by writing nothing: "15" and "015" both
    // equal the old 15, and a blank entry against an empty old value counts as unchanged.
    breakTable(QStringLiteral("Category"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(SavePercentage(db(), PercentTable::Category, QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("15")));
    EXPECT_FALSE(SavePercentage(db(), PercentTable::Category, QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("015")));
    EXPECT_FALSE(SavePercentage(db(), PercentTable::Category, QStringLiteral("1"), QString(), QStringLiteral("  ")));
}

TEST_F(ReservationTest, BadNumbersAreRefusedWithAMessage) {
    // Empty, non-digit, negative, decimal, above 100, exponent, overflowing and space-split
    // entries all throw a SettingsError titled "Reservation", and the stored 15 stays as it was.
    for (const char* typed : {"", "abc", "-5", "12.5", "101", "1e2", "99999999999999999999", "1 2"}) {
        try {
            SavePercentage(db(), PercentTable::Category, QStringLiteral("1"), QStringLiteral("15"), QString::fromLatin1(typed));
            ADD_FAILURE() << "accepted '" << typed << "'";
        } catch (const SettingsError& e) {
            EXPECT_EQ(e.title(), QStringLiteral("Reservation"));
        }
    }
    EXPECT_EQ(percent("SELECT Reservation FROM Category WHERE Category_Code=1"), 15);
}

TEST_F(ReservationTest, ARowWithoutAKeyIsRefused) {
    // An empty key is refused even when the number itself is valid.
    EXPECT_THROW(SavePercentage(db(), PercentTable::Reservation, QString(), QString(), QStringLiteral("5")), SettingsError);
}

}  // namespace
