#pragma once

#include "picture/DecodedPicture.h"

#include <QByteArray>
#include <QImage>

namespace kodrix::png {

// Decodes a whole PNG file held in memory through Qt's PNG reader. The size in the header
// is checked against the picture limits before any pixel is read. A picture with an alpha
// channel is laid on white, so that its transparent parts count as white, the colour the
// composition already lets the code show through.
DecodedPicture decode(const QByteArray &bytes);

// Lossless PNG, as small as the picture's colours allow: a picture of two colours is written
// with one bit a pixel at the strongest compression, one of up to 256 colours with a
// palette, any other as 24-bit colour. An empty picture gives no bytes.
QByteArray encode(const QImage &picture);

} // namespace kodrix::png
