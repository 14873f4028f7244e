/*
 * Starts a private Xvfb server and runs X tools against it. XServer picks a free display number
 * and keeps the server for its own lifetime. displayEnvironment builds an environment that points
 * a child at that display, and runTool and windowGeometry run their tools with it.
 */
#include "support/XDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace kodrix::test {

namespace {
constexpr int kWaitMs = 20000;
}

XServer::XServer(QSize size) {
    // The start depends on the process id, so parallel test processes tend to try different
    // displays. For example, pid 12345 tries :135, then :142, :149 and so on, while the number
    // stays below 400.
    for (int display = 90 + static_cast<int>(QCoreApplication::applicationPid() % 100); display < 400;
         display += 7) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        if (QFile::exists(socket))
            continue;
        name = QStringLiteral(":%1").arg(display);
        server_.start(QStringLiteral("Xvfb"),
                      {name, QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server_.waitForStarted(kWaitMs);
        QDeadlineTimer deadline(kWaitMs);
        // The server counts as ready once its socket appears. The wait also ends when the server
        // exits or 20 seconds pass.
        while (!deadline.hasExpired() && server_.state() == QProcess::Running && !QFile::exists(socket))
            QThread::msleep(50);
        if (server_.state() == QProcess::Running)
            return;
        // The server has ended. It is reaped before the next display number is tried.
        server_.waitForFinished(kWaitMs);
    }
    // An empty name tells the caller that no display number gave a running server.
    name.clear();
}

XServer::~XServer() {
    server_.terminate();
    server_.waitForFinished(5000);
}

QString missingTool(const QStringList &tools) {
    for (const QString &tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    return {};
}

QProcessEnvironment displayEnvironment(const QString &display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // These are dropped so that neither the offscreen platform from the test environment nor a
    // Wayland session decides the child's platform.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // After a time-out, this returns whatever the tool had written so far.
    process.waitForFinished(kWaitMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QRect windowGeometry(const QString &window, const QProcessEnvironment &env) {
    const QString shell =
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, env);
    QRect geometry;
    // The --shell output consists of KEY=value lines. moveLeft and moveTop keep the size, and
    // setWidth and setHeight keep the corner, so line order does not matter. Without output, the
    // default empty rectangle is returned.
    for (const QString &line : shell.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (key == QLatin1String("X"))
            geometry.moveLeft(value);
        else if (key == QLatin1String("Y"))
            geometry.moveTop(value);
        else if (key == QLatin1String("WIDTH"))
            geometry.setWidth(value);
        else if (key == QLatin1String("HEIGHT"))
            geometry.setHeight(value);
    }
    return geometry;
}

} // namespace kodrix::test
