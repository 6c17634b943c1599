/*
 * A fixture for report-engine tests. SetUp opens a database in a temporary folder and fills a
 * Students table with eight rows; make wraps template XML in a report element and parses it into a
 * Report. Tests then lay reports out against cn_, so every expected text depends on the rows
 * written here.
 */
#pragma once
// A small database and inline templates for the engine's own tests.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateReader.h"
#include "TempFolders.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace engine_test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cn_ = db::Database::open(folders_.root() + QStringLiteral("/engine.db"), "engine-key", true);
        cn_->execScript(QStringLiteral(
            "CREATE TABLE Students (sid INTEGER, Name TEXT COLLATE NOCASE, AdmitDate DATE, "
            "AdmitClass TEXT COLLATE NOCASE, ext INTEGER, Fee DOUBLE, Hesaru TEXT, Photo BLOB);"));
        const char* names[] = {"Anand", "Bhavya", "Chandan", "Deepa", "Eshwar", "Farida", "Girish", "Harini"};
        // Row i gets sid i+1. The first five are admitted in 2012 and the rest in 2013, on day i+1
        // of June; odd i (even sids) are class "2"; only sid 8 has ext 1. Fee is 100.5 times the
        // sid, so sid 3 pays 301.5.
        for (int i = 0; i < 8; ++i) {
            cn_->exec(QStringLiteral("INSERT INTO Students (sid, Name, AdmitDate, AdmitClass, ext, Fee) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {i + 1, QString::fromLatin1(names[i]),
                       QStringLiteral("%1-06-%2").arg(i < 5 ? 2012 : 2013).arg(i + 1, 2, 10, QChar(u'0')),
                       i % 2 ? QStringLiteral("2") : QStringLiteral("1"), i == 7 ? 1 : 0, 100.5 * (i + 1)});
        }
    }

    // A report from template XML; body is what goes inside <report>.
    report::Report make(const QString& body, const QString& name = QStringLiteral("test.rpt")) {
        // Test bodies omit the outer element, and the title attribute is always "Test".
        const QString xml = QStringLiteral("<report title=\"Test\">") + body + QStringLiteral("</report>");
        return report::Report(report::parseTemplate(xml.toUtf8(), name, folders_.root()));
    }

    testing_support::TempFolders folders_{false};
    // Owns the connection for the whole test; tests pass *cn_ to layout and fetch.
    std::unique_ptr<db::Database> cn_;
};

}  // namespace engine_test
