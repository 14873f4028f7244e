#pragma once

#include "common/Result.h"
#include "picture/PictureType.h"
#include "qr/EncoderBinding.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kodrix {

// The steps that make one record's picture around the composition.

// A file name must name a file directly in the output folder: not empty, no "/" or "\",
// no zero character.
Status checkFileName(const QString &fileName);

// `name` as it can be shown and printed: control characters (a zero byte among them)
// written as "\xNN", so that nothing after them is cut off or hidden.
QString visibleFileName(const QString &name);

// Encodes `bytes` and rescales the symbol to width × height: the working picture.
Result<QImage> makeWorkingPicture(const EncoderModules &encoder, const QByteArray &bytes, int width,
                                  int height);

// Writes `picture` to folder + fileName + the type's ending; a missing folder is created first.
Status writePicture(const QString &folder, const QString &fileName, const QImage &picture, PictureType type);

} // namespace kodrix
