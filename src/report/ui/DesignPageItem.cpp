/*
 * Provides the handle geometry shared with the canvas, and PageItem, which paints the designer
 * page in layers. The layers go in this order: shadow and paper, rulers, grid, bands, the page
 * objects through `paintPage`, and last the marks (code placeholders, outlines of frameless
 * objects, selection handles, the rubber band). PageItem only reads the placement and selection
 * through pointers set by `show`. Until `show` is called it paints nothing and has an empty
 * bounding rect.
 */
#include "report/ui/DesignPageItem.h"

#include "report/ObjectStyle.h"
#include "report/Renderer.h"
#include "report/ui/DesignerTexts.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace kodrix::report {

namespace {

// Which edges a handle moves: left, top, right, bottom.
struct HandleEdges {
    bool left, top, right, bottom;
};
// Indexed by handle number, clockwise: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5
// bottom, 6 bottom-left, 7 left. Callers must keep the handle in 0 to 7, since there is no range
// check.
constexpr HandleEdges kEdges[kHandleCount] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};

// The rulers lie this far left of and above the paper, and `boundingRect` grows by this amount to
// include them.
constexpr double kRulerWidth = 18;

} // namespace

QPointF handlePoint(const QRectF &rect, int handle) {
    const HandleEdges &e = kEdges[handle];
    // A handle that moves neither edge on an axis sits at the middle of that axis. For example,
    // handle 1 on a rect from x 10 to 110 and y 20 to 70 is at (60, 20).
    const double x = e.left ? rect.left() : e.right ? rect.right() : rect.center().x();
    const double y = e.top ? rect.top() : e.bottom ? rect.bottom() : rect.center().y();
    return {x, y};
}

QRectF resizedByHandle(const QRectF &rect, int handle, QPointF delta) {
    const HandleEdges &e = kEdges[handle];
    QRectF r = rect;
    // Each moved edge is clamped to stay at least one unit from the opposite edge, so the rect
    // never flips or vanishes. For example, with left 10, right 110 and handle 7 dragged by +150,
    // the left edge becomes min(160, 109) = 109.
    if (e.left)
        r.setLeft(std::min(r.left() + delta.x(), r.right() - 1));
    if (e.right)
        r.setRight(std::max(r.right() + delta.x(), r.left() + 1));
    if (e.top)
        r.setTop(std::min(r.top() + delta.y(), r.bottom() - 1));
    if (e.bottom)
        r.setBottom(std::max(r.bottom() + delta.y(), r.top() + 1));
    return r;
}

void PageItem::show(const PagePlacement *placement, const QStringList *selection) {
    // The bounding rect depends on the placement, so Qt must be told before the pointer changes.
    prepareGeometryChange();
    placement_ = placement;
    selection_ = selection;
    update();
}

void PageItem::setRubberBand(const QRectF &rect) {
    rubber_ = rect;
    update();
}

QRectF PageItem::boundingRect() const {
    // The extra 4 units on the right and bottom cover the 3-unit shadow.
    return placement_ ? QRectF(QPointF(), placement_->paperPixels).adjusted(-kRulerWidth, -kRulerWidth, 4, 4)
                      : QRectF();
}

void PageItem::paintGrid(QPainter &p) const {
    const QRectF area = placement_->printable;
    // Lines start at the printable area's edge, not the paper's edge. A line falling exactly on
    // the right or bottom edge is drawn too.
    const double step = 5 * kPixelsPerMm; // a line every 5 mm, darker every centimetre
    for (int i = 0; area.left() + i * step <= area.right(); ++i) {
        // Even-numbered lines (every 10 mm) take the darker 222 shade. A pen width of 0 is
        // cosmetic, one device pixel at any zoom.
        p.setPen(QPen(QColor(i % 2 ? 238 : 222, i % 2 ? 238 : 222, 245), 0));
        p.drawLine(QPointF(area.left() + i * step, area.top()),
                   QPointF(area.left() + i * step, area.bottom()));
    }
    for (int i = 0; area.top() + i * step <= area.bottom(); ++i) {
        p.setPen(QPen(QColor(i % 2 ? 238 : 222, i % 2 ? 238 : 222, 245), 0));
        p.drawLine(QPointF(area.left(), area.top() + i * step), QPointF(area.right(), area.top() + i * step));
    }
    p.setPen(QPen(QColor(150, 150, 200), 0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
}

void PageItem::paintRulers(QPainter &p) const {
    const QSizeF paper = placement_->paperPixels;
    // The strips stop 2 units short of the paper, leaving a gap before the ticks.
    p.fillRect(QRectF(-kRulerWidth, -kRulerWidth, paper.width() + kRulerWidth, kRulerWidth - 2),
               QColor(245, 245, 240));
    p.fillRect(QRectF(-kRulerWidth, 0, kRulerWidth - 2, paper.height()), QColor(245, 245, 240));
    QFont font = p.font();
    font.setPixelSize(8);
    p.setFont(font);
    p.setPen(QPen(QColor(90, 90, 90), 0));
    // Millimetre ticks, longer every 5 mm, numbered every centimetre.
    auto ticks = [&](double lengthPixels, bool across) {
        // Ticks are 8 units at each centimetre, 5 at each 5 mm, and 3 otherwise. Labels show whole
        // centimetres from 1 on, so mm 30 is labelled "3".
        for (int mm = 0; mm * kPixelsPerMm <= lengthPixels; ++mm) {
            const double at = mm * kPixelsPerMm;
            const double size = mm % 10 == 0 ? 8 : mm % 5 == 0 ? 5 : 3;
            if (across)
                p.drawLine(QPointF(at, -2), QPointF(at, -2 - size));
            else
                p.drawLine(QPointF(-2, at), QPointF(-2 - size, at));
            if (mm % 10 == 0 && mm > 0) {
                const QString label = QString::number(mm / 10);
                if (across)
                    p.drawText(QRectF(at + 1, -kRulerWidth, 20, 9), Qt::AlignLeft | Qt::AlignTop, label);
                else
                    p.drawText(QRectF(-kRulerWidth, at + 1, 9, 10), Qt::AlignLeft | Qt::AlignTop, label);
            }
        }
    };
    ticks(paper.width(), true);
    ticks(paper.height(), false);
}

void PageItem::paintBands(QPainter &p) const {
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (const PlacedBand &band : placement_->bands) {
        // The translucent fill is painted before the objects, so the objects stay visible on top
        // of it.
        p.fillRect(band.rect, QColor(255, 236, 190, 70));
        p.setPen(QPen(QColor(210, 160, 60), 0));
        p.drawLine(band.rect.bottomLeft(), band.rect.bottomRight());
        // `mid(4)` drops the first four characters of the class name, so "TfrxMasterData" would
        // show as "MasterData".
        const QString label = band.name + QStringLiteral(" (") + band.className.mid(4) + QLatin1Char(')');
        const QRectF tag(band.rect.right() - 150, band.rect.top(), 150, 13);
        p.fillRect(tag, QColor(255, 226, 160, 200));
        p.setPen(QColor(120, 80, 20));
        p.drawText(tag.adjusted(3, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, label);
    }
}

void PageItem::paintMarks(QPainter &p) const {
    // Index i pairs `placement_->objects` with `placement_->page.objects`, so the two lists must
    // match in order and length.
    for (std::size_t i = 0; i < placement_->objects.size(); ++i) {
        const PlacedObject &o = placement_->objects[i];
        const PreparedObject &prepared = placement_->page.objects[i];
        // A code picture is empty until the sheet fills it: show where the code goes.
        if (o.kind == NodeKind::Picture && prepared.picture.isNull()) {
            p.fillRect(o.rect, QBrush(QColor(200, 200, 200), Qt::Dense6Pattern));
            p.setPen(QColor(90, 90, 90));
            p.drawText(o.rect, Qt::AlignCenter,
                       o.description.isEmpty() ? QString() : designer_text::kCodePlaceholder);
        }
        // Objects without a frame get a faint outline so that they can be found.
        if (prepared.setup.frame.sides == 0 && o.kind != NodeKind::Line) {
            p.setPen(QPen(QColor(170, 170, 170), 0, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(o.rect);
        }
        // `selection_` is null until `show` has been called.
        if (selection_ && selection_->contains(o.name, Qt::CaseInsensitive)) {
            p.setPen(QPen(QColor(30, 100, 230), 0));
            p.setBrush(QColor(30, 100, 230));
            for (int h = 0; h < kHandleCount; ++h)
                p.drawRect(QRectF(handlePoint(o.rect, h) - QPointF(2.5, 2.5), QSizeF(5, 5)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(o.rect);
        }
    }
    if (!rubber_.isNull()) {
        p.setPen(QPen(QColor(30, 100, 230), 0, Qt::DashLine));
        p.setBrush(QColor(30, 100, 230, 30));
        p.drawRect(rubber_);
    }
}

void PageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    if (!placement_)
        return;
    QPainter &p = *painter;
    const QRectF paper(QPointF(), placement_->paperPixels);
    // The shadow is offset by 3, which is why the bounding rect reaches 4 beyond the paper.
    p.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    p.fillRect(paper, Qt::white);
    paintRulers(p);
    paintGrid(p);
    paintBands(p);
    // At 96 dots per inch one painter unit is one page pixel, and the origin is the paper's
    // corner. The paper is not painted again because it was already filled above.
    paintPage(p, placement_->page, nullptr, {96, QPointF(), false});
    // The marks are painted after the page, so selection and placeholders sit on top of the
    // rendered objects.
    paintMarks(p);
}

} // namespace kodrix::report
