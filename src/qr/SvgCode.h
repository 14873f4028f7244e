#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace kodrix {

// What an SVG code looks like: uniform colours only, and the logo as composed on pictures.
struct SvgLook {
    QColor code = Qt::black;
    QColor background = Qt::white;
    QImage logo;                  // already of logoSize(); null for none
    bool logoTransparent = false; // its white pixels let the code show
};

// The code of `symbol` (the encoder's picture at one pixel a module, quiet zone included) as
// an SVG drawing of width × height: the background colour as a rectangle, the dark modules
// as one path of rectangles (runs of a row, and equal runs of following rows, merged), and
// the logo embedded as a PNG at logoPosition(). It looks as the composed picture does: a
// white code colour takes the background colour, and so do the logo's white pixels unless
// the logo is transparent, where they are left out.
QByteArray svgCode(const QImage &symbol, int width, int height, const SvgLook &look);

} // namespace kodrix
