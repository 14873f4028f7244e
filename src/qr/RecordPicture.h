#pragma once

#include "common/Result.h"
#include "picture/PictureType.h"
#include "qr/EncoderBinding.h"
#include "qr/RunState.h"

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

// The file of one record's code in the run's picture type: the composed picture, encoded; for
// SVG the symbol drawn as vectors in the run's uniform colours, with its logo.
Result<QByteArray> makeCodeFile(const EncoderModules &encoder, const QByteArray &bytes,
                                const RunSettings &settings, const RunState &state);

// Writes `picture` to folder + fileName + the type's ending; a missing folder is created first.
Status writePicture(const QString &folder, const QString &fileName, const QImage &picture, PictureType type);
// The same with the file's bytes already made.
Status writeCodeFile(const QString &folder, const QString &fileName, const QByteArray &bytes,
                     PictureType type);

} // namespace kodrix
