/*
 * Draws a panel with a caption strip over its parent window and lets a movable one be dragged
 * there; CloseMark is the label that hides it. The caption strip is kCaptionHeight tall, and
 * contentRect is the area below it with an 8 px margin. A press on a movable panel records the
 * press point, each move event shifts the panel so that point stays under the pointer, and the
 * release ends the drag. Showing and hiding are logged under kodrix.ui.
 */
#include "common/ui/FloatingPanel.h"

#include "common/ui/HeitiFont.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

Q_LOGGING_CATEGORY(lcPanels, "kodrix.ui")

namespace kodrix {

namespace {
// Height of the caption strip; contentRect, the separator line and the caption text all derive
// from it.
constexpr int kCaptionHeight = 28;
}

FloatingPanel::FloatingPanel(const QString &objectName, const QString &caption, QSize size, Drag drag,
                             QWidget *parent)
    : QWidget(parent), caption_(caption), drag_(drag) {
    setObjectName(objectName);
    setFont(heitiFont(16));
    resize(size);
    hide();
}

QRect FloatingPanel::contentRect() const {
    // For a 300x200 panel this gives x 8 to 291 and y 28 to 191.
    return rect().adjusted(8, kCaptionHeight, -8, -8);
}

void FloatingPanel::setFaceColour(const QColor &colour) {
    face_ = colour;
    update();
}

void FloatingPanel::centreInParent() {
    if (parentWidget() == nullptr)
        return;
    const QSize outer = parentWidget()->size();
    // Example: a 200-wide panel in a 501-wide window goes to x 150.
    move((outer.width() - width()) / 2, (outer.height() - height()) / 2);
}

QLabel *FloatingPanel::addCloseMark(const QString &objectName) {
    auto *mark = new CloseMark(this);
    mark->setObjectName(objectName);
    mark->adjustSize();
    // adjustSize first gives the mark its text's width, so it sits 6 px from the right edge and 2
    // px from the top.
    mark->move(width() - mark->width() - 6, 2);
    connect(mark, &CloseMark::clicked, this, &QWidget::hide);
    return mark;
}

void FloatingPanel::setCaption(const QString &caption) {
    // No repaint when the caption is unchanged.
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void FloatingPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), face_);
    painter.setPen(QColor(20, 87, 199));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(255, 255, 255, 160));
    // A faint white separator, 3 px above the lower edge of the caption strip.
    painter.drawLine(6, kCaptionHeight - 3, width() - 7, kCaptionHeight - 3);
    painter.setPen(Qt::black);
    painter.setFont(font());
    // The caption box starts at x 8 and ends 32 px before the right edge.
    painter.drawText(QRect(8, 0, width() - 40, kCaptionHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
                     caption_);
}

void FloatingPanel::showEvent(QShowEvent *) {
    qCInfo(lcPanels, "panel %s shown", qPrintable(objectName()));
}

void FloatingPanel::hideEvent(QHideEvent *) {
    qCInfo(lcPanels, "panel %s hidden", qPrintable(objectName()));
}

void FloatingPanel::mousePressEvent(QMouseEvent *event) {
    // A press on a fixed panel moves nothing, neither the panel nor the window below it.
    event->accept();
    if (drag_ != Drag::Movable)
        return;
    dragging_ = true;
    // The press offset inside the panel; mouseMoveEvent subtracts it so the grabbed point stays
    // under the pointer.
    grabOffset_ = event->position().toPoint();
    // Raised so that it is drawn above sibling panels while it is dragged.
    raise();
}

void FloatingPanel::mouseMoveEvent(QMouseEvent *event) {
    if (!dragging_)
        return;
    // Example: a grab at (10,5) with the pointer at parent point (110,65) moves the panel to
    // (100,60).
    move(mapToParent(event->position().toPoint()) - grabOffset_);
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent *) {
    // A release of any button ends the drag.
    dragging_ = false;
}

CloseMark::CloseMark(QWidget *parent) : QLabel(QStringLiteral("×"), parent) {
    setFont(heitiFont(24, true));
    setCursor(Qt::PointingHandCursor);
    // Starts black; enter and leave events switch it between red and black.
    setMarkColour(Qt::black);
}

void CloseMark::setMarkColour(const QColor &colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void CloseMark::enterEvent(QEnterEvent *) {
    setMarkColour(Qt::red);
}

void CloseMark::leaveEvent(QEvent *) {
    setMarkColour(Qt::black);
}

void CloseMark::mousePressEvent(QMouseEvent *event) {
    // Accepted so that the press does not reach the panel and start a drag there.
    event->accept();
}

void CloseMark::mouseReleaseEvent(QMouseEvent *event) {
    // Any button released inside the mark counts, not only the left one.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace kodrix
