/*
 * A clickable rectangle laid over a painted face; it is clear or filled with an outlined swatch,
 * and it emits clicked() on a left release inside it.
 */
#include "common/ui/ClickArea.h"

#include <QMouseEvent>
#include <QPainter>

namespace kodrix {

ClickArea::ClickArea(const QRect &geometry, const QString &hint, QWidget *parent) : QWidget(parent) {
    setGeometry(geometry);
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
}

void ClickArea::setSwatch(const QColor &colour) {
    swatch_ = colour;
    update();
}

void ClickArea::paintEvent(QPaintEvent *) {
    // An invalid colour, the default, paints nothing, so the face below shows through.
    if (!swatch_.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), swatch_);
    painter.setPen(QColor(90, 110, 90));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ClickArea::mousePressEvent(QMouseEvent *event) {
    // Accepting the press keeps it from the parent, so this widget also gets the release.
    event->accept();
}

void ClickArea::mouseReleaseEvent(QMouseEvent *event) {
    // A release outside the area cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace kodrix
