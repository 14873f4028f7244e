#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kodrix::test {

// An X server of its own (Xvfb, one screen of `size`) for the life of the object. `name` is
// its display (":93"), empty when no server could start.
class XServer {
  public:
    explicit XServer(QSize size = QSize(1280, 800));
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    QString name;

  private:
    QProcess server_;
};

// The first of `tools` that is not installed, or empty.
QString missingTool(const QStringList &tools);

// This process's environment with `display` as the X display, and no other platform chosen.
QProcessEnvironment displayEnvironment(const QString &display);

// Runs a tool (xdotool, pdftotext…) on `env` to its end and gives its standard output.
QString runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &env);

// The place and size of an X window on its screen, from xdotool; empty when it is unknown.
QRect windowGeometry(const QString &window, const QProcessEnvironment &env);

} // namespace kodrix::test
