// Drives the real program on a real X server as a user does: pointer clicks on the painted
// commands, found by their place in the window. Needs Xvfb and xdotool (./dev installs them).
// With KODRIX_SCREENSHOT_DIR set, it saves the screenshots shown in the README there.
#include "support/CliRunner.h"
#include "support/InstalledProgram.h"
#include "support/TempFolder.h"
#include "support/XDisplay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace kodrix::test;

namespace {

constexpr int kWaitMs = 20000;

// Whether a black line crosses column `x` of a window picture between two heights.
bool hasRowLine(const QImage &picture, int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        if (picture.pixelColor(x, y) == QColor(Qt::black))
            return true;
    }
    return false;
}

class DesktopSession : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const QString tool = missingTool({QStringLiteral("Xvfb"), QStringLiteral("xdotool")});
            !tool.isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed (./dev test installs it)";
        ASSERT_FALSE(x.name.isEmpty()) << "Xvfb did not start";
        env = displayEnvironment(x.name);

        installProgram(folder, builtProgramWith({}));
        const CliRun imported =
            runCli(folder.path(), runtime.path(),
                   {QStringLiteral("import"), QStringLiteral(KODRIX_SOURCE_DIR "/data/examples/vcard.xls")});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();

        program = startProgram(folder.file(QStringLiteral("Kodrix")), runtime.path(), env);
        ASSERT_TRUE(waitForLog(QStringLiteral("main window shown")));
        const QString found = runTool(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--sync"),
                                       QStringLiteral("--name"), QStringLiteral("Velquen二维码生成软件")},
                                      env);
        const QString window = found.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
        ASSERT_FALSE(window.isEmpty());
        origin = windowGeometry(window, env).topLeft();
        QThread::msleep(300); // let the first frame reach the server
    }
    void TearDown() override {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
    }

    // Clicks the window at a client position.
    void clickAt(int x, int y) {
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(origin.x() + x),
                 QString::number(origin.y() + y), QStringLiteral("click"), QStringLiteral("1")},
                env);
    }
    bool waitForLog(const QString &text) {
        if (waitForError(*program, text.toUtf8(), log, kWaitMs))
            return true;
        ADD_FAILURE() << "waited for \"" << text.toStdString() << "\"; stderr: " << log.toStdString();
        return false;
    }
    // What the window shows now.
    QImage grabWindow(const QString &file) {
        QThread::msleep(400);
        QProcess grab;
        grab.setProcessEnvironment(env);
        grab.start(QStringLiteral(KODRIX_SCREEN_GRAB),
                   {file, QString::number(origin.x()), QString::number(origin.y()), QStringLiteral("843"),
                    QStringLiteral("616")});
        grab.waitForFinished(kWaitMs);
        return QImage(file);
    }
    // Grabs the window until `pixel` shows `colour` (a loaded machine may paint late).
    QColor waitForColour(const char *name, QPoint pixel, const QColor &colour) {
        QDeadlineTimer deadline(kWaitMs);
        QColor seen;
        do {
            seen = screenshot(name).pixelColor(pixel);
        } while (seen != colour && !deadline.hasExpired());
        return seen;
    }
    // Waits until the program shows a second top-level window (a dialog).
    void waitForDialog() {
        QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            const QString windows = runTool(QStringLiteral("xdotool"),
                                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--pid"), QString::number(program->processId())},
                                            env);
            if (windows.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() >= 2)
                break;
            QThread::msleep(100);
        }
        QThread::msleep(500); // the dialog takes its keyboard focus
    }
    QImage screenshot(const char *name) {
        const QString folderName = qEnvironmentVariable("KODRIX_SCREENSHOT_DIR");
        return grabWindow(folderName.isEmpty() ? folder.file(QString::fromLatin1(name))
                                               : QDir(folderName).filePath(QString::fromLatin1(name)));
    }

    XServer x;
    TempFolder folder;
    TempFolder runtime;
    QProcessEnvironment env;
    std::unique_ptr<QProcess> program;
    QByteArray log;
    QPoint origin;
};

} // namespace

TEST_F(DesktopSession, PaintedCommandsOpenThePanelsAndCloseEndsTheProgram) {
    // The second row of the example list, right of its name: blue until it is highlighted.
    const QPoint secondRow(100, 178);
    const QColor highlighted(255, 255, 102);
    const QImage start = screenshot("main-window.png");
    ASSERT_FALSE(start.isNull());
    EXPECT_NE(start.pixelColor(secondRow), highlighted);

    clickAt(483 + 50, 76 + 16); // 查询记录
    ASSERT_TRUE(waitForLog(QStringLiteral("panel ewmshujuGroupBox shown")));
    clickAt(245 + 305, 179 + 40); // into the 姓名 input of the panel
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("赵")},
            env);
    EXPECT_EQ(waitForColour("query-panel.png", secondRow, highlighted), highlighted)
        << "typing 赵 highlights 赵六";

    clickAt(595 + 55, 76 + 16); // 查看模板
    ASSERT_TRUE(waitForLog(QStringLiteral("panel ckmblxGroupBox shown")));
    screenshot("template-panel.png");

    clickAt(11 + 55, 76 + 16); // 导入数据: the file chooser takes a typed name
    waitForDialog();
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
             QStringLiteral(KODRIX_SOURCE_DIR "/data/examples/wifi.xls")},
            env);
    QThread::msleep(500); // the name completer settles before Return opens the file
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}, env);
    ASSERT_TRUE(waitForLog(QStringLiteral("message: 导入完毕！")));
    const QImage imported = screenshot("imported-list.png");
    // The example Wi-Fi list has a third row, whose bottom line the two-row list lacks.
    EXPECT_FALSE(hasRowLine(start, 100, 195, 215));
    EXPECT_TRUE(hasRowLine(imported, 100, 195, 215)) << "the grid shows the imported list";

    clickAt(795 + 16, 20 + 16); // 关闭
    ASSERT_TRUE(waitForEnd(*program, kWaitMs)) << "the close command did not end the program";
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
}
