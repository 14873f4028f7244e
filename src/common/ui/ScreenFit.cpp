/*
 * Keeps top-level windows inside their screen's available area. An application-wide event filter
 * catches each Show of a framed window and calls fitOnScreen, once at once and again on the next
 * turn of the event loop. fitOnScreen takes the window's content geometry, its frame margins (or
 * the last margins any window reported) and the screen area. fittedContent then works out the
 * shrunk and moved content rectangle from them.
 */
#include "common/ui/ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kodrix {

namespace {

// Frame margins seen on a shown window; a window not yet mapped has none of its own, and
// the window system gives its new windows the same frame.
QMargins &lastFrame() {
    static QMargins frame;
    return frame;
}

QMargins frameOf(const QWidget *window) {
    // A frameless window has no frame to allow for.
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    // Null margins mean the window system has not reported a frame yet, so the last frame seen is
    // used.
    if (const QWindow *handle = window->windowHandle(); handle && !handle->frameMargins().isNull()) {
        lastFrame() = handle->frameMargins();
        return lastFrame();
    }
    return lastFrame();
}

QRect availableArea(const QWidget *window) {
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int placedWithin(int start, int length, int areaStart, int areaLength) {
    // Too long to fit: it starts at the area's edge so its top or left stays visible. Example:
    // start 900, length 300 in area 0..1000 gives 700.
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

bool isFramedWindow(const QWidget *widget) {
    const Qt::WindowType type = widget->windowType();
    // Only normal windows, dialogs and sheets count; popups, tooltips and child widgets are left
    // alone.
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet);
}

class ScreenKeeper final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (isFramedWindow(widget)) {
                fitOnScreen(widget);
                // Once mapped, the window system has told the real frame.
                QTimer::singleShot(0, widget, [widget] { fitOnScreen(widget); });
            }
        }
        // The event always goes on to its target.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QRect fittedContent(QRect content, QMargins frame, QSize minimum, QRect area) {
    const QRect room = area.marginsRemoved(frame);
    // The content is first capped to the room inside the frame and then raised to the minimum, so
    // the minimum wins even when it overflows.
    const QSize size = content.size().boundedTo(room.size()).expandedTo(minimum);
    // Placement works on the outer frame rectangle; the frame's left and top are then added back
    // to get the content position.
    const int left = placedWithin(content.left() - frame.left(), size.width() + frame.left() + frame.right(),
                                  area.left(), area.width());
    const int top = placedWithin(content.top() - frame.top(), size.height() + frame.top() + frame.bottom(),
                                 area.top(), area.height());
    return {QPoint(left + frame.left(), top + frame.top()), size};
}

QSize roomOnScreen(const QWidget *window) {
    return availableArea(window).marginsRemoved(frameOf(window)).size();
}

void fitOnScreen(QWidget *window) {
    const QRect area = availableArea(window);
    // A full-screen window is left as it is.
    if (area.isEmpty() || window->isFullScreen())
        return;
    const QRect content = window->geometry();
    const QRect fitted = fittedContent(content, frameOf(window), window->minimumSize(), area);
    if (fitted.size() != content.size())
        window->resize(fitted.size());
    if (fitted.topLeft() != content.topLeft())
        window->move(fitted.topLeft() - QPoint(frameOf(window).left(), frameOf(window).top()));
}

void keepWindowsOnScreen(QApplication &app) {
    // The filter is a child of the application, which owns and deletes it.
    app.installEventFilter(new ScreenKeeper(&app));
}

} // namespace kodrix
