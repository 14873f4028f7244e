#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QApplication;
class QWidget;

namespace kodrix {

// The place of a window's content rectangle `content` once its frame (`content` grown by
// `frame`) lies inside `area`: shrunk to the room there, never below `minimum`, and moved
// in. A window that cannot shrink enough keeps its top-left corner (title bar) on the area.
QRect fittedContent(QRect content, QMargins frame, QSize minimum, QRect area);

// The room a window's content has on its screen: the available area less its frame.
QSize roomOnScreen(const QWidget *window);

// Sizes and places `window` so that its frame lies inside its screen's available area.
void fitOnScreen(QWidget *window);

// Every top-level window of `app` is fitted to its screen each time it is shown.
void keepWindowsOnScreen(QApplication &app);

} // namespace kodrix
