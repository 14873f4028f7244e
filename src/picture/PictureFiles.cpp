/*
 * Reads and writes picture files by their name ending, and rescales pictures. Reading takes the
 * whole file into memory up to a size cap and hands the bytes to the codec for the file's type.
 * Each codec returns a picture and its own error enum, which readFailure turns into a message.
 * Saving maps the ending to a type, encodes the picture and writes the bytes atomically.
 * Stretching maps target pixels to source pixels and can recolour them in the same pass, and the
 * file variants chain loading, stretching, bitmap encoding and writing.
 */
#include "picture/PictureFiles.h"

#include "common/FileWrite.h"
#include "picture/BitmapCodec.h"
#include "picture/BlockJpeg.h"
#include "picture/JpegCodec.h"
#include "picture/PictureLimits.h"
#include "picture/PictureTexts.h"
#include "picture/PixelOps.h"
#include "picture/PngCodec.h"
#include "picture/SvgPicture.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace kodrix {
namespace {

// Files larger than this are no pictures the program can use.
constexpr qint64 kMaxPictureFileBytes = 512LL * 1024 * 1024;

// Any error enum with Truncated, TooLarge and NoMemory members fits; Broken and every other value
// read as "not a picture".
template <typename Error> QString readFailure(const QString &path, Error error) {
    switch (error) {
    case Error::Truncated:
        return picture_text::kTruncated.arg(path);
    case Error::TooLarge:
        return picture_text::kSizeTooLarge.arg(path);
    case Error::NoMemory:
        return picture_text::kNoMemoryToRead.arg(path);
    default:
        return picture_text::kNotAPicture.arg(path);
    }
}

Result<QByteArray> readWholeFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(picture_text::kNotOpened.arg(path));
    // The size is checked before readAll, so an oversized file is refused before its bytes take
    // any memory.
    if (file.size() > kMaxPictureFileBytes)
        return Result<QByteArray>::failure(picture_text::kFileTooLarge.arg(path));
    QByteArray bytes = file.readAll();
    // readAll alone cannot tell a read error from an empty file, so the device's error state
    // decides.
    if (file.error() != QFileDevice::NoError)
        return Result<QByteArray>::failure(picture_text::kNotRead.arg(path));
    return bytes;
}

template <typename Codec> Result<QImage> readWith(const QString &path, Codec decode) {
    Result<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return Result<QImage>::failure(bytes.error());
    auto decoded = decode(*bytes);
    // decltype lets the one template compare against None in each codec's own error enum.
    if (decoded.error != decltype(decoded.error)::None)
        return Result<QImage>::failure(readFailure(path, decoded.error));
    return std::move(decoded.picture);
}

Result<QImage> readBitmapFile(const QString &path) {
    return readWith(path, bitmap::decode);
}

Status writeWholeFile(const QString &path, const QByteArray &bytes) {
    // The writer's own reason comes first, and the hint to check the folder is appended to it.
    if (Status written = writeFileAtomically(path, bytes); !written)
        return Status::failure(written.error() + picture_text::kCheckFolder);
    return {};
}

// Takes the read's Result so that a failed read passes its message on unchanged.
Status stretchFile(const Result<QImage> &source, const QString &target, int width, int height) {
    if (!source)
        return Status::failure(source.error());
    const Result<QImage> stretched = stretchPicture(*source, width, height);
    if (!stretched)
        return Status::failure(stretched.error());
    return writeWholeFile(target, encodeBitmap(*stretched));
}

} // namespace

Result<QImage> loadpic(const QString &path) {
    const std::optional<PictureType> type = pictureTypeOfFile(path);
    // An ending the program does not know counts as success with an empty picture, not as a
    // failure; stretchPictureFile relies on that difference.
    if (!type)
        return QImage();
    switch (*type) {
    case PictureType::Jpeg:
        return readWith(path, jpeg::decode);
    case PictureType::Bitmap:
        return readBitmapFile(path);
    case PictureType::Png:
        return readWith(path, png::decode);
    case PictureType::Svg:
        return readWith(path, svg::render);
    }
    // Reached only for a value outside the four enumerators.
    return QImage();
}

QByteArray encodePicture(const QImage &picture, PictureType type) {
    switch (type) {
    case PictureType::Jpeg:
        return encodeJpeg(picture);
    case PictureType::Bitmap:
        return encodeBitmap(picture);
    case PictureType::Png:
        return png::encode(picture);
    case PictureType::Svg: // drawn from the symbol's modules, see the code composition
        return {};
    }
    return {};
}

Status savepic(const QString &folder, const QString &fileName, const QImage &picture,
               const QString &pictureType) {
    const QString path = folder + fileName + pictureType;
    const std::optional<PictureType> type = pictureTypeFromSuffix(pictureType);
    if (!type)
        return Status::failure(picture_text::kUnsupportedType.arg(pictureType));
    // An SVG code is vectors, and encodePicture gives no bytes for it, so it is refused before any
    // encoding.
    if (*type == PictureType::Svg)
        return Status::failure(picture_text::kUnsupportedType.arg(pictureType));
    if (picture.isNull())
        return Status::failure(picture_text::kNothingToSave.arg(path));
    const QByteArray bytes = encodePicture(picture, *type);
    // Encoders return empty bytes when they fail, which is reported here as lack of memory.
    if (bytes.isEmpty())
        return Status::failure(picture_text::kNoMemoryToSave.arg(path));
    return writeWholeFile(path, bytes);
}

namespace {

template <typename Map> Result<QImage> stretchMapped(const QImage &source, int width, int height, Map map) {
    // The size is checked before the source, so a bad size is reported even for an empty picture.
    if (width <= 0 || height <= 0)
        return Result<QImage>::failure(picture_text::kStretchSizeNotPositive.arg(width).arg(height));
    if (!pictureSizeAllowed(width, height))
        return Result<QImage>::failure(picture_text::kStretchSizeTooLarge.arg(width).arg(height));
    if (source.isNull())
        return Result<QImage>::failure(picture_text::kStretchNothing);

    const QImage rgb =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull() || rgb.isNull())
        return Result<QImage>::failure(picture_text::kStretchNoMemory);

    // Each target pixel takes (through `map`) the source pixel under its centre: rows and
    // columns are repeated or dropped, never blended.
    const std::int64_t sourceWidth = rgb.width();
    const std::int64_t sourceHeight = rgb.height();
    std::vector<int> column(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        column[x] = static_cast<int>((2 * x + 1) * sourceWidth / (2 * std::int64_t{width}));

    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    int previousRow = -1;
    for (int y = 0; y < height; ++y) {
        const int sourceRow = static_cast<int>((2 * y + 1) * sourceHeight / (2 * std::int64_t{height}));
        auto *target = reinterpret_cast<QRgb *>(out.scanLine(y));
        // When enlarging, neighbouring target rows share a source row, so the previous output row,
        // already mapped, is copied whole.
        if (sourceRow == previousRow) {
            std::memcpy(target, out.constScanLine(y - 1), rowBytes);
            continue;
        }
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(sourceRow));
        for (int x = 0; x < width; ++x)
            target[x] = map(line[column[x]]);
        previousRow = sourceRow;
    }
    return out;
}

} // namespace

Result<QImage> stretchPicture(const QImage &source, int width, int height) {
    return stretchMapped(source, width, height, [](QRgb pixel) { return pixel; });
}

Result<QImage> stretchPainted(const QImage &source, int width, int height, QRgb dark, QRgb white) {
    // Alpha is forced to 255 so the stretched pixels are opaque like the rest of the RGB32
    // picture.
    dark |= 0xFF000000u; // opaque, as paintBoth makes them
    white |= 0xFF000000u;
    return stretchMapped(source, width, height, [=](QRgb pixel) { return isWhite(pixel) ? white : dark; });
}

Status stretchBitmapFile(const QString &source, const QString &target, int width, int height) {
    return stretchFile(readBitmapFile(source), target, width, height);
}

Status stretchPictureFile(const QString &source, const QString &target, int width, int height) {
    const Result<QImage> picture = loadpic(source);
    // A successful load with a null picture means loadpic did not know the ending. A real read
    // failure goes on to stretchFile, which passes its message on.
    if (picture && picture->isNull())
        return Status::failure(picture_text::kNotStretchable.arg(source));
    return stretchFile(picture, target, width, height);
}

QByteArray encodeJpeg(const QImage &picture) {
    // The block writer gives nothing for pictures that are not 32-bit, or when it leaves the work
    // to libjpeg; libjpeg then encodes the picture.
    if (std::optional<QByteArray> bytes = jpeg::encodeFromBlocks(picture))
        return std::move(*bytes);
    return jpeg::encode(picture);
}

QByteArray encodeBitmap(const QImage &picture) {
    return bitmap::encode(picture);
}

} // namespace kodrix
