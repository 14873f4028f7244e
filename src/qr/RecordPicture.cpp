/*
 * Makes, names and writes one record's picture. checkFileName and visibleFileName guard and
 * display file names. makeWorkingPicture and makeCodeFile turn payload bytes into a stretched
 * symbol or a finished file through the encoder, and writeCodeFile stores those bytes under the
 * output folder.
 */
#include "qr/RecordPicture.h"

#include "common/FileWrite.h"
#include "picture/PictureFiles.h"
#include "picture/PixelOps.h"
#include "qr/Composition.h"
#include "qr/RunTexts.h"
#include "qr/SvgCode.h"

#include <QDir>
#include <QFileInfo>

namespace kodrix {

Status checkFileName(const QString &fileName) {
    // With no separator the name cannot leave the folder, whatever dots it holds ("x..y").
    if (fileName.isEmpty())
        return Status::failure(run_text::kFileNameEmpty);
    // Both separators are refused on every platform, so "a\b" fails just as "a/b" does.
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
        // Code points below 0x20 and DEL are replaced, so a tab becomes "\x09" and a zero
        // character "\x00"; every other character, non-ASCII ones included, stays.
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

Result<QByteArray> makeCodeFile(const EncoderModules &encoder, const QByteArray &bytes,
                                const RunSettings &settings, const RunState &state) {
    using R = Result<QByteArray>;
    auto symbol = encoder.encodeToPicture(bytes, 0, 1, 0);
    if (!symbol)
        return R::failure(symbol.error());
    // SVG files are drawn from the symbol directly and skip the raster composition.
    if (settings.pictureType == PictureType::Svg) {
        const SvgLook look{settings.values.codecolor, settings.values.backcolor, state.pictures.logo,
                           settings.values.logotransparent};
        return svgCode(*symbol, settings.width, settings.height, look);
    }
    auto picture = composeFromSymbol(*symbol, settings, state);
    if (!picture)
        return R::failure(picture.error());
    return encodePicture(*picture, settings.pictureType);
}

Status writePicture(const QString &folder, const QString &fileName, const QImage &picture, PictureType type) {
    return writeCodeFile(folder, fileName, encodePicture(picture, type), type);
}

Status writeCodeFile(const QString &folder, const QString &fileName, const QByteArray &bytes,
                     PictureType type) {
    // The folder is joined as it is, so it must already end in a separator.
    const QString path = folder + fileName + pictureTypeSuffix(type);
    if (bytes.isEmpty())
        return Status::failure(run_text::kPictureNotEncoded.arg(path));

    Status written = writeFileChecked(path, bytes);
    // The folder is created and the write tried once more only after a failed write into a folder
    // that is not there. A failure with the folder present is returned as it is.
    if (!written && !QFileInfo(folder).isDir() && QDir().mkpath(folder))
        written = writeFileChecked(path, bytes);
    return written;
}

} // namespace kodrix
