#pragma once
// Opens a private copy of the built empty template (build/bin/sysinc.dat) under its key, so a
// test can read it freely without touching the file the program folder ships.

#include "platform/db/Database.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace template_test {

using testing_support::kTemplateKey;

inline QString builtTemplatePath() {
    return testing_support::builtProgramFolder() + QStringLiteral("/sysinc.dat");
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        copy_ = folders_.root() + QStringLiteral("/sysinc.dat");
        cn_ = testing_support::OpenTemplateCopy(copy_);
    }

    qint64 count(const QString& sql, const QVariantList& values = {}) {
        return cn_->scalar(sql, values).toLongLong();
    }

    testing_support::TempFolders folders_{false};
    QString copy_;
    std::unique_ptr<db::Database> cn_;
};

}  // namespace template_test
