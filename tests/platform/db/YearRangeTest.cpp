// The narrowing of a Year() condition: for every kind of value a date column may hold, the query
// with the narrowing gives the rows the plain query gives, in the same order, and finds them
// through the column's index.
#include "platform/db/Database.h"
#include "platform/db/YearRange.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace year_range_test {

const QByteArray kRangeKey = "Fe3Cu7Kx9Qm4Zt";

class YearRangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        db_ = db::Database::open(dir_.filePath(QStringLiteral("pua")), kRangeKey, true);
        db_->execScript(QStringLiteral(
            "CREATE TABLE Students (ID INTEGER PRIMARY KEY AUTOINCREMENT, AdmitDate DATE, ext INTEGER, "
            "Name TEXT COLLATE NOCASE);"
            "CREATE INDEX students_admitdate ON Students (AdmitDate, ext);"));
        // Every stored value twice, the second time after all the others, so that the rows of
        // one year are far apart in the table and not in the order of their dates; one name for
        // all, so that a sort by name keeps the order in which the rows come.
        for (int round = 0; round < 2; ++round)
            for (const QVariant& v : storedValues())
                db_->exec(QStringLiteral("INSERT INTO Students (AdmitDate, ext, Name) VALUES (?, ?, 'SAME')"),
                          {v, round});
    }

    // What a date column may hold: dates as the program writes them and as others may have.
    static QVariantList storedValues() {
        return {QVariant(),                                   // NULL
                QStringLiteral(""),                           // empty
                QStringLiteral("2026-06-01"),                 // the program's own form
                QStringLiteral(" 2026-06-01"),                // blank-led
                QStringLiteral("\t2026-06-01"),               // tab-led
                QStringLiteral("\u00A02026-06-01"),           // led by a no-break space
                QStringLiteral("\u30002026-06-01"),           // led by an ideographic space
                2026,                                         // integer-stored
                QStringLiteral("2026"),                       // a text the column stores as 2026
                QStringLiteral(" 2026 "),                     // the same with blanks
                QStringLiteral("2026\u00A0"),                 // stays a text, trims to 2026
                QStringLiteral("2026 \u00A0x"),               // a year and more than blanks
                2026.0,                                       // a whole real
                2026.5,                                       // a real that is no year
                QStringLiteral("2026/06/01"),                 // another separator
                QStringLiteral("2026-6-1"),                   // without leading zeros
                QStringLiteral("2026-06-01 10:30:00"),        // with a time
                QStringLiteral("2026-12-31T23:59:59"),        // with a time, another form
                QStringLiteral("2025-06-01"),                 // the year before
                QStringLiteral("2027-01-01"),                 // the year after
                QStringLiteral("20261"),                      // more digits
                QStringLiteral("2026x"),                      // a letter after the year
                QStringLiteral("٢٠٢٦-06-01"),                 // other digits
                QByteArray("2026-06-01"),                     // a blob
                QByteArray(" 2025-06-01"),                    // a blob, blank-led
                999,                                          // a year of three digits
                QStringLiteral("0999-01-01"),
                QStringLiteral("10000-01-01"),
                -5};
    }

    QList<qint64> ids(const QString& sql, const QVariantList& values) {
        db::Statement st = db_->prepare(sql);
        st.bindAll(values);
        QList<qint64> rows;
        while (st.step()) rows << st.value(0).toLongLong();
        return rows;
    }

    QString plan(const QString& sql) {
        db::Statement st = db_->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QStringList lines;
        while (st.step()) lines << st.value(3).toString();
        return lines.join(u'\n');
    }

    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
};

TEST_F(YearRangeTest, SameRowsInTheSameOrderForEveryStoredValue) {
    // Whole years, their neighbours, years that narrow nothing, and the forms a caller may bind.
    const QVariantList years = {2026, 2025, 2027, 999, 0, -5, 10000, qint64(2026), 2026.0, 2026.5, QStringLiteral("2026")};
    for (const QVariant& year : years) {
        SCOPED_TRACE(year.toString().toStdString() + " " + year.typeName());
        for (const QString& extra : {QString(), QStringLiteral(" AND ext=?")}) {
            // The plain condition as a database without the index reads it: the whole table in order.
            const QString plain = QStringLiteral("SELECT ID, Name FROM Students NOT INDEXED WHERE Year(AdmitDate)=?") + extra;
            const db::Narrowing n = db::YearRange(QStringLiteral("Students"), QStringLiteral("AdmitDate"), year);
            QVariantList values{year};
            QVariantList narrowed = values;
            narrowed << n.values;
            if (!extra.isEmpty()) {
                values << 1;
                narrowed << 1;
            }
            const QString narrowedSql = QStringLiteral("SELECT ID, Name FROM Students WHERE Year(AdmitDate)=?") + n.sql + extra;
            for (const QString& order : {QStringLiteral(" ORDER BY Name"), QString()})
                EXPECT_EQ(ids(narrowedSql + order, narrowed), ids(plain + order, values)) << narrowedSql.toStdString();
        }
    }
    // Not a vacuous match: the year's rows of the fourteen forms Year() reads as 2026, both rounds.
    EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM Students WHERE Year(AdmitDate)=2026"), {}).size(), 2 * 14);
}

TEST_F(YearRangeTest, AYearOfFourDigitsIsFoundThroughTheIndex) {
    const db::Narrowing n = db::YearRange(QStringLiteral("Students"), QStringLiteral("AdmitDate"), 2026, QStringLiteral("s"));
    ASSERT_FALSE(n.sql.isEmpty());
    const QString sql = QStringLiteral("SELECT s.ID FROM Students s WHERE Year(s.AdmitDate)=?") + n.sql;
    const QString p = plan(sql);
    EXPECT_TRUE(p.contains(QStringLiteral("INDEX students_admitdate"))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("SCAN"))) << p.toStdString();
    QVariantList values{2026};
    values << n.values;
    EXPECT_EQ(ids(sql, values).size(), 2 * 14);

    // Years the ranges cannot describe are left to Year() alone.
    for (const QVariant& year : {QVariant(999), QVariant(10000), QVariant(2026.5), QVariant(QStringLiteral("next"))})
        EXPECT_TRUE(db::YearRange(QStringLiteral("Students"), QStringLiteral("AdmitDate"), year).sql.isEmpty())
            << year.toString().toStdString();
}

}  // namespace year_range_test
