#include "BenchDatabase.h"

#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "shell/DatabaseUpgrade.h"

#include <QFile>

#include <sqlite3.h>

namespace benchdb {

namespace {

// The upgrade's news is answered without a dialog.
class QuietPrompter final : public ui::Prompter {
public:
    ui::Answer message(const QString&, const QString&, ui::Icon, ui::Buttons, QWidget*) override { return ui::Answer::Ok; }
    std::optional<QString> input(const QString&, const QString&, const QString&, QWidget*) override { return std::nullopt; }
    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString browseFolder(const QString&, const QString&, QWidget*) override { return {}; }
};

}  // namespace

std::unique_ptr<db::Database> OpenTemplateCopy(const QString& path) {
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR "/sysinc.dat"), path))
        throw db::Error(QStringLiteral("The database template cannot be copied to %1").arg(path), SQLITE_CANTOPEN);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto cn = db::Database::open(path, TARNEVA_BENCH_DB_KEY);
    ui::Prompter& before = ui::prompter();
    QuietPrompter quiet;
    ui::setPrompter(&quiet);
    UpgradeDatabase(*cn);
    ui::setPrompter(&before);
    cn->useWriteAheadLog();
    return cn;
}

}  // namespace benchdb
