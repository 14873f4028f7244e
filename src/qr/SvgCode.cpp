/*
 * Turns the encoder's one-pixel-a-module picture into SVG text. darkRuns splits each row into runs
 * of dark pixels. modulePath merges each run with identical unused runs directly below it into one
 * rectangle of a single path, in module units. svgCode scales that path to the requested size with
 * a transform, draws it over a background rectangle, and adds the logo as a PNG made by logoPng.
 */
#include "qr/SvgCode.h"

#include "picture/PictureFiles.h"
#include "picture/PixelOps.h"
#include "qr/RunState.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <vector>

namespace kodrix {

namespace {

// A half-open span [start, end) of dark modules in one row. used marks a run already drawn as part
// of a taller rectangle begun in a row above.
struct Run {
    int start;
    int end; // one past the last dark module
    bool used = false;
};

// The runs of dark modules of each row of the symbol.
std::vector<std::vector<Run>> darkRuns(const QImage &symbol) {
    std::vector<std::vector<Run>> rows(static_cast<size_t>(symbol.height()));
    for (int y = 0; y < symbol.height(); ++y) {
        // The cast reads each pixel as a QRgb, so the symbol must be in a 32-bit pixel format.
        const auto *line = reinterpret_cast<const QRgb *>(symbol.constScanLine(y));
        for (int x = 0; x < symbol.width();) {
            if (isWhite(line[x])) {
                ++x;
                continue;
            }
            const int start = x;
            // Any pixel that isWhite rejects counts as dark, so a run ends only at a white pixel
            // or at the row's end.
            while (x < symbol.width() && !isWhite(line[x]))
                ++x;
            rows[static_cast<size_t>(y)].push_back({start, x});
        }
    }
    return rows;
}

// The path of the dark modules: each run of a row, taken down over the rows below that
// hold exactly the same run, is one rectangle.
QByteArray modulePath(const QImage &symbol) {
    std::vector<std::vector<Run>> rows = darkRuns(symbol);
    QByteArray path;
    for (size_t y = 0; y < rows.size(); ++y) {
        for (Run &run : rows[y]) {
            if (run.used)
                continue;
            int height = 1;
            // height grows only after a matching run is found. If rows 0 and 1 both hold {2, 5}
            // and row 2 does not, height is 2 and the text is M2 0h3v2h-3z.
            for (size_t below = y + 1; below < rows.size(); ++below, ++height) {
                auto same = std::find_if(rows[below].begin(), rows[below].end(), [&](const Run &other) {
                    return other.start == run.start && other.end == run.end && !other.used;
                });
                if (same == rows[below].end())
                    break;
                // Marking the lower run as used keeps it from being drawn again when the outer
                // loop reaches its row.
                same->used = true;
            }
            path += 'M' + QByteArray::number(run.start) + ' ' + QByteArray::number(static_cast<int>(y)) +
                    'h' + QByteArray::number(run.end - run.start) + 'v' + QByteArray::number(height) + 'h' +
                    QByteArray::number(run.start - run.end) + 'z';
        }
    }
    return path;
}

// The logo as it shows over the code: white pixels take the background colour, or let the
// code show through when the logo is transparent.
QByteArray logoPng(const QImage &logo, QRgb background, bool transparent) {
    // The conversion to ARGB32 lets a pixel be given zero alpha.
    QImage shown = logo.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (isWhite(line[x]))
                line[x] = transparent ? qRgba(0, 0, 0, 0) : background;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(100); // Qt's scale: 100 is zlib's strongest level
    writer.write(shown);
    return bytes;
}

QByteArray colourText(const QColor &colour) {
    // Written as #rrggbb, so any alpha the colour has is dropped.
    return colour.name(QColor::HexRgb).toLatin1();
}

QByteArray number(double value) {
    // Up to ten significant digits in 'g' form, so a scale of 290 / 29 is written as 10.
    return QByteArray::number(value, 'g', 10);
}

} // namespace

QByteArray svgCode(const QImage &symbol, int width, int height, const SvgLook &look) {
    const QRgb background = look.background.rgb();
    const QColor code = isWhite(look.code.rgb()) ? look.background : look.code;
    const QByteArray w = QByteArray::number(width);
    const QByteArray h = QByteArray::number(height);

    QByteArray svg =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        "\n"
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" width=")" +
        w + R"(" height=")" + h + R"(" viewBox="0 0 )" + w + ' ' + h + R"(">)" + "\n";
    svg += R"(<rect width=")" + w + R"(" height=")" + h + R"(" fill=")" + colourText(look.background) +
           R"("/>)" + "\n";
    // An empty symbol draws no path, which also keeps the scale from dividing by zero. A 29-module
    // symbol drawn at 290 × 290 gets scale(10 10).
    if (symbol.width() > 0 && symbol.height() > 0)
        svg += R"(<path shape-rendering="crispEdges" fill=")" + colourText(code) + R"(" transform="scale()" +
               number(double(width) / symbol.width()) + ' ' + number(double(height) / symbol.height()) +
               ")\" d=\"" + modulePath(symbol) + R"("/>)" + "\n";
    if (!look.logo.isNull()) {
        const QPoint at = logoPosition(width, height);
        // preserveAspectRatio none stretches the PNG to exactly this box: the logo's own pixel
        // size, placed at logoPosition.
        svg +=
            R"(<image x=")" + QByteArray::number(at.x()) + R"(" y=")" + QByteArray::number(at.y()) +
            R"(" width=")" + QByteArray::number(look.logo.width()) + R"(" height=")" +
            QByteArray::number(look.logo.height()) +
            R"(" preserveAspectRatio="none" image-rendering="optimizeSpeed" xlink:href="data:image/png;base64,)" +
            logoPng(look.logo, background, look.logoTransparent).toBase64() + R"("/>)" + "\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace kodrix
