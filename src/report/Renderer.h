#pragma once

#include "report/FontMapping.h"
#include "report/Layout.h"

#include <QFont>
#include <QPainter>

namespace kodrix::report {

struct RenderOptions {
    // Device dots per inch the painter's coordinates stand for (96: one unit per file pixel).
    double dotsPerInch = 96;
    // Where the paper's top-left corner lies, in painter coordinates.
    QPointF origin;
    // Paint the paper white first (a preview); printers and PDF leave it out.
    bool paintPaper = false;
};

// Paints one prepared page. The painter's state is saved and restored. Pictures supplied by the
// report's data source are asked for while painting.
void paintPage(QPainter &painter, const PreparedReport &report, int pageIndex,
               const RenderOptions &options = {});
void paintPage(QPainter &painter, const PreparedPage &page, const DataSource *data,
               const RenderOptions &options = {});

// Renders a page to a picture at `dotsPerInch` (white paper), e.g. for tests and thumbnails.
QImage renderPageImage(const PreparedReport &report, int pageIndex, double dotsPerInch);

// A picture that is certainly of two colours (a plain QR code) as a 1-bit indexed picture of
// those two colours; nothing for any other picture, which is then drawn as it is. A lossless
// picture must hold exactly two colours; a JPEG must be given back, every pixel within JPEG
// noise, by its two-colour form written again as the run writes its pictures. Kept exact and
// small in PDF output and drawn without smoothing.
std::optional<QImage> twoColourPicture(const QImage &picture, PictureFormat format);

} // namespace kodrix::report
