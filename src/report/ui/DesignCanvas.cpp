/*
 * Links the designer's page view to its DesignModel. The scene holds one PageItem, which paints
 * `placement_` after each model change has rebuilt it, and reads `selection_`, a list of object
 * names matched case-insensitively. A left press picks a drag kind (resize by handle, move, or
 * rubber band) and records each selected object's starting rectangle relative to its parent. Later
 * moves turn the offset from the press into model geometry commands tagged with that press's drag
 * id. Keys move, resize or delete the selection through the model, and release finishes a
 * rubber-band selection.
 */
#include "report/ui/DesignCanvas.h"

#include "report/ObjectStyle.h"
#include "report/ui/DesignPageItem.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace kodrix::report {

namespace {
// Ids run 1, 2, 3 and so on, one per press. Geometry changes inside one press share an id, while
// those of different presses never do. Zero, the member's starting value, is never handed out.
int nextDragId() {
    static int id = 0;
    return ++id;
}
} // namespace

// The scene is a child of the view, so it is deleted with the canvas. The PageItem added to it is
// owned by the scene.
DesignCanvas::DesignCanvas(DesignModel &model, QWidget *parent) : QGraphicsView(parent), model_(model) {
    setScene(new QGraphicsScene(this));
    scene()->setBackgroundBrush(QColor(128, 128, 128));
    item_ = new PageItem;
    scene()->addItem(item_);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers move events with no button held, which the hover cursor in
    // `mouseMoveEvent` needs.
    setMouseTracking(true);
    connect(&model_, &DesignModel::changed, this, &DesignCanvas::refresh);
    // This first refresh builds the placement before anything is painted, since no `changed`
    // signal has arrived yet.
    refresh();
}

void DesignCanvas::refresh() {
    // The placement is rebuilt from the whole document on every change, which invalidates any
    // `PlacedObject` pointer obtained earlier.
    placement_ = placePage(model_.document());
    // Objects that went away (undo of an insert, delete) leave the selection.
    const qsizetype before = selection_.size();
    // `placed` returns null for a name that is no longer on the page, so that name is dropped.
    selection_.removeIf([this](const QString &name) { return placed(name) == nullptr; });
    item_->show(&placement_, &selection_);
    // The scene margin of 30 units on the left and top leaves room for the 18-unit rulers. For
    // example, paper of 794 by 1123 gives a rect at (-30, -30) sized 844 by 1173.
    scene()->setSceneRect(QRectF(QPointF(), placement_.paperPixels).adjusted(-30, -30, 20, 20));
    // The signal is only sent when pruning changed the selection. A plain model change stays
    // silent.
    if (selection_.size() != before)
        emit selectionChanged();
}

// Names are taken as given and are not checked against the page. The next refresh drops any name
// that is not placed.
void DesignCanvas::select(const QStringList &names) {
    selection_ = names;
    item_->update();
    emit selectionChanged();
}

// A linear, case-insensitive search. The pointer points into `placement_.objects` and is valid
// only until the next refresh.
const PlacedObject *DesignCanvas::placed(const QString &name) const {
    for (const PlacedObject &o : placement_.objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

const PlacedObject *DesignCanvas::objectAt(QPointF point) const {
    // The search runs from the end of the list, so later objects win where objects overlap. The
    // 3-unit margin lets zero-width or zero-height lines be hit, and `normalized` handles
    // rectangles with negative sizes.
    for (auto it = placement_.objects.rbegin(); it != placement_.objects.rend(); ++it)
        if (it->rect.normalized().adjusted(-3, -3, 3, 3).contains(point))
            return &*it;
    return nullptr;
}

int DesignCanvas::handleAt(QPointF point) const {
    if (selection_.size() != 1)
        return -1;
    const PlacedObject *o = placed(selection_.front());
    if (!o)
        return -1;
    // Five screen pixels converted to scene units. At zoom 2 the reach is 2.5 units, and handles
    // are tried in index order.
    const double reach = 5 / transform().m11();
    for (int h = 0; h < kHandleCount; ++h)
        if (QLineF(handlePoint(o->rect, h), point).length() <= reach)
            return h;
    return -1;
}

void DesignCanvas::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QGraphicsView::mousePressEvent(event);
    setFocus();
    const QPointF point = mapToScene(event->position().toPoint());
    dragStart_ = point;
    dragId_ = nextDragId();
    // Handles are tried before objects, so a resize handle wins over an object lying under it.
    handle_ = handleAt(point);
    if (handle_ >= 0) {
        drag_ = Drag::Resize;
    } else if (const PlacedObject *hit = objectAt(point)) {
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        const bool selected = selection_.contains(hit->name, Qt::CaseInsensitive);
        // Shift toggles the clicked object. A plain click on an object that is already selected
        // keeps the whole selection, so several objects can be dragged together.
        if (shift && selected)
            selection_.removeAll(hit->name);
        else if (shift)
            selection_.append(hit->name);
        else if (!selected)
            selection_ = {hit->name};
        // When a shift-click has just removed the object from the selection, the press starts no
        // drag.
        drag_ = selection_.contains(hit->name, Qt::CaseInsensitive) ? Drag::Move : Drag::None;
        emit selectionChanged();
    } else {
        // Without Shift the selection is cleared, so the band replaces the selection. With Shift
        // the band adds to it.
        if (!(event->modifiers() & Qt::ShiftModifier))
            selection_.clear();
        drag_ = Drag::Rubber;
        emit selectionChanged();
    }
    startRects_.clear();
    for (const QString &name : selection_)
        if (const PlacedObject *o = placed(name))
            startRects_.insert(name, o->rect.translated(-o->parentOrigin));
    item_->update();
}

void DesignCanvas::dragTo(QPointF point, bool snap) {
    // The offset is measured from the press point and applied to the start rectangles, so each
    // move event replaces the earlier result instead of adding to it.
    const QPointF delta = point - dragStart_;
    if (drag_ == Drag::Resize && selection_.size() == 1) {
        const QString &name = selection_.front();
        model_.setGeometry(name, resizedByHandle(startRects_.value(name), handle_, delta), snap, dragId_);
        return;
    }
    QList<std::pair<QString, QRectF>> moves;
    for (auto it = startRects_.cbegin(); it != startRects_.cend(); ++it) {
        QRectF moved = it.value().translated(delta);
        if (snap) // move by whole grid steps, keeping the size as it is
            moved.moveTopLeft(model_.snapped(QRectF(moved.topLeft(), QSizeF(0, 0))).topLeft());
        moves.append({it.key(), moved});
    }
    // Snapping is passed as false here because it has already been done above.
    model_.setGeometries(moves, false, dragId_); // the whole drag, all objects: one undo step
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event) {
    const QPointF point = mapToScene(event->position().toPoint());
    if (drag_ == Drag::None) {
        setCursor(handleAt(point) >= 0 ? Qt::SizeAllCursor
                  : objectAt(point)    ? Qt::OpenHandCursor
                                       : Qt::ArrowCursor);
        return;
    }
    if (drag_ == Drag::Rubber) {
        item_->setRubberBand(QRectF(dragStart_, point).normalized());
        return;
    }
    // Holding Alt turns snapping off for both moving and resizing.
    dragTo(point, !(event->modifiers() & Qt::AltModifier));
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event) {
    if (drag_ == Drag::Rubber) {
        const QRectF band = QRectF(dragStart_, mapToScene(event->position().toPoint())).normalized();
        // A band no more than 2 units wide and high counts as a click on empty paper and selects
        // nothing.
        if (band.width() > 2 || band.height() > 2) {
            for (const PlacedObject &o : placement_.objects)
                if (band.intersects(o.rect.normalized()) && !selection_.contains(o.name, Qt::CaseInsensitive))
                    selection_.append(o.name);
            emit selectionChanged();
        }
        // An empty rectangle is null, which tells `paintMarks` to draw no band.
        item_->setRubberBand({});
    }
    // The drag is reset for every button, so the next move event is treated as hovering.
    drag_ = Drag::None;
    QGraphicsView::mouseReleaseEvent(event);
}

void DesignCanvas::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        model_.remove(selection_);
        return;
    }
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    default:
        return QGraphicsView::keyPressEvent(event);
    }
    // One grid step, or one pixel with Ctrl for fine work.
    const double distance = event->modifiers() & Qt::ControlModifier ? 1 : model_.gridMm() * kPixelsPerMm;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    QList<std::pair<QString, QRectF>> moves;
    for (const QString &name : selection_) {
        QRectF rect = model_.geometry(name);
        // Shift changes only the size and keeps the top-left corner fixed. Left or Up shrinks, and
        // no minimum is enforced here.
        if (resize)
            rect.setSize(rect.size() + QSizeF(step.x() * distance, step.y() * distance));
        else
            rect.translate(step * distance);
        moves.append({name, rect});
    }
    // No drag id is passed and no snapping is asked for.
    model_.setGeometries(moves, false); // one undo step per key, however many are selected
}

void DesignCanvas::wheelEvent(QWheelEvent *event) {
    if (event->modifiers() & Qt::ControlModifier)
        zoomBy(event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15);
    else
        QGraphicsView::wheelEvent(event);
}

void DesignCanvas::zoomBy(double factor) {
    const double zoom = transform().m11() * factor;
    // A step that would leave the range 0.1 to 8 is refused rather than clamped. At 7.5, zooming
    // in would give 8.625, so the zoom stays at 7.5.
    if (zoom < 0.1 || zoom > 8)
        return;
    scale(factor, factor);
}

void DesignCanvas::fitWidth() {
    const double available = viewport()->width() - 30;
    // Dividing by at least 1 keeps a zero-width paper from dividing by zero. The 30 pixels leave
    // room for the rulers and shadow.
    const double zoom = available / std::max(1.0, placement_.paperPixels.width());
    setTransform(QTransform::fromScale(zoom, zoom));
    // Centring on y 0 brings the paper's top edge to the middle of the view.
    centerOn(placement_.paperPixels.width() / 2, 0);
}

void DesignCanvas::fitPage() {
    fitInView(QRectF(QPointF(), placement_.paperPixels).adjusted(-10, -10, 10, 10), Qt::KeepAspectRatio);
}

} // namespace kodrix::report
