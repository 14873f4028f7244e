#pragma once

#include <QColor>

namespace kodrix {

// The blues of the main window's skin; the other windows' faces follow them.
inline const QColor kSkinDeepBlue(20, 87, 199);
inline const QColor kSkinBrightBlue(2, 107, 213);
inline const QColor kSkinButtonTop(88, 160, 240);
inline const QColor kSkinPaleBlue(214, 233, 252);
inline const QColor kSkinLightBlue(178, 212, 246);
inline const QColor kSkinCellBlue(114, 191, 254);

} // namespace kodrix
