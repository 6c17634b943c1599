#pragma once
// An installed college in temporary folders: the template copied as the database, the shared
// values start-up would set, and helpers to read archives back with other tools.

#include "common/AppState.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class MaintenanceFixture : public ::testing::Test {
protected:
    MaintenanceFixture();
    ~MaintenanceFixture() override;

    QString data(const QString& name) const { return folders_.dataFolder() + u'/' + name; }
    QString pua() const { return data(QStringLiteral("pua")); }

    // A database file like pua (same key) holding the marker text in MSSysInfo.F01.
    QString makeDatabase(const QString& path, const QString& marker, const QByteArray& key = QByteArray()) const;
    // The marker of the database at path, or "<error: ...>".
    QString markerOf(const QString& path, const QByteArray& key = QByteArray()) const;
    void setMarker(const QString& marker);

    // Leaves the work files a killed backup or restore leaves in the data folder; returns their
    // paths.
    QStringList leaveStaleWorkFiles() const;
    // Whether only the owner may read and write path (and enter it, for a folder).
    static bool ownerOnly(const QString& path);

    static QByteArray read(const QString& path);
    static void write(const QString& path, const QByteArray& bytes);
    // Runs another tool; returns its exit code (-1 when it did not finish) and its output.
    static int run(const QString& program, const QStringList& args, QByteArray* output = nullptr);

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompts_;
    AppState app_;
};
