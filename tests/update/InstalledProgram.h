#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QProcess>

#include <memory>

namespace kodrix::test {

// The built program's bytes, with `tail` appended so that releases can be told apart.
QByteArray builtProgramWith(const QByteArray &tail);

// Writes `executable` as "Kodrix" (with its run bit) into `folder`, with the files the
// program needs to start.
void installProgram(const TempFolder &folder, const QByteArray &executable);

// Starts `executable` with its messages on standard error, `runtimeFolder` for its lock and
// socket, and `updateBase` as the update server.
std::unique_ptr<QProcess> startProgram(const QString &executable, const QString &runtimeFolder,
                                       const QString &updateBase);

// Reads standard error into `seen` until it holds `text`, the process ends or `ms` pass.
bool waitForError(QProcess &process, const QByteArray &text, QByteArray &seen, int ms = 20000);

// True once the process has ended, also when it ended before this call.
bool waitForEnd(QProcess &process, int ms = 20000);

} // namespace kodrix::test
