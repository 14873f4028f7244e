#include "qr/ui/PlacementWindow.h"

#include "common/ui/Messages.h"
#include "qr/RunReport.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace kodrix {

void DraggedCode::mousePressEvent(QMouseEvent *event) {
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
    code_->move(184, 144);
    connect(code_, &DraggedCode::pressed, this, &PlacementWindow::startDrag);
    connect(code_, &DraggedCode::moved, this, &PlacementWindow::drag);
    connect(code_, &DraggedCode::released, this, [this] { dragging_ = false; });
}

std::optional<QPoint> PlacementWindow::place(const PlacementRequest &request) {
    picture_->setPixmap(QPixmap::fromImage(request.picture));
    picture_->setGeometry(QRect(QPoint(0, 0), request.picture.size()));
    code_->setPixmap(QPixmap::fromImage(request.code));
    code_->resize(request.code.size());
    code_->raise();
    dragging_ = false;
    // The window fits its content: the picture and the code where it lies.
    setFixedSize(picture_->geometry().united(code_->geometry()).size().expandedTo(QSize(1, 1)));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const QString prompt =
        request.kind == PlacementKind::Colour ? run_text::kColourPrompt : run_text::kBackgroundPrompt;
    QTimer::singleShot(0, this, [this, prompt] {
        showMessage(prompt, this);
        activateWindow();
        setFocus();
        emit waiting();
    });
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return code_->pos();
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
    offset_ = globalPosition - code_->pos();
}

void PlacementWindow::drag(QPoint globalPosition) {
    if (!dragging_)
        return;
    code_->move(clampPlacement(globalPosition - offset_, code_->size(), picture_->size()));
}

} // namespace kodrix
