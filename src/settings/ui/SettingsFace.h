#pragma once

class QPainter;

namespace kodrix {

// Paints the settings dialog's face: title bar, captions, the two colour frames and the
// buttons under the click areas of settings_layout.
void paintSettingsFace(QPainter &painter);

} // namespace kodrix
