/*
 * Splits a command line and runs the program with all three standard streams on the null device.
 * It blocks the caller until the program ends and reports only a failure to start, through a
 * message box.
 */
#include "common/RunAndWait.h"

#include "platform/ui/Prompts.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

void reportStartFailure(const QString& reason) {
    ui::msgBox(QStringLiteral("<#7506>Error starting backup\n") + reason, ui::Buttons::Ok,
               ui::Icon::Exclamation, QStringLiteral("Error"));
}

}  // namespace

void RunAndWait(const QString& commandLine, qint32) {
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty()) {
        reportStartFailure(QStringLiteral("No program given"));
        return;
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProgram(arguments.takeFirst());
    process.setArguments(arguments);
    process.start();
    // -1 waits with no time limit.
    if (!process.waitForStarted(-1)) {
        reportStartFailure(process.errorString());
        return;
    }
    // Lets queued events run once before the blocking wait, during which none are handled.
    QCoreApplication::processEvents();
    process.waitForFinished(-1);
}
