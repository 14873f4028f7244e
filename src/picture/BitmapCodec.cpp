/*
 * Reads and writes Windows bitmap files held in memory. decode first checks the headers by hand:
 * the signature, the header size, the dimensions, the size limit, and whether uncompressed pixel
 * rows fit in the file. Only then does Qt's bmp reader decode the pixels, and the result is turned
 * into 32-bit RGB. encode writes its own uncompressed 24-bit file with a 40-byte info header and
 * rows stored bottom-up, using the little-endian field helpers.
 */
#include "picture/BitmapCodec.h"

#include "picture/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdint>
#include <cstring>

namespace kodrix::bitmap {
namespace {

// Sizes of the file header, the 40-byte info header and the older core header; a file shorter than
// 26 bytes cannot hold even the core fields.
constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr qsizetype kCoreHeaderSize = 12;

enum Compression : std::uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,
    Jpeg = 4,
    Png = 5,
    AlphaBitFields = 6
};

// Little-endian reads with no bounds check; callers must first make sure the bytes up to at+1, or
// at+3 for get32, exist.
std::uint32_t get16(const QByteArray &bytes, qsizetype at) {
    return static_cast<std::uint8_t>(bytes[at]) |
           (std::uint32_t{static_cast<std::uint8_t>(bytes[at + 1])} << 8);
}
std::uint32_t get32(const QByteArray &bytes, qsizetype at) {
    return get16(bytes, at) | (get16(bytes, at + 2) << 16);
}

void put16(char *at, std::uint32_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>((value >> 8) & 0xFF);
}
void put32(char *at, std::uint32_t value) {
    put16(at, value);
    put16(at + 2, value >> 16);
}

// BITMAPINFOHEADER and the later headers that begin like it.
bool knownInfoHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

// What the headers say, checked against the file before Qt reads the pixels.
DecodeError checkHeaders(const QByteArray &bytes) {
    if (bytes.size() < kFileHeaderSize + kCoreHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return DecodeError::Broken;
    const std::uint32_t pixelOffset = get32(bytes, 10);
    const std::uint32_t infoSize = get32(bytes, kFileHeaderSize);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = Rgb;
    // The core header stores unsigned 16-bit width and height; the info headers store signed
    // 32-bit ones, where a negative height means rows run top-down.
    if (infoSize == kCoreHeaderSize) {
        width = get16(bytes, kFileHeaderSize + 4);
        height = get16(bytes, kFileHeaderSize + 6);
        bitsPerPixel = get16(bytes, kFileHeaderSize + 10);
    } else if (knownInfoHeaderSize(infoSize)) {
        // Only the first 40 bytes of a longer header are read here.
        if (bytes.size() < kFileHeaderSize + kInfoHeaderSize)
            return DecodeError::Truncated;
        width = static_cast<std::int32_t>(get32(bytes, kFileHeaderSize + 4));
        height = static_cast<std::int32_t>(get32(bytes, kFileHeaderSize + 8));
        bitsPerPixel = get16(bytes, kFileHeaderSize + 14);
        compression = get32(bytes, kFileHeaderSize + 16);
    } else {
        return DecodeError::Broken;
    }
    if (height < 0)
        height = -height; // rows top-down
    if (width <= 0 || height == 0)
        return DecodeError::Broken;
    if (!pictureSizeAllowed(width, height))
        return DecodeError::TooLarge;
    if (pixelOffset > bytes.size())
        return DecodeError::Truncated;
    // Only uncompressed layouts have a pixel size the header fixes; RLE, JPEG and PNG data are
    // left to Qt's reader.
    if (compression == Rgb || compression == BitFields || compression == AlphaBitFields) {
        if (bitsPerPixel == 0 || bitsPerPixel > 32)
            return DecodeError::Broken;
        // Rows are padded to four bytes: width 10 at 24 bits gives (240 + 31) / 32 × 4 = 32 bytes,
        // so 10 rows need 320 bytes after the pixel offset.
        const std::int64_t stride = ((width * bitsPerPixel + 31) / 32) * 4;
        if (bytes.size() - pixelOffset < stride * height)
            return DecodeError::Truncated;
    }
    return DecodeError::None;
}

} // namespace

Decoded decode(const QByteArray &bytes) {
    Decoded result;
    result.error = checkHeaders(bytes);
    if (result.error != DecodeError::None)
        return result;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage picture;
    // Invalid or unknown data counts as a broken file; any other reader error is reported as lack
    // of memory.
    if (!reader.read(&picture) || picture.isNull()) {
        result.error =
            reader.error() == QImageReader::InvalidDataError || reader.error() == QImageReader::UnknownError
                ? DecodeError::Broken
                : DecodeError::NoMemory;
        return result;
    }
    // A picture already in RGB32 is moved, not converted; a null conversion result is taken as
    // lack of memory.
    result.picture = picture.format() == QImage::Format_RGB32 ? std::move(picture)
                                                              : picture.convertToFormat(QImage::Format_RGB32);
    if (result.picture.isNull())
        result.error = DecodeError::NoMemory;
    return result;
}

QByteArray encode(const QImage &source) {
    if (source.isNull())
        return {};
    // ARGB32 is kept unconverted because only its red, green and blue bytes are written; alpha is
    // dropped.
    const QImage picture = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                               ? source
                               : source.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width();
    const int height = picture.height();
    // Three bytes per pixel, rounded up to a multiple of four: width 5 gives 15, padded to 16.
    const qsizetype stride = (static_cast<qsizetype>(width) * 3 + 3) & ~qsizetype{3};
    const qsizetype pixelOffset = kFileHeaderSize + kInfoHeaderSize;
    // Zero fill leaves the row padding, the reserved bytes and the unset header fields at zero.
    QByteArray bytes(pixelOffset + stride * height, '\0');
    char *out = bytes.data();

    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, static_cast<std::uint32_t>(bytes.size()));
    put32(out + 10, static_cast<std::uint32_t>(pixelOffset));
    char *info = out + kFileHeaderSize;
    put32(info, kInfoHeaderSize);
    put32(info + 4, static_cast<std::uint32_t>(width));
    put32(info + 8, static_cast<std::uint32_t>(height)); // positive: bottom-up
    put16(info + 12, 1);
    put16(info + 14, 24);
    put32(info + 16, Rgb);
    put32(info + 20, static_cast<std::uint32_t>(stride * height));
    put32(info + 24, 2835); // 72 dpi
    put32(info + 28, 2835);

    for (int y = 0; y < height; ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        // Image row y goes to file row height − 1 − y: for height 3 the top row lands last, at
        // pixelOffset + 2 × stride.
        auto *row = reinterpret_cast<unsigned char *>(out + pixelOffset + stride * (height - 1 - y));
        for (int x = 0; x < width; ++x) {
            // Each pixel is stored blue, green, red.
            row[3 * x] = static_cast<unsigned char>(qBlue(pixels[x]));
            row[3 * x + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
            row[3 * x + 2] = static_cast<unsigned char>(qRed(pixels[x]));
        }
    }
    return bytes;
}

} // namespace kodrix::bitmap
