#pragma once

#include "qr/Placement.h"

#include <QDialog>
#include <QLabel>

namespace kodrix {

// The code as the user drags it: a hand cursor; presses, moves and releases go to the window.
class DraggedCode final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  signals:
    void pressed(QPoint globalPosition);
    void moved(QPoint globalPosition);
    void released();

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The composition window: shows the colour or background picture at its natural size with
// the code on top, where it was left last time (184, 144 at first). The user drags the code,
// which stays inside the picture, and confirms with Enter; closing the window cancels.
// Asked on the window's thread, it waits in its own event loop so the program keeps painting.
class PlacementWindow final : public QDialog, public PlacementProvider {
    Q_OBJECT
  public:
    explicit PlacementWindow(QWidget *parent = nullptr);

    std::optional<QPoint> place(const PlacementRequest &request) override;

    // The code's position on the picture.
    QPoint codePosition() const { return code_->pos(); }
    QLabel *pictureLabel() const { return picture_; }
    DraggedCode *codeLabel() const { return code_; }

  signals:
    // The window is up and waiting for the user (after its prompt).
    void waiting();

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void startDrag(QPoint globalPosition);
    void drag(QPoint globalPosition);

    QLabel *picture_;
    DraggedCode *code_;
    QPoint offset_;
    bool dragging_ = false;
};

} // namespace kodrix
