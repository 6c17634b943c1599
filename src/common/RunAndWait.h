#pragma once
// Running an outside program and waiting for it to end.

#include <QString>

// Starts the program of commandLine (split into program and arguments as a shell would, but
// never run through one) with no standard input, and blocks until it ends; its output is
// discarded and its exit status is not read. windowStyle is accepted for the callers' sake; no
// window is shown for a program started here. When the program cannot be started it shows
// "<#7506>Error starting backup", a line break and the reason (title "Error") and returns.
void RunAndWait(const QString& commandLine, qint32 windowStyle = 0);
