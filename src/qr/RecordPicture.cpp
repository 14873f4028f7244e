#include "qr/RecordPicture.h"

#include "common/FileWrite.h"
#include "picture/PictureFiles.h"
#include "picture/PixelOps.h"
#include "qr/RunTexts.h"

#include <QDir>
#include <QFileInfo>

namespace kodrix {

Status checkFileName(const QString &fileName) {
    // With no separator the name cannot leave the folder, whatever dots it holds ("x..y").
    if (fileName.isEmpty())
        return Status::failure(run_text::kFileNameEmpty);
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return Status::failure(run_text::kFileNameHasSeparator.arg(visibleFileName(fileName)));
    if (fileName.contains(QChar(u'\0')))
        return Status::failure(run_text::kFileNameHasZero.arg(visibleFileName(fileName)));
    return {};
}

QString visibleFileName(const QString &name) {
    QString shown;
    shown.reserve(name.size());
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

Result<QImage> makeWorkingPicture(const EncoderModules &encoder, const QByteArray &bytes, int width,
                                  int height) {
    auto symbol = encoder.encodeToPicture(bytes, 0, 1, 0);
    if (!symbol)
        return symbol;
    auto working = stretchPicture(*symbol, width, height);
    if (!working)
        return working;
    return asRgb32(std::move(working).value());
}

Status writePicture(const QString &folder, const QString &fileName, const QImage &picture, PictureType type) {
    const QString path = folder + fileName + pictureTypeSuffix(type);
    const QByteArray bytes = encodePicture(picture, type);
    if (bytes.isEmpty())
        return Status::failure(run_text::kPictureNotEncoded.arg(path));

    Status written = writeFileChecked(path, bytes);
    if (!written && !QFileInfo(folder).isDir() && QDir().mkpath(folder))
        written = writeFileChecked(path, bytes);
    return written;
}

} // namespace kodrix
