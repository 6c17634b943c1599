// The template file itself: encrypted under its key, and holding the institution row and the
// academic-year row that start-up relies on.

#include "TemplateFixture.h"

#include <QByteArray>
#include <QImage>

namespace {

using template_test::TemplateTest;

TEST(TemplateFile, IsNotAPlainSqliteFile) {
    QFile file(template_test::builtTemplatePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(16);
    ASSERT_EQ(head.size(), 16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
}

TEST_F(TemplateTest, OpensOnlyUnderItsKey) {
    cn_.reset();
    for (const char* key : {"", "wrong key", "fe3cu7kx9qm4zt", "Fe3Cu7Kx9Qm4Z"})
        EXPECT_THROW(db::Database::open(copy_, QByteArray(key)), db::Error) << '"' << key << '"';
    // A failed attempt leaves the file as it was.
    auto again = db::Database::open(copy_, template_test::kTemplateKey);
    EXPECT_EQ(again->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(TemplateTest, InstitutionRowHoldsADrawableLogo) {
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MSSysInfo")), 1);
    db::Statement row = cn_->prepare(QStringLiteral("SELECT * FROM MSSysInfo WHERE ID=1"));
    ASSERT_TRUE(row.step());
    const QByteArray logo = row.value(QStringLiteral("F21")).toByteArray();
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_LE(logo.size(), 160000);  // the most a logo may take
    QImage image;
    ASSERT_TRUE(image.loadFromData(logo));
    // Smaller logos are placed below the bottom of the main window's background.
    EXPECT_GE(image.height(), 100);
    for (const char* number : {"F23", "F24", "F25"})
        EXPECT_EQ(row.value(QString::fromLatin1(number)), QVariant(qint64(0))) << number;
    // Code, name and place are written by the first-run setup, not delivered.
    for (const char* empty : {"F00", "F02", "F05", "F22", "schcd"})
        EXPECT_TRUE(row.isNull(row.columnIndex(QString::fromLatin1(empty)))) << empty;
}

TEST_F(TemplateTest, FirstAcademicYearRowIsTheEmptyFallback) {
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Info")), 1);
    db::Statement row = cn_->prepare(QStringLiteral("SELECT AC, ph, bk FROM Info WHERE ID=1"));
    ASSERT_TRUE(row.step());
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(row.value(c).toString().isEmpty()) << row.columnName(c).toStdString();
}

}  // namespace
