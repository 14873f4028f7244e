#pragma once

#include "app/Workspace.h"
#include "settings/Settings.h"

namespace kodrix {

class MainWindow;
class StylePanel;

// Puts the style list into the main window's style area, its boxes into the window's floating
// panels, and connects the style commands and the sheet preview to it. The list is filled
// when the window has opened the workspace.
StylePanel &attachStylePanel(MainWindow &window, Workspace &workspace, const Settings &settings);

} // namespace kodrix
