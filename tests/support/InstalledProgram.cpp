/*
 * Puts a copy of the built program into a temporary folder with what it needs to start, launches
 * it and watches it. builtProgramWith gives the bytes and writeExecutable and installProgram put
 * them in place. startProgram hands the running QProcess to the caller, who then polls it with
 * waitForError and waitForEnd.
 */
#include "support/InstalledProgram.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace kodrix::test {

QByteArray builtProgramWith(const QByteArray &tail) {
    QFile file(builtProgramFolder() + QStringLiteral("Kodrix"));
    // Gives an empty array when the built program cannot be opened, so a test would then install
    // an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() + tail : QByteArray();
}

void writeExecutable(const TempFolder &folder, const QByteArray &executable, const QString &name) {
    const QString written = folder.file(name);
    // Removing the old file first makes the write create a new file rather than write into the
    // existing one.
    QFile::remove(written);
    folder.write(name, executable);
    QFile::setPermissions(written, QFile::permissions(written) | QFileDevice::ExeOwner);
}

void installProgram(const TempFolder &folder, const QByteArray &executable) {
    writeExecutable(folder, executable);
    writeFreshDatabase(folder.file(QStringLiteral("data.mdb")));
    for (const char *module : {"PtQREncode.dll", "PtImageRW.dll"})
        folder.write(QString::fromLatin1(module), "module");
}

std::unique_ptr<QProcess> startProgram(const QString &executable, const QString &runtimeFolder,
                                       QProcessEnvironment environment) {
    auto process = std::make_unique<QProcess>();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    process->setProcessEnvironment(environment);
    process->start(executable, {});
    return process;
}

bool waitForError(QProcess &process, const QByteArray &text, QByteArray &seen, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        seen += process.readAllStandardError();
        if (seen.contains(text))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        // Each pause lasts 50 ms with the event loop running, so the whole wait is at most `ms`
        // plus one pause.
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return false;
}

bool waitForEnd(QProcess &process, int ms) {
    // QProcess::waitForFinished returns false for a process that has already finished, so the
    // state is checked first.
    return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
}

} // namespace kodrix::test
