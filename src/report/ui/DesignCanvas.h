#pragma once

#include "report/DesignModel.h"
#include "report/DesignPlacement.h"

#include <QGraphicsView>
#include <QHash>

namespace kodrix::report {

class PageItem;

// The page being designed. Shows the model's document and turns pointer and key events into
// model commands: click, shift-click and rubber band select; dragging moves (or resizes by a
// handle) on the grid, Alt moves freely; arrows move, shift+arrows resize, Delete deletes.
class DesignCanvas final : public QGraphicsView {
    Q_OBJECT
  public:
    explicit DesignCanvas(DesignModel &model, QWidget *parent = nullptr);

    const QStringList &selection() const { return selection_; }
    void select(const QStringList &names);
    const PagePlacement &placement() const { return placement_; }
    // The placed object of that name, or null.
    const PlacedObject *placed(const QString &name) const;

    // The point of the paper at the middle of what the view shows.
    QPointF visibleCentre() const { return mapToScene(viewport()->rect().center()); }

    void fitWidth();
    void fitPage();
    void zoomBy(double factor);

  signals:
    void selectionChanged();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    enum class Drag { None, Move, Resize, Rubber };
    void refresh();
    const PlacedObject *objectAt(QPointF point) const;
    int handleAt(QPointF point) const; // index into the handles of the one selected object, or -1
    void dragTo(QPointF point, bool snap);

    DesignModel &model_;
    PageItem *item_ = nullptr;
    PagePlacement placement_;
    QStringList selection_;
    Drag drag_ = Drag::None;
    int handle_ = -1;
    int dragId_ = 0;
    QPointF dragStart_;
    QHash<QString, QRectF> startRects_;
};

} // namespace kodrix::report
