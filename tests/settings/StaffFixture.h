#pragma once
// A college of its own for each staff-register test: a temporary data folder with a copy of the
// empty template as the database, the photo folder under it, the program's cipher key, a signed-
// in Software Manager and the scripted prompts.

#include "platform/db/Database.h"
#include "settings/StaffRegister.h"
#include "settings/frmStaff.h"
#include "common/AppState.h"
#include "common/CryptText.h"
#include "common/PasswordHash.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"
#include "WindowControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace staff_testing {

inline const QString kCipherKey = QStringLiteral("Zn7Kr2Tl9Xq4");

class StaffFixture : public ::testing::Test, protected testing_support::WindowControls<frmStaff> {
protected:
    void SetUp() override {
        app_.gCn = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        app_.gCipherKey = kCipherKey;
        app_.gDataFolder = folders_.dataFolder();
        app_.gPhotoFolder = folders_.dataFolder() + QStringLiteral("/Photo");
        app_.gUserRights = 1;
        db().exec(QStringLiteral("DELETE FROM mastar"));
    }

    void TearDown() override {
        if (window_) delete window_.data();
    }

    db::Database& db() { return app_.db(); }

    // A stored row; the rights are enciphered as the window stores them, the password hashed
    // quickly (the iteration count is part of the stored hash).
    qint64 addRow(const QString& name, const QString& uid, qint16 rights = 0, const QString& pwd = QString()) {
        db().exec(QStringLiteral("INSERT INTO mastar (Name, UID, PWD, USR, Sex) VALUES (?,?,?,?,1)"),
                  {name, uid, pwd.isEmpty() ? QVariant() : QVariant(password::hash(pwd, 1000)),
                   *EncipherToBytes(QStringLiteral(" %1").arg(rights), kCipherKey)});
        return db().lastInsertId();
    }

    frmStaff& open() {
        if (window_) delete window_.data();
        window_ = new frmStaff(app_);
        window_->show();
        return *window_;
    }

    QLineEdit* edit(const QString& name) { return child<QLineEdit>(name); }
    QPushButton* button(const QString& name) { return child<QPushButton>(name); }
    QCheckBox* rightsBox(int k) { return child<QCheckBox>(QStringLiteral("chkRights_%1").arg(k)); }
    void click(const QString& name) { button(name)->click(); }

    // The name shown now.
    QString shownName() { return edit(QStringLiteral("txtName"))->text(); }

    // A box's own enabled state inside its (possibly locked) frame.
    bool ownEnabled(QWidget* w) { return w->isEnabledTo(w->parentWidget()); }

    QVariant column(qint64 id, const QString& name) {
        // Fixed test column names only.
        return db().scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM mastar WHERE ID=?"), {id});
    }
    qint64 rowCount() { return db().scalar(QStringLiteral("SELECT count(*) FROM mastar")).toLongLong(); }
    QString storedRightsText(qint64 id) {
        return DecipherBytes(column(id, QStringLiteral("USR")).toByteArray(), kCipherKey).value_or(QStringLiteral("?"));
    }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompts_;
    AppState app_;
};

}  // namespace staff_testing
