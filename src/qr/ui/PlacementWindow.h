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
// the code on top, where it was left last time (184, 144 at first). A picture larger than the
// screen is shown scaled down to fit it; the code's place stays in picture pixels. The user
// drags the code, which stays inside the picture, and confirms with Enter; closing the window
// cancels.
// Asked on the window's thread, it waits in its own event loop so the program keeps painting.
class PlacementWindow final : public QDialog, public PlacementProvider {
    Q_OBJECT
  public:
    explicit PlacementWindow(QWidget *parent = nullptr);

    std::optional<QPoint> place(const PlacementRequest &request) override;

    // The code's position on the picture, in picture pixels.
    QPoint codePosition() const { return placement_; }
    // How much smaller than the picture the window shows it (1: at its natural size).
    double viewScale() const { return scale_; }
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
    void showPlacement();

    QLabel *picture_;
    DraggedCode *code_;
    QSize pictureSize_;
    QSize codeSize_;
    QPoint placement_{184, 144};
    double scale_ = 1.0;
    QPoint grabPointer_;
    QPoint grabPlacement_;
    bool dragging_ = false;
};

} // namespace kodrix
