/*
 * Runs real shell commands through RunAndWait and DOSOutputs, and runs the folder chooser, while a
 * ScriptedPrompter records each message or dialog instead of showing it. RunAndWait must block
 * until the program ends, give it no input and report a start failure. DOSOutputs must return
 * standard and error output together and hand it on through ReceiveOutputs in pieces of at most
 * 256 characters, ended by one empty piece. It keeps that output until the next run. The commands
 * used (touch, sleep, cat, printf, sh) need a POSIX environment.
 */
#include "common/BrowseForFolder.h"
#include "common/DOSOutputs.h"
#include "common/RunAndWait.h"

#include "ScriptedPrompter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedPrompter;

TEST(RunAndWaitTest, WaitsUntilTheProgramEnds) {
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString marker = dir.path() + QStringLiteral("/made by touch");
    // The marker path holds a blank, so it is quoted to stay one argument.
    RunAndWait(QStringLiteral("touch \"%1\"").arg(marker), 0);
    EXPECT_TRUE(QFileInfo::exists(marker));

    QElapsedTimer timer;
    timer.start();
    RunAndWait(QStringLiteral("sleep 0.3"), 0);
    // The bound sits below the 300 ms slept, so only a return before the program ends fails it.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST(RunAndWaitTest, AProgramReadingInputGetsNone) {
    ScriptedPrompter prompter;
    QElapsedTimer timer;
    timer.start();
    RunAndWait(QStringLiteral("cat"), 0);  // would wait for ever on an open input
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST(RunAndWaitTest, AProgramThatCannotStartIsReported) {
    ScriptedPrompter prompter;
    RunAndWait(QStringLiteral("/nonexistent/rar.exe a backup.zip"), 0);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("<#7506>Error starting backup\n")))
        << prompter.last().text.toStdString();
    EXPECT_GT(prompter.last().text.size(), QStringLiteral("<#7506>Error starting backup\n").size());
    EXPECT_EQ(prompter.last().title, QStringLiteral("Error"));
    EXPECT_EQ(prompter.last().icon, ui::Icon::Exclamation);
}

// Collects the pieces DOSOutputs hands on.
struct Pieces {
    // The lambda appends each emitted piece in order, so joining the list rebuilds the output.
    explicit Pieces(DOSOutputs& runner) {
        QObject::connect(&runner, &DOSOutputs::ReceiveOutputs,
                         [this](const QString& piece) { list << piece; });
    }
    QStringList list;
};

TEST(DOSOutputsTest, OutputArrivesInPiecesOfAtMost256Bytes) {
    ScriptedPrompter prompter;
    DOSOutputs runner;
    Pieces pieces(runner);
    // 599 letters and a newline make 600 characters. At most 256 per piece needs three non-empty
    // pieces, such as 256, 256 and 88, plus the closing empty one.
    const QString text = QString(599, QChar(u'a')) + QChar(u'\n');
    runner.setCommandLine(QStringLiteral("printf \"%s\\n\" ") + QString(599, QChar(u'a')));
    const QString result = runner.ExecuteCommand();
    EXPECT_EQ(result, text);
    EXPECT_EQ(runner.Outputs(), text);
    ASSERT_GE(pieces.list.size(), 4);  // at least three pieces and the closing empty one
    EXPECT_EQ(pieces.list.last(), QString());
    EXPECT_EQ(pieces.list.mid(0, pieces.list.size() - 1).count(QString()), 0);
    for (const QString& piece : pieces.list) EXPECT_LE(piece.size(), 256);
    EXPECT_EQ(pieces.list.join(QString()), result);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST(DOSOutputsTest, ErrorOutputIsPartOfThePiecesAndBytesStayBytes) {
    ScriptedPrompter prompter;
    DOSOutputs runner;
    Pieces pieces(runner);
    const QString result =
        runner.ExecuteCommand(QStringLiteral("sh -c \"echo out; echo err >&2; printf '\\351'\""));
    EXPECT_TRUE(result.contains(QStringLiteral("out\n")));
    EXPECT_TRUE(result.contains(QStringLiteral("err\n")));
    EXPECT_TRUE(result.endsWith(QChar(0xE9))) << result.toStdString();
    // "out\n" and "err\n" are four characters each, and the single byte 0xE9 must stay one
    // character, giving 9.
    EXPECT_EQ(result.size(), 9);
    EXPECT_EQ(pieces.list.join(QString()), result);
}

TEST(DOSOutputsTest, NothingWrittenGivesOneEmptyPiece) {
    ScriptedPrompter prompter;
    DOSOutputs runner;
    Pieces pieces(runner);
    // A command that writes nothing still emits exactly one piece, the empty one.
    EXPECT_EQ(runner.ExecuteCommand(QStringLiteral("true")), QString());
    EXPECT_EQ(pieces.list, QStringList{QString()});
    // A command that waits for input gets none and ends.
    pieces.list.clear();
    EXPECT_EQ(runner.ExecuteCommand(QStringLiteral("cat")), QString());
    EXPECT_EQ(pieces.list, QStringList{QString()});
    // A command passed to ExecuteCommand replaces the stored command line.
    EXPECT_EQ(runner.CommandLine(), QStringLiteral("cat"));
}

TEST(DOSOutputsTest, EmptyAndUnknownCommandsAreReported) {
    ScriptedPrompter prompter;
    DOSOutputs runner;
    Pieces pieces(runner);
    // With no command line set, the message is "Command Line empty". A missing program and a
    // blank-only command both give "File or command not found", and none of them emit a piece.
    EXPECT_EQ(runner.ExecuteCommand(), QString());
    runner.setCommandLine(QStringLiteral("/nonexistent/ftp.exe -s:script"));
    EXPECT_EQ(runner.ExecuteCommand(), QString());
    EXPECT_EQ(runner.ExecuteCommand(QStringLiteral("   ")), QString());
    EXPECT_EQ(prompter.messageTexts(),
              (QStringList{QStringLiteral("Command Line empty"), QStringLiteral("File or command not found"),
                           QStringLiteral("File or command not found")}));
    for (const auto& shown : prompter.shown()) {
        EXPECT_EQ(shown.icon, ui::Icon::Critical);
        EXPECT_EQ(shown.title, ui::kAppTitle);
    }
    EXPECT_TRUE(pieces.list.isEmpty());
}

TEST(DOSOutputsTest, OutputsOfTheLastRunStayUntilTheNext) {
    ScriptedPrompter prompter;
    DOSOutputs runner;
    // Each run replaces the kept output rather than appending to it.
    runner.ExecuteCommand(QStringLiteral("echo first"));
    EXPECT_EQ(runner.Outputs(), QStringLiteral("first\n"));
    runner.ExecuteCommand(QStringLiteral("echo second"));
    EXPECT_EQ(runner.Outputs(), QStringLiteral("second\n"));
}

TEST(BrowseForFolderTest, ChosenOrCancelled) {
    ScriptedPrompter prompter;
    // The scripted folder is answered once. The second call gets none and returns an empty string,
    // as a cancelled choice does.
    prompter.setNextFolder(QStringLiteral("/srv/backup"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Select Backup Folder")), QStringLiteral("/srv/backup"));
    EXPECT_EQ(prompter.last().kind, testing_support::Shown::Kind::Folder);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Select Backup Folder"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Select Backup Folder")), QString());
}

}  // namespace
