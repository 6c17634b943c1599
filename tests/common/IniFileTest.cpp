/*
 * Checks ReadIniString on a profile file written with CRLF lines, comments, quotes, a repeated
 * key, a long value and Latin-1 bytes, followed by a section with bare LF lines and a blank-padded
 * name. Each case names a section and key and gives the expected value; "def" comes back whenever
 * the key is not found. A second test covers a missing file and an empty path.
 */
#include "common/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ReadIniStringTest, ProfileRules) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + QStringLiteral("/update.inf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The second "Version" line checks that the first value wins; "Half" has an opening quote
        // with no closing one.
        f.write("; the update description\r\n"
                "[Update]\r\n"
                "  Version = 6.9.7  \r\n"
                "Url=\"http://example.org/a, b\"\r\n"
                "Path=C:\\Tarneva\\update.exe\r\n"
                "List=a,b,c\r\n"
                "Empty=\r\n"
                "Quoted='x'\r\n"
                "Half=\"x\r\n"
                ";Comment=hidden\r\n"
                "NoEquals\r\n"
                "Version=second\r\n"
                "Long=" + QByteArray(300, 'L') + "\r\n"
                "Name=\xE9t\xE9\r\n"
                "[ More ]\n"
                "Key = v\n");
    }
    const QString def = QStringLiteral("def");
    const struct {
        const char *section, *key;
        QString value;
    } cases[] = {
        {"Update", "Version", QStringLiteral("6.9.7")},
        {"UPDATE", "version", QStringLiteral("6.9.7")},
        {"Update", "Url", QStringLiteral("http://example.org/a, b")},
        {"Update", "Path", QStringLiteral("C:\\Tarneva\\update.exe")},
        {"Update", "List", QStringLiteral("a,b,c")},
        {"Update", "Empty", QString()},
        {"Update", "Quoted", QStringLiteral("x")},
        {"Update", "Half", QStringLiteral("\"x")},
        {"Update", "Comment", def},
        {"Update", "NoEquals", def},
        {"Update", "Long", QString(254, QChar(u'L'))},
        {"Update", "Name", QString::fromLatin1("\xE9t\xE9")},
        {"More", "Key", QStringLiteral("v")},
        {"More", "Version", def},
        {"Missing", "Version", def},
        {"Update", "Missing", def},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadIniString(file, QString::fromLatin1(c.section), QString::fromLatin1(c.key), def), c.value)
            << c.section << "/" << c.key;
}

// The default comes back without its trailing blanks but keeps leading ones, so " d  " gives " d".
TEST(ReadIniStringTest, MissingFileGivesTheDefaultWithoutTrailingBlanks) {
    EXPECT_EQ(ReadIniString(QStringLiteral("/nonexistent/x.ini"), QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(ReadIniString(QStringLiteral("/nonexistent/x.ini"), QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral(" d  ")),
              QStringLiteral(" d"));
    EXPECT_EQ(ReadIniString(QString(), QStringLiteral("A"), QStringLiteral("B"), QString()), QString());
}

}  // namespace
