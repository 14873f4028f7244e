/*
 * Carries out the hand-over to a newly downloaded release. It recognises that release by its file
 * name, asks the running instance to close over a local socket, and then puts the new executable
 * under the installed name. Both replacement steps go through retry, which repeats a check with a
 * fixed pause up to the policy's number of attempts.
 */
#include "app/SelfReplace.h"

#include "app/AppMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <functional>

namespace kodrix {

namespace {
// With the default policy this makes up to 100 tries, 100 ms apart, which is about ten seconds;
// zero attempts returns false without trying.
bool retry(const RetryPolicy &policy, const std::function<bool()> &attempt) {
    for (int i = 0; i < policy.attempts; ++i) {
        if (attempt())
            return true;
        QThread::msleep(static_cast<unsigned long>(policy.pause.count()));
    }
    return false;
}
} // namespace

bool isReplacementExecutable(const QString &executableFileName) {
    return executableFileName.contains(kDownloadedExecutableName + kExecutableSuffix, Qt::CaseSensitive);
}

bool requestRunningInstanceClose(const QString &serverName, std::chrono::milliseconds timeout) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(static_cast<int>(timeout.count())))
        return false;
    socket.write("close\n");
    socket.flush();
    // The answer comes once the running instance's main window has processed the request.
    while (socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine())
        if (!socket.waitForReadyRead(static_cast<int>(timeout.count())))
            break;
    return socket.canReadLine() && socket.readLine().trimmed() == "closed";
}

Status replaceInstalledExecutable(const QString &runningExecutable, const RetryPolicy &policy) {
    const QFileInfo running(runningExecutable);
    const QString installed =
        running.absolutePath() + QLatin1Char('/') + kInstalledExecutableName + kExecutableSuffix;
    // When the running file already has the installed name, there is nothing to replace.
    if (running.absoluteFilePath() == installed)
        return {};

    // Each step counts a state that is already reached as success: a missing installed file passes
    // the delete step, and an existing one passes the rename step.
    if (!retry(policy, [&] { return !QFile::exists(installed) || QFile::remove(installed); }))
        return Status::failure(oldExecutableNotRemovedMessage(installed));
    if (!retry(policy, [&] {
            return QFile::exists(installed) || QFile::rename(running.absoluteFilePath(), installed);
        }))
        return Status::failure(executableNotReplacedMessage(installed));
    return {};
}

} // namespace kodrix
