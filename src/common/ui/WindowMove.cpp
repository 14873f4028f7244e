/*
 * Starts a system-driven move; false without a native window or support.
 */
#include "common/ui/WindowMove.h"

#include <QWidget>
#include <QWindow>

namespace kodrix {

bool moveWindowWithPointer(QWidget *widget) {
    QWindow *window = widget->window()->windowHandle();
    return window && window->startSystemMove();
}

} // namespace kodrix
