#pragma once

class QWidget;

namespace kodrix {

// Starts the window system's own move of the window that holds `widget` (a press on a
// frameless window's face drags it). False when the window system does not offer one.
bool moveWindowWithPointer(QWidget *widget);

} // namespace kodrix
