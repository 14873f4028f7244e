#pragma once

#include "picture/DecodedPicture.h"

#include <QByteArray>
#include <QImage>

namespace kodrix::svg {

// Draws an SVG file held in memory at its own size (its width and height) on white, through
// Qt SVG. A file Qt SVG cannot read, or one without a size, is broken; a size beyond the
// picture limits is refused before anything is drawn.
DecodedPicture render(const QByteArray &bytes);

} // namespace kodrix::svg
