/*
 * Runs a command synchronously with QProcess and reads its merged output in pieces of at most
 * kChunkBytes. Each piece is added to outputs_ and emitted as it arrives.
 */
#include "common/DOSOutputs.h"

#include "platform/ui/Prompts.h"

#include <QProcess>

DOSOutputs::DOSOutputs(QObject* parent) : QObject(parent) {}

QString DOSOutputs::ExecuteCommand(const QString& commandLine) {
    // An empty argument keeps the stored command line, so a command set through setCommandLine
    // runs with a bare ExecuteCommand().
    if (!commandLine.isEmpty()) commandLine_ = commandLine;
    if (commandLine_.isEmpty()) {
        ui::msgBox(QStringLiteral("Command Line empty"), ui::Buttons::Ok, ui::Icon::Critical);
        return QString();
    }
    QStringList arguments = QProcess::splitCommand(commandLine_);
    QProcess process;
    if (!arguments.isEmpty()) {
        process.setProgram(arguments.takeFirst());
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QIODevice::ReadOnly);
    }
    // A command line of only blanks splits to nothing and leaves the program empty, so it is
    // reported like a command that could not be launched.
    if (process.program().isEmpty() || !process.waitForStarted(-1)) {
        ui::msgBox(QStringLiteral("File or command not found"), ui::Buttons::Ok, ui::Icon::Critical);
        return QString();
    }

    // This is cleared only after a successful start, so a failed run leaves the previous output
    // readable through Outputs.
    outputs_.clear();
    for (;;) {
        if (process.bytesAvailable() == 0) {
            if (process.state() == QProcess::NotRunning) break;
            // Returns when output arrives or the command ends; the rest is then drained.
            if (!process.waitForReadyRead(-1) && process.bytesAvailable() == 0)
                process.waitForFinished(-1);
            continue;
        }
        const QString piece = QString::fromLatin1(process.read(kChunkBytes));
        outputs_ += piece;
        emit ReceiveOutputs(piece);
    }
    // The read that finds the output closed delivers nothing; it is handed on all the same.
    emit ReceiveOutputs(QString());
    return outputs_;
}
