/*
 * A clickable rectangle over a painted face; it may be filled with an outlined swatch, and a left
 * release inside it emits clicked().
 */
#include "common/ui/HotArea.h"

#include <QMouseEvent>
#include <QPainter>

namespace kodrix {

HotArea::HotArea(const QRect &geometry, const QString &hint, QWidget *parent) : QWidget(parent) {
    setGeometry(geometry);
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
}

void HotArea::setSwatch(const QColor &colour) {
    swatch_ = colour;
    update();
}

void HotArea::paintEvent(QPaintEvent *) {
    // With no valid swatch nothing is painted, and the widget stays see-through.
    if (!swatch_.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), swatch_);
    painter.setPen(QColor(90, 110, 90));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Taking the press here routes the matching release to this widget.
void HotArea::mousePressEvent(QMouseEvent *event) { event->accept(); }

void HotArea::mouseReleaseEvent(QMouseEvent *event) {
    // Letting go outside the area emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace kodrix
