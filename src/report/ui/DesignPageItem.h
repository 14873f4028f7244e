#pragma once

#include "report/DesignPlacement.h"

#include <QGraphicsItem>

namespace kodrix::report {

// The eight resize handles of a selected object, clockwise from the top-left corner.
inline constexpr int kHandleCount = 8;
QPointF handlePoint(const QRectF &rect, int handle);
// The rectangle after dragging `handle` by `delta`.
QRectF resizedByHandle(const QRectF &rect, int handle, QPointF delta);

// Paints the paper, margins, grid and bands, the objects through the report layer's renderer
// (so the page looks as it prints), and the selection on top. Reads only; no editing here.
class PageItem final : public QGraphicsItem {
  public:
    void show(const PagePlacement *placement, const QStringList *selection);
    void setRubberBand(const QRectF &rect);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

  private:
    void paintGrid(QPainter &p) const;
    void paintRulers(QPainter &p) const;
    void paintBands(QPainter &p) const;
    void paintMarks(QPainter &p) const;

    const PagePlacement *placement_ = nullptr;
    const QStringList *selection_ = nullptr;
    QRectF rubber_;
};

} // namespace kodrix::report
