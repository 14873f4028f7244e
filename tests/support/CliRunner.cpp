/*
 * Runs the built kodrix-cli in a child process, with `--program-folder` followed by the caller's
 * arguments. The child's runtime and data folders are pointed into the test's runtime folder. A
 * local event loop waits until the child finishes, fails or two minutes pass. The result holds the
 * exit code, which is -1 unless the child ended normally, and the UTF-8 decoded standard output
 * and standard error.
 */
#include "support/CliRunner.h"

#include "support/TempFolder.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace kodrix::test {

CliRun runCli(const QString &programFolder, const QString &runtimeFolder, const QStringList &arguments,
              const EnvironmentTweak &tweak) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    // A run moves the last run's pictures to the trash: the test's own, not the user's.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), runtimeFolder + QStringLiteral("/data"));
    // The tweak runs after the defaults are set, so it can replace them.
    if (tweak)
        tweak(environment);
    process.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    process.start(builtProgramFolder() + QStringLiteral("kodrix-cli"),
                  QStringList{QStringLiteral("--program-folder"), programFolder} + arguments);
    // Enters the loop only if the start did not already fail, since a failed start leaves the
    // process NotRunning.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Counts as ended only when the process stopped and exited normally. A crash or the two-minute
    // timeout gives an exit code of -1.
    const bool ended =
        process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    if (process.state() != QProcess::NotRunning) {
        // On timeout the child is killed and waited for, so the QProcess is not destroyed while
        // its process still runs.
        process.kill();
        process.waitForFinished();
    }
    return {ended ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace kodrix::test
