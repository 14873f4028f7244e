#pragma once

#include "support/TempFolder.h"

#include <QByteArray>
#include <QProcess>

#include <memory>

namespace kodrix::test {

// The built program's bytes, with `tail` appended so that releases can be told apart.
QByteArray builtProgramWith(const QByteArray &tail);

// Writes `executable` as `name` (with its run bit) into `folder`.
void writeExecutable(const TempFolder &folder, const QByteArray &executable,
                     const QString &name = QStringLiteral("Kodrix"));

// Writes `executable` as "Kodrix" into `folder`, with the files the program needs to start.
void installProgram(const TempFolder &folder, const QByteArray &executable);

// Starts `executable` on `environment` (by default this test's own, which sends notices to
// standard error; see prepareTestEnvironment), with `runtimeFolder` for its lock and socket.
std::unique_ptr<QProcess>
startProgram(const QString &executable, const QString &runtimeFolder,
             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

// Reads standard error into `seen` until it holds `text`, the process ends or `ms` pass. The
// event loop runs meanwhile, so a server of the test's own can answer.
bool waitForError(QProcess &process, const QByteArray &text, QByteArray &seen, int ms = 20000);

// True once the process has ended, also when it ended before this call.
bool waitForEnd(QProcess &process, int ms = 20000);

} // namespace kodrix::test
