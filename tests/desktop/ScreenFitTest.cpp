// Every top-level window on screens from a small laptop's to a scaled 4K one: its frame lies
// inside the screen's available area, and a background picture larger than the screen is
// shown scaled down with the code on it and its place still in picture pixels.
#include "support/XDisplay.h"

#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kodrix::test;

namespace {

// frame and area are the window's frame and the screen's available area; detail is whatever
// follows them on the probe's line.
struct Shown {
    QRect frame;
    QRect area;
    QString detail;
};

// Runs the window probe on `env` and gives what it printed, by window.
QMap<QString, Shown> probeWindows(const QProcessEnvironment &env, QString &errors) {
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(KODRIX_FIT_PROBE), {});
    // Waits at most 120 seconds. The error output is kept so that a missing window can be
    // explained.
    probe.waitForFinished(120000);
    errors = QString::fromUtf8(probe.readAllStandardError());
    QMap<QString, Shown> shown;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        // Lines with fewer than nine fields are skipped, such as a window's "unexposed" line or
        // the empty text after the last newline.
        if (f.size() < 9)
            continue;
        shown.insert(f[0], {QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()),
                            QRect(f[5].toInt(), f[6].toInt(), f[7].toInt(), f[8].toInt()),
                            f.mid(9).join(QLatin1Char(' '))});
    }
    return shown;
}

} // namespace

TEST(ScreenFit, EveryWindowLiesInsideTheAvailableAreaOfEveryScreen) {
    // Without Xvfb there is no screen to run on, so the test is skipped rather than failed.
    if (const QString tool = missingTool({QStringLiteral("Xvfb")}); !tool.isEmpty())
        GTEST_SKIP() << tool.toStdString() << " is not installed";
    struct Screen {
        QSize size;
        const char *scale;
    };
    const Screen screens[] = {
        {{1366, 768}, "1"},  {{1920, 1080}, "1"},   {{1920, 1080}, "1.5"}, {{2560, 1440}, "1.5"},
        {{2560, 1440}, "2"}, {{3840, 2160}, "1.5"}, {{3840, 2160}, "2"},
    };
    const char *windows[] = {"main", "about", "settings", "run-report", "designer", "preview", "placement"};
    for (const Screen &screen : screens) {
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3")
                         .arg(screen.size.width())
                         .arg(screen.size.height())
                         .arg(QString::fromLatin1(screen.scale))
                         .toStdString());
        XServer x(screen.size);
        ASSERT_FALSE(x.name.isEmpty());
        QProcessEnvironment env = displayEnvironment(x.name);
        // The scale factor reaches the probe only through its environment.
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(screen.scale));
        QString errors;
        const QMap<QString, Shown> shown = probeWindows(env, errors);
        const double scale = QString::fromLatin1(screen.scale).toDouble();
        for (const char *window : windows) {
            SCOPED_TRACE(window);
            ASSERT_TRUE(shown.contains(QLatin1String(window))) << errors.toStdString();
            const Shown &w = shown[QLatin1String(window)];
            // The available area is in scaled pixels. For example, 3840x2160 at 1.5 gives
            // 2560x1440.
            EXPECT_EQ(w.area.size(), (QSizeF(screen.size) / scale).toSize()) << "the whole screen, scaled";
            EXPECT_TRUE(w.area.contains(w.frame))
                << w.frame.x() << "," << w.frame.y() << " " << w.frame.width() << "x" << w.frame.height();
        }
        const QString placement = shown.value(QStringLiteral("placement")).detail;
        EXPECT_TRUE(placement.contains(QStringLiteral("code-inside=1"))) << placement.toStdString();
        // The code's place is reported in the picture's own pixels, so it is the same at every
        // scale.
        EXPECT_TRUE(placement.contains(QStringLiteral("at=184,144"))) << "in picture pixels";
        // A picture label still at 2400x1600 would mean the picture was shown unscaled.
        EXPECT_FALSE(placement.contains(QStringLiteral("picture=2400x1600"))) << "scaled down";
    }
}
