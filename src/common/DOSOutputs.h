#pragma once
// Runs one console command and captures what it writes to standard output and standard error
// together, handing each piece to its owner (ReceiveOutputs) as it arrives and returning the
// whole text at the end. The command line is split into program and arguments as a shell
// would, but never run through one; the command gets no standard input. Output bytes become
// characters one for one (Latin-1), so a piece of n bytes is a text of n characters.

#include <QObject>
#include <QString>

class DOSOutputs : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CommandLine READ CommandLine WRITE setCommandLine)
    Q_PROPERTY(QString Outputs READ Outputs)

public:
    explicit DOSOutputs(QObject* parent = nullptr);

    QString CommandLine() const { return commandLine_; }
    void setCommandLine(const QString& commandLine) { commandLine_ = commandLine; }
    // The output collected by the last run.
    QString Outputs() const { return outputs_; }

    // Runs the command (a non-empty commandLine replaces the stored one) and blocks until its
    // output ends. Raises ReceiveOutputs once per piece of at most 256 bytes, then once with
    // the empty text; returns everything collected. An empty command line ("Command Line
    // empty") and a command that cannot be started ("File or command not found") are shown
    // as critical messages and return the empty text without raising ReceiveOutputs.
    QString ExecuteCommand(const QString& commandLine = QString());

    static constexpr int kChunkBytes = 256;

signals:
    void ReceiveOutputs(const QString& CommandOutputs);

private:
    QString commandLine_;
    QString outputs_;
};
