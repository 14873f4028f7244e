#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kodrix::report {

// The "Picture.PropData" attribute: hex text of a Delphi graphic stream, a class name
// (TJPEGImage, TBitmap, TPNGObject/TPngImage, ...) then the picture data. Returns a null image
// for a graphic we cannot read (a metafile, say) or broken data.
QImage decodePictureData(const QString &hexText);
// A picture stored as a PNG graphic stream, for pictures this program puts into a style.
QString encodePictureData(const QImage &picture);

} // namespace kodrix::report
