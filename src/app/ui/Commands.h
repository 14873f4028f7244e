#pragma once

#include "app/Workspace.h"
#include "settings/LiveSettings.h"

namespace kodrix {

class MainWindow;
class StylePanel;
namespace update {
class UpdateController;
}

// The one place where the main window's hot areas meet the commands that carry them out.

// The window's own commands: the list commands, the floating panels, the settings dialog,
// the generation, the manual; the grid's type columns follow the live content type.
void wireWindowCommands(MainWindow &window, Workspace &workspace, LiveSettings &settings);

// Puts the style list into the main window's style area, its boxes into the window's floating
// panels, and connects the style commands and the sheet preview to it. The list is filled
// when the window has opened the workspace.
StylePanel &attachStylePanel(MainWindow &window, Workspace &workspace, const Settings &settings);

// The update check: the user's command, the quiet check after start-up, and the channel.
void wireUpdateCommands(MainWindow &window, update::UpdateController &updater);

} // namespace kodrix
