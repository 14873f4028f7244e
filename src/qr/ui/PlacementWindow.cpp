/*
 * Lets the user drag the code over the colour or background picture and returns where it was left.
 * DraggedCode forwards its mouse events as global positions. place sizes and scales the window,
 * runs the dialog's own event loop, and returns the placement only when Enter accepted it.
 * placement_ is kept between calls, so each request starts where the last one ended.
 */
#include "qr/ui/PlacementWindow.h"

#include "common/ui/Messages.h"
#include "common/ui/ScreenFit.h"
#include "qr/RunReport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace kodrix {

void DraggedCode::mousePressEvent(QMouseEvent *event) {
    // Global positions do not shift as the label moves under the cursor, so the label's own
    // movement does not disturb the drag offset.
    emit pressed(event->globalPosition().toPoint());
}
void DraggedCode::mouseMoveEvent(QMouseEvent *event) {
    emit moved(event->globalPosition().toPoint());
}
void DraggedCode::mouseReleaseEvent(QMouseEvent *) {
    emit released();
}

PlacementWindow::PlacementWindow(QWidget *parent)
    : QDialog(parent), picture_(new QLabel(this)), code_(new DraggedCode(this)) {
    setWindowTitle(run_text::kPlacementCaption);
    setModal(true);
    code_->setCursor(Qt::PointingHandCursor);
    connect(code_, &DraggedCode::pressed, this, &PlacementWindow::startDrag);
    connect(code_, &DraggedCode::moved, this, &PlacementWindow::drag);
    connect(code_, &DraggedCode::released, this, [this] { dragging_ = false; });
}

std::optional<QPoint> PlacementWindow::place(const PlacementRequest &request) {
    pictureSize_ = request.picture.size();
    codeSize_ = request.code.size();
    dragging_ = false;
    // The window fits its content, the picture and the code where it lies, scaled down when
    // that is larger than the screen.
    const QSize content =
        QRect(QPoint(0, 0), pictureSize_).united(QRect(placement_, codeSize_)).size().expandedTo(QSize(1, 1));
    const QSize room = roomOnScreen(this);
    scale_ =
        std::min({1.0, double(room.width()) / content.width(), double(room.height()) / content.height()});
    // Scaled down, a picture keeps as many of its pixels as the screen can show.
    const auto shown = [this](const QImage &image) {
        if (scale_ == 1.0)
            return QPixmap::fromImage(image);
        // At a device pixel ratio of 2 and a scale of 0.5 the density is 2, so the image is
        // resampled at full size and shown at half its logical size. At a ratio of 1 it is
        // resampled to half.
        const qreal density = std::min(devicePixelRatioF(), 1.0 / scale_);
        QPixmap pixmap = QPixmap::fromImage(
            image.scaled(image.size() * (scale_ * density), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(density);
        return pixmap;
    };
    picture_->setPixmap(shown(request.picture));
    picture_->setGeometry(QRect(QPoint(0, 0), pictureSize_ * scale_));
    code_->setPixmap(shown(request.code));
    code_->resize(codeSize_ * scale_);
    code_->raise();
    showPlacement();
    setFixedSize((content * scale_).expandedTo(QSize(1, 1)));
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    const QString prompt =
        request.kind == PlacementKind::Colour ? run_text::kColourPrompt : run_text::kBackgroundPrompt;
    // With a zero delay, the prompt and focus run only once exec below has started the dialog's
    // event loop and the window is showing.
    QTimer::singleShot(0, this, [this, prompt] {
        showMessage(prompt, this);
        activateWindow();
        setFocus();
        emit waiting();
    });
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return placement_;
}

void PlacementWindow::showPlacement() {
    code_->move((QPointF(placement_) * scale_).toPoint());
}

void PlacementWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PlacementWindow::startDrag(QPoint globalPosition) {
    dragging_ = true;
    grabPointer_ = globalPosition;
    // The drag is measured from the press, not step by step, so rounding does not build up over
    // many moves.
    grabPlacement_ = placement_;
}

void PlacementWindow::drag(QPoint globalPosition) {
    if (!dragging_)
        return;
    // Screen pixels become picture pixels here: at a scale of 0.5, a 10-pixel pointer move shifts
    // the code 20 picture pixels.
    const QPoint moved = (QPointF(globalPosition - grabPointer_) / scale_).toPoint();
    placement_ = clampPlacement(grabPlacement_ + moved, codeSize_, pictureSize_);
    showPlacement();
}

} // namespace kodrix
