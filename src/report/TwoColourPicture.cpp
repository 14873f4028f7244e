#include "report/Renderer.h"

#include "picture/JpegCodec.h"
#include "picture/PictureFiles.h"

#include <QHash>

#include <array>
#include <cmath>

namespace kodrix::report {

namespace {

inline int luminance(QRgb p) {
    return (qRed(p) * 77 + qGreen(p) * 150 + qBlue(p) * 29) >> 8;
}

// How far a pixel of a JPEG may lie from the same picture rebuilt from two colours and written
// again as the run writes it: what two encoders' rounding may differ by, far below any colour
// a logo, a background or a coloured code adds.
constexpr int kJpegNoise = 8;

bool fullyOpaque(const QImage &picture) {
    if (!picture.hasAlphaChannel())
        return true;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0, h = argb.height(), w = argb.width(); y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// A 1-bit picture of `rgb` in `colours` (index 0 light, 1 dark), each pixel given the class of
// its brightness against `threshold`.
QImage monoOf(const QImage &rgb, const std::array<QRgb, 2> &colours, int threshold) {
    QImage mono(rgb.width(), rgb.height(), QImage::Format_Mono);
    mono.setColorTable({colours[0], colours[1]});
    mono.setDotsPerMeterX(rgb.dotsPerMeterX());
    mono.setDotsPerMeterY(rgb.dotsPerMeterY());
    for (int y = 0, h = rgb.height(), w = rgb.width(); y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = mono.scanLine(y);
        std::fill(out, out + mono.bytesPerLine(), 0);
        for (int x = 0; x < w; ++x)
            if (luminance(line[x]) < threshold)
                out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    return mono;
}

// A lossless picture is two-coloured when it holds exactly two colours, no more.
std::optional<QImage> exactTwoColours(const QImage &rgb) {
    std::array<QRgb, 2> found{};
    int count = 0;
    for (int y = 0, h = rgb.height(), w = rgb.width(); y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x] | 0xFF000000u;
            if ((count > 0 && p == found[0]) || (count > 1 && p == found[1]))
                continue;
            if (count == 2)
                return std::nullopt;
            found[size_t(count++)] = p;
        }
    }
    if (count != 2)
        return std::nullopt;
    if (luminance(found[0]) < luminance(found[1]))
        std::swap(found[0], found[1]);
    const int threshold = (luminance(found[0]) + luminance(found[1]) + 1) / 2;
    if (luminance(found[0]) == luminance(found[1]))
        return std::nullopt; // two colours of one brightness cannot be told apart as a mask
    return monoOf(rgb, found, threshold);
}

// The most frequent light (index 0) and dark (index 1) colours: in the flat insides of the
// modules JPEG gives back the colour that was written. Runs of one colour along a line are
// counted at once, so a code's flat modules cost few look-ups.
std::array<QRgb, 2> commonColours(const QImage &rgb, int threshold) {
    std::array<QHash<QRgb, int>, 2> counts;
    const int width = rgb.width(), height = rgb.height();
    const int step = std::max(1, static_cast<int>(std::sqrt(double(width) * height / 40000.0)));
    for (int y = 0; y < height; y += step) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < width;) {
            const QRgb colour = line[x];
            int run = 0;
            for (; x < width && line[x] == colour; x += step)
                ++run;
            counts[luminance(colour) < threshold ? 1 : 0][colour | 0xFF000000u] += run;
        }
    }
    std::array<QRgb, 2> best{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    for (size_t dark = 0; dark < 2; ++dark) {
        int bestCount = 0;
        for (auto it = counts[dark].cbegin(); it != counts[dark].cend(); ++it)
            if (it.value() > bestCount) {
                best[dark] = it.key();
                bestCount = it.value();
            }
    }
    return best;
}

// A JPEG is two-coloured when the two-colour picture rebuilt from it, written as the run writes
// its pictures, gives back every pixel of it within the noise of that writing.
std::optional<QImage> jpegOfTwoColours(const QImage &rgb) {
    int minL = 255, maxL = 0;
    for (int y = 0, h = rgb.height(), w = rgb.width(); y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int l = luminance(line[x]);
            minL = std::min(minL, l);
            maxL = std::max(maxL, l);
        }
    }
    if (maxL - minL < 2 * kJpegNoise)
        return std::nullopt; // one colour, not a code
    const int threshold = (minL + maxL + 1) / 2;
    const std::array<QRgb, 2> colours = commonColours(rgb, threshold);
    const QImage mono = monoOf(rgb, colours, threshold);
    // The run's writer: a plain code's repeating blocks come from its cache, so this costs little.
    const QImage rewritten = jpeg::decode(encodeJpeg(mono.convertToFormat(QImage::Format_RGB32))).picture;
    if (rewritten.size() != rgb.size())
        return std::nullopt;
    for (int y = 0, h = rgb.height(), w = rgb.width(); y < h; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(rewritten.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (std::abs(qRed(a[x]) - qRed(b[x])) > kJpegNoise ||
                std::abs(qGreen(a[x]) - qGreen(b[x])) > kJpegNoise ||
                std::abs(qBlue(a[x]) - qBlue(b[x])) > kJpegNoise)
                return std::nullopt;
    }
    return mono;
}

} // namespace

std::optional<QImage> twoColourPicture(const QImage &picture, PictureFormat format) {
    if (picture.isNull() || format == PictureFormat::Unknown)
        return std::nullopt;
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB)
        return picture.convertToFormat(QImage::Format_Mono);
    if (!fullyOpaque(picture))
        return std::nullopt;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return format == PictureFormat::Jpeg ? jpegOfTwoColours(rgb) : exactTwoColours(rgb);
}

} // namespace kodrix::report
