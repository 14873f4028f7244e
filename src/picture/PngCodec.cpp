#include "picture/PngCodec.h"

#include "picture/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace kodrix::png {

namespace {

// Qt refuses to decode pictures above 128 MB by default; our own limit is the one that counts.
void allowLargestPicture() {
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int megabytes = static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;
        QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), megabytes));
    });
}

QImage onWhite(const QImage &picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return flat;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

// The distinct colours of an RGB32 picture, at most `limit`; nothing when it has more.
std::optional<std::vector<QRgb>> fewColours(const QImage &rgb, std::size_t limit) {
    std::vector<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        QRgb last = ~line[0];
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x] | 0xFF000000u;
            if (pixel == last)
                continue;
            last = pixel;
            if (std::find(colours.begin(), colours.end(), pixel) != colours.end())
                continue;
            if (colours.size() == limit)
                return std::nullopt;
            colours.push_back(pixel);
        }
    }
    return colours;
}

// The picture with one palette entry a colour: one bit a pixel for two colours, else eight.
QImage withPalette(const QImage &rgb, const std::vector<QRgb> &colours) {
    const bool oneBit = colours.size() <= 2;
    QImage indexed(rgb.size(), oneBit ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (indexed.isNull())
        return indexed;
    indexed.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
    if (oneBit)
        indexed.fill(0);
    QRgb last = colours.front();
    uchar index = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *target = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x] | 0xFF000000u;
            if (pixel != last) { // a code's pixels come in runs of one colour
                last = pixel;
                index =
                    static_cast<uchar>(std::find(colours.begin(), colours.end(), pixel) - colours.begin());
            }
            if (!oneBit)
                target[x] = index;
            else if (index != 0)
                target[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    return indexed;
}

} // namespace

DecodedPicture decode(const QByteArray &bytes) {
    allowLargestPicture();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return {{}, PictureDecodeError::Broken};
    if (!pictureSizeAllowed(size.width(), size.height()))
        return {{}, PictureDecodeError::TooLarge};
    QImage picture;
    if (!reader.read(&picture))
        return {{},
                reader.error() == QImageReader::InvalidDataError ||
                        reader.error() == QImageReader::UnsupportedFormatError
                    ? PictureDecodeError::Broken
                    : PictureDecodeError::NoMemory};
    QImage rgb = picture.hasAlphaChannel() ? onWhite(picture) : picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {{}, PictureDecodeError::NoMemory};
    return {std::move(rgb), PictureDecodeError::None};
}

QByteArray encode(const QImage &picture) {
    if (picture.isNull())
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const std::optional<std::vector<QRgb>> colours = fewColours(rgb, 256);
    const QImage written = colours ? withPalette(rgb, *colours) : rgb;
    if (written.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt's scale: 100 is zlib's strongest level, quick on one bit a pixel; richer pictures take
    // zlib's default, several times faster there for a few per cent more bytes.
    writer.setCompression(colours && colours->size() <= 2 ? 100 : -1);
    if (!writer.write(written))
        return {};
    return bytes;
}

} // namespace kodrix::png
