#pragma once

#include "report/ObjectStyle.h"

#include <QFont>

namespace kodrix::report {

// The installed font that stands for a font named in a style (宋体, 黑体, Arial, ...), with a
// CJK fallback so Chinese text always has glyphs, sized in pixels at 96 dpi (the painter scales
// to the output's resolution). The layout measures with it and the renderer paints with it.
QFont mappedFont(const FontSetup &font);

} // namespace kodrix::report
