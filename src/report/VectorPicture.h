#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace kodrix::report {

// Draws an SVG drawing (a code written as vectors) with the painter as vectors, so that a
// PDF keeps its modules as paths, sharp at any zoom. `place` gives the rectangle a picture
// of the drawing's own size takes in its frame; the drawing is cut to `clip`. False, and
// nothing drawn, when the drawing cannot be read or has no size.
bool paintVectorPicture(QPainter &p, const QByteArray &svg, const QRectF &clip,
                        const std::function<QRectF(QSizeF)> &place);

} // namespace kodrix::report
