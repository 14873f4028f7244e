// Shows each top-level window of the program in turn on the current display, set up as the
// program sets it up, and prints where its frame lies and the screen's available area:
//   <window> <x> <y> <width> <height> <area x> <area y> <area width> <area height> [<detail>]
// The screen test runs it under Xvfb screens of several sizes and scale factors.
#include "DesktopFixture.h"

#include "app/ui/AboutBox.h"
#include "app/ui/MainWindow.h"
#include "common/ui/Messages.h"
#include "common/ui/ScreenFit.h"
#include "qr/ui/PlacementWindow.h"
#include "qr/ui/RunReportDialog.h"
#include "report/ui/DesignerWindow.h"
#include "report/ui/PreviewWindow.h"
#include "settings/ui/SettingsDialog.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace kodrix;

namespace {

void tell(const char *name, QWidget &window, const QString &detail = {}) {
    const QRect frame = window.frameGeometry();
    const QRect area = window.screen()->availableGeometry();
    std::printf("%s %d %d %d %d %d %d %d %d %s\n", name, frame.x(), frame.y(), frame.width(), frame.height(),
                area.x(), area.y(), area.width(), area.height(), qPrintable(detail));
    std::fflush(stdout);
}

// Shows `window` as the program would, lets the window system place it and reports it.
void showAndReport(const char *name, QWidget &window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("%s unexposed\n", name);
    QTest::qWait(50);
    tell(name, window);
    window.hide();
}

QImage filled(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(220, 230, 250));
    return image;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    keepWindowsOnScreen(app);
    MessageCapture quiet{[](const QString &) {}};
    test::DesktopFixture fixture;

    MainWindow main(fixture.workspace, fixture.settings);
    showAndReport("main", main);
    main.show();

    AboutBox about(&main);
    showAndReport("about", about);
    SettingsDialog settings(fixture.settings, fixture.workspace.folder(), &main);
    showAndReport("settings", settings);
    RunReportDialog runReport(QStringLiteral("完成"), &main);
    showAndReport("run-report", runReport);

    const QString style = fixture.folder.file(QStringLiteral("label.fr3"));
    QFile::copy(QStringLiteral(KODRIX_SOURCE_DIR "/data/styles/MECARD格式名片样式.fr3"), style);
    report::DesignerWindow designer(style, {QStringLiteral("名称")}, {}, &main);
    showAndReport("designer", designer);

    report::PreviewWindow preview(
        {}, [] { return report::PreparedReport{}; }, &main);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    showAndReport("preview", preview);

    // A background picture far larger than any screen.
    PlacementWindow placement(&main);
    QObject::connect(&placement, &PlacementWindow::waiting, &placement, [&placement] {
        (void)QTest::qWaitForWindowExposed(&placement);
        QTest::qWait(50);
        const QRect code(placement.codeLabel()->mapTo(&placement, QPoint()), placement.codeLabel()->size());
        tell("placement", placement,
             QStringLiteral("picture=%1x%2 code-inside=%3 at=%4,%5")
                 .arg(placement.pictureLabel()->width())
                 .arg(placement.pictureLabel()->height())
                 .arg(placement.rect().contains(code) ? 1 : 0)
                 .arg(placement.codePosition().x())
                 .arg(placement.codePosition().y()));
        placement.close();
    });
    placement.place({PlacementKind::Background, filled({2400, 1600}), filled({200, 200})});
    return 0;
}
