#pragma once

#include "common/ui/SkinColours.h"

#include <QColor>
#include <QString>

namespace kodrix {

// The look the main window gives its two grids: deep blue titles, light blue cells, and
// scroll bars of a normal width in the same blues.
inline const QColor &kGridTitleBackground = kSkinDeepBlue;
inline const QColor &kGridCellBackground = kSkinCellBlue;
inline const QColor &kGridScrollGroove = kSkinLightBlue;

inline QString gridStyleSheet() {
    return QStringLiteral("QTableView { background: %1; border: 1px solid %2; }"
                          "QHeaderView { background: %2; }"
                          "QHeaderView::section { background: %2; color: black; border: 0px;"
                          " border-right: 1px solid black; border-bottom: 1px solid black; }"
                          "QTableCornerButton::section { background: %2; border: 0px; }"
                          "QScrollBar { background: %3; border: 1px solid %2; }"
                          "QScrollBar:horizontal { height: 16px; } QScrollBar:vertical { width: 16px; }"
                          "QScrollBar::handle { background: %2; border-radius: 3px; margin: 2px;"
                          " min-width: 24px; min-height: 24px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(kGridCellBackground.name(), kGridTitleBackground.name(), kGridScrollGroove.name());
}

} // namespace kodrix
