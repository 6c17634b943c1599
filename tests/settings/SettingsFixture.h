#pragma once
// A college for the settings tests: its own data and program folders, the database made from the
// built template with the institution's details filled in as the first-run setup leaves them,
// and the report templates in the program folder. Prompts are scripted.

#include "platform/db/Database.h"
#include "common/AppState.h"
#include "common/CryptText.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace settings_test {

inline const QString kCipherKey = QStringLiteral("Zn7Kr2Tl9Xq4");

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = folders_.dataFolder();
        app_.gCn = testing_support::OpenTemplateCopy(data_ + QStringLiteral("/pua"));
        app_.gCipherKey = kCipherKey;
        app_.gDataFolder = data_;
        app_.gCollegeName = QStringLiteral("Government PU College");
        app_.gCollegePlace = QStringLiteral("Tarikere");
        app_.gCollegeCode = QStringLiteral("PU0412");
        app_.gAcademicYear = QStringLiteral("2012-13");
        app_.gPhotoFolder = data_ + QStringLiteral("/Photo");
        app_.gBackupFolder = data_ + QStringLiteral("/Backup");
        // The upgrade makes misc; the settings rows are left for the window to add.
        db().execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS misc (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                       "keyitem VARCHAR(255) COLLATE NOCASE, descr VARCHAR(255) COLLATE NOCASE)"));
        db().exec(QStringLiteral("UPDATE MSSysInfo SET F00=?, schcd=?, F02=?, F05=?, F04=?, F12=?, F13=?, F14=?, "
                                 "F15=?, F16=?, hmmob=? WHERE ID=1"),
                  {cipher(QStringLiteral("PU0412")), QStringLiteral("PU0412"), cipher(app_.gCollegeName),
                   cipher(app_.gCollegePlace), QStringLiteral("Main Road"), QStringLiteral("Tarikere"),
                   QStringLiteral("Chikmagalur"), QStringLiteral("KARNATAKA"), QStringLiteral("577228"),
                   QStringLiteral("08261-222333"), QStringLiteral("9448012345")});
        installReports();
    }

    QByteArray cipher(const QString& text) const { return *EncipherToBytes(text, kCipherKey); }
    QString decipher(const QVariant& v) const { return DecipherBytes(v.toByteArray(), kCipherKey).value_or(QString()); }

    void installReports() {
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua");
        const QString reports = folders_.programFolder() + QStringLiteral("/Reports.pua");
        QDir().mkpath(reports);
        for (const QString& f : QDir(built).entryList(QDir::Files))
            QFile::copy(built + u'/' + f, reports + u'/' + f);
    }

    db::Database& db() { return *app_.gCn; }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }

    // Makes the next statement of this kind on table fail (a trigger that aborts it).
    void breakTable(const QString& table, const QString& event) {
        db().execScript(QStringLiteral("CREATE TRIGGER broken_%1_%2 BEFORE %2 ON %1 BEGIN "
                                       "SELECT RAISE(ABORT, 'disk full'); END")
                            .arg(table, event));
    }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompts_;
    AppState app_;
    QString data_;
};

}  // namespace settings_test
