// The main window closed by close(), as a desktop log-out closes it, while the import window runs
// an import of 5,000 students: the import runs to its last row and writes its statuses back, and
// only then the database closes and the program ends.
#include "spreadsheets/frmXLImport.h"

#include "common/AppState.h"
#include "platform/workbook/WorkbookWriter.h"
#include "shell/mdiMain.h"
#include "spreadsheets/AdmissionImport.h"

#include "../platform/workbook/OpenPyxl.h"
#include "MainWindowHost.h"
#include "ScriptedPrompter.h"
#include "SignedInCollege.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"
#include "WaitFor.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace xlimport_closing_test {

constexpr int kStudents = 5000;

class ClosingDuringImportTest : public ::testing::Test, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        sheet_fixtures::OpenSignedInCollege(app_, folders_);
        if (!app_.db().columnExists(QStringLiteral("Students"), QStringLiteral("slno")))
            app_.db().exec(QStringLiteral("ALTER TABLE Students ADD COLUMN slno INTEGER"));
        beginMainWindow([this] { onQuit(); });
        openMainWindow(app_);
        window_ = new frmXLImport(app_);
        main_->showModeless(window_);
    }
    void TearDown() override {
        delete window_.data();
        endMainWindow();
    }

    // An admission register of kStudents valid rows.
    QString registerWorkbook() {
        const QString path = folders_.root() + QStringLiteral("/register.xlsx");
        workbook::WorkbookWriter writer(path);
        writer.addSheet(QStringLiteral("Register"));
        for (int c = 1; c <= 11; ++c) writer.writeText(1, c, QStringLiteral("Heading %1").arg(c));
        for (int i = 1; i <= kStudents; ++i) {
            const int row = admission_import::kFirstDataRow + i - 1;
            const QStringList cells{QString::number(i), QStringLiteral("2013"), QStringLiteral("k.s. student %1").arg(i),
                                    QString(), QStringLiteral("SAVITHA"), QStringLiteral("shankar rao"),
                                    QStringLiteral("6/1/1996"), QStringLiteral("b"), QStringLiteral("yes"),
                                    QStringLiteral("0123456789012345"), QStringLiteral("2011"), QStringLiteral("april"),
                                    QStringLiteral("kannada"), QStringLiteral("h"), QStringLiteral("Vokkaliga"),
                                    QStringLiteral("3a"), QStringLiteral("12 Main Road"), QStringLiteral("Hassan"),
                                    QStringLiteral("Arsikere"), QStringLiteral("Hassan"), QStringLiteral("9876543210"),
                                    QStringLiteral("Science"), QStringLiteral("01022122"), QStringLiteral("304"),
                                    QStringLiteral("english"), QStringLiteral("15/7/2012"), QString::number(i),
                                    QStringLiteral("Hassan")};
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isEmpty()) writer.writeText(row, c + 1, cells[c]);
        }
        writer.save();
        return path;
    }

    // The rows of pua as another connection reads them, and their file's integrity.
    std::pair<int, QString> storedStudents() {
        auto cn = db::Database::open(folders_.dataFolder() + QStringLiteral("/pua"), testing_support::kTemplateKey);
        return {cn->scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt(),
                cn->scalar(QStringLiteral("PRAGMA integrity_check")).toString()};
    }
    // The statuses openpyxl finds in the workbook's status column.
    int importedStatuses(const QString& path) {
        return workbook_testing::RunPython(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], read_only=True)['Register']
print(sum(1 for (v,) in ws.iter_rows(min_col=int(sys.argv[2]), max_col=int(sys.argv[2]), values_only=True)
          if isinstance(v, str) and v.endswith('Imported Successfully')))
)"),
                                           {path, QString::number(admission_import::kStatusColumn)})
            .trimmed()
            .toInt();
    }

    // What the program's end finds: the connection, the import window's last words, pua's rows.
    void onQuit() {
        ++quits_;
        connectionAtQuit_ = app_.gCn != nullptr;
        progressAtQuit_ = window_ ? window_->findChild<QLabel*>(QStringLiteral("lblProg"))->text() : QString();
        studentsAtQuit_ = storedStudents().first;
        statusesAtQuit_ = importedStatuses(workbook_);
    }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompter_;
    AppState app_;
    QPointer<frmXLImport> window_;
    QString workbook_;
    int quits_ = 0;
    bool connectionAtQuit_ = true;
    QString progressAtQuit_;
    int studentsAtQuit_ = -1;
    int statusesAtQuit_ = -1;
};

TEST_F(ClosingDuringImportTest, TheDatabaseClosesAfterTheLastRowAndTheStatuses) {
    workbook_ = registerWorkbook();
    prompter_.setNextFileName(workbook_);
    window_->findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();
    auto* sheets = window_->findChild<QComboBox*>(QStringLiteral("lstSheetName"));
    sheets->setCurrentIndex(0);
    emit sheets->activated(0);
    ASSERT_EQ(window_->findChild<QLabel*>(QStringLiteral("lblRecordCount"))->text(), QString::number(kStudents));

    // Two seconds into the import the main window is closed (halfway, on a machine that imports
    // 5,000 rows faster than in four seconds).
    QString progressAtClose;
    bool connectionAfterClose = false;
    QElapsedTimer run;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (run.elapsed() < 2000 && window_->findChild<QProgressBar*>(QStringLiteral("prgImport"))->value() < kStudents / 2)
            return;
        closer.stop();
        progressAtClose = window_->findChild<QLabel*>(QStringLiteral("lblProg"))->text();
        main_->close();
        connectionAfterClose = app_.gCn != nullptr;
    });
    closer.start(20);
    run.start();
    window_->findChild<QPushButton*>(QStringLiteral("cmdImport"))->click();
    closer.stop();

    EXPECT_TRUE(progressAtClose.startsWith(QStringLiteral("Importing..")));
    EXPECT_TRUE(connectionAfterClose);
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(prompter_.messageTexts().isEmpty()) << prompter_.messageTexts().join(u'\n').toStdString();

    // Back in the event loop the close goes on: the program ends with every row and status kept.
    EXPECT_EVENTUALLY_EQ(quits_, 1, 5000);
    EXPECT_FALSE(connectionAtQuit_);
    EXPECT_FALSE(app_.gCn);
    EXPECT_EQ(progressAtQuit_, QStringLiteral("Total %1 student records imported").arg(kStudents));
    EXPECT_EQ(studentsAtQuit_, kStudents);
    EXPECT_EQ(statusesAtQuit_, kStudents);
    EXPECT_EQ(storedStudents(), std::make_pair(kStudents, QStringLiteral("ok")));
}

}  // namespace xlimport_closing_test
