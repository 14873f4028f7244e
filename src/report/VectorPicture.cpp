/*
 * Draws SVG bytes through QSvgRenderer into the rectangle the caller's `place` returns for the
 * drawing's natural size. The drawing is clipped to `clip`, and the return value reports whether
 * anything was drawn.
 */
#include "report/VectorPicture.h"

#include <QSvgRenderer>

namespace kodrix::report {

bool paintVectorPicture(QPainter &p, const QByteArray &svg, const QRectF &clip,
                        const std::function<QRectF(QSizeF)> &place) {
    QSvgRenderer renderer(svg);
    const QSizeF natural = renderer.defaultSize();
    if (!renderer.isValid() || natural.isEmpty())
        return false;
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    renderer.render(&p, place(natural));
    p.restore();
    return true;
}

} // namespace kodrix::report
