/*
 * Installs a copy of the built program with its database and two module files in a temporary
 * folder, starts it against a given update server, and watches its standard error until it ends.
 * The caller owns the process from startProgram. waitForError reads it in 50 ms steps while the
 * event loop serves the test's own HTTP server.
 */
#include "InstalledProgram.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace kodrix::test {

QByteArray builtProgramWith(const QByteArray &tail) {
    QFile file(builtProgramFolder() + QStringLiteral("Kodrix"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() + tail : QByteArray();
}

void installProgram(const TempFolder &folder, const QByteArray &executable) {
    const QString installed = folder.file(QStringLiteral("Kodrix"));
    folder.write(QStringLiteral("Kodrix"), executable);
    // Adds the owner's run bit to whatever permissions the write gave the file.
    QFile::setPermissions(installed, QFile::permissions(installed) | QFileDevice::ExeOwner);
    writeFreshDatabase(folder.file(QStringLiteral("data.mdb")));
    for (const char *module : {"PtQREncode.dll", "PtImageRW.dll"})
        folder.write(QString::fromLatin1(module), "module");
}

std::unique_ptr<QProcess> startProgram(const QString &executable, const QString &runtimeFolder,
                                       const QString &updateBase) {
    auto process = std::make_unique<QProcess>();
    // Each insert below overrides the test process's own value, so the child's runtime folder,
    // platform, message target and update server come only from these lines.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KODRIX_MESSAGES"), QStringLiteral("stderr"));
    // This is set even when empty, replacing the address the test environment carries.
    environment.insert(QStringLiteral("KODRIX_UPDATE_BASE_URL"), updateBase);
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
        // Wait with the event loop running: the test's own server may have to answer meanwhile.
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return false;
}

bool waitForEnd(QProcess &process, int ms) {
    // waitForFinished reports false for a process that has already finished, hence the state check
    // first.
    return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
}

} // namespace kodrix::test
