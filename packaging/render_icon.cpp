// Renders the application icon's SVG as square PNGs: render_icon ICON.svg OUT_DIR SIZE...
// writes OUT_DIR/SIZExSIZE/kodrix.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Setting the offscreen platform lets the tool run without a display; it has to be set before the
// application object is built, because that object reads it.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Dropping the program's own name puts the SVG path at 0, the output folder at 1 and each size
    // from 2 on, so fewer than three entries means no size was given.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() < 3) {
        std::fputs("usage: render_icon ICON.svg OUT_DIR SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments[0]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[0]));
        return 1;
    }
    for (const QString &sizeText : arguments.mid(2)) {
        const int size = sizeText.toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // With no target rectangle the renderer scales the drawing to fill the whole square image,
        // so every size gets the complete icon.
        renderer.render(&painter);
        painter.end();
        // For OUT_DIR "out" and size 48 this is out/48x48; mkpath creates any missing parents, and
        // the first size that cannot be written ends the run with 1.
        const QString folder = QStringLiteral("%1/%2x%2").arg(arguments[1]).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/kodrix.png"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
