#include "report/Renderer.h"

#include <array>
#include <cmath>

namespace kodrix::report {

namespace {

inline int luminance(QRgb p) {
    return (qRed(p) * 77 + qGreen(p) * 150 + qBlue(p) * 29) >> 8;
}

// How far a pixel may lie from its colour in grey level and in each channel (JPEG noise round
// the module edges; its colour is blurred further than its brightness), and how many pixels
// may lie further.
constexpr int kGreyTolerance = 32;
constexpr int kChannelTolerance = 112;
constexpr double kStrayShare = 0.05;

} // namespace

std::optional<QImage> twoColourPicture(const QImage &picture) {
    if (picture.isNull())
        return std::nullopt;
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB)
        return picture.convertToFormat(QImage::Format_Mono);
    if (picture.hasAlphaChannel()) {
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) != 255)
                    return std::nullopt;
        }
    }
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    // The two colours are estimated from a sample of some ten thousand pixels; the full pass below then sorts
    // every pixel and checks that it lies near its colour.
    const int kStep = std::max(1, static_cast<int>(std::sqrt(double(w) * h / 10000.0)));
    std::array<long long, 256> levelCounts{};
    std::array<std::array<long long, 3>, 256> levelSums{};
    for (int y = 0; y < h; y += kStep) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; x += kStep) {
            const QRgb p = line[x];
            const int l = luminance(p);
            levelSums[l][0] += qRed(p);
            levelSums[l][1] += qGreen(p);
            levelSums[l][2] += qBlue(p);
            ++levelCounts[l];
        }
    }
    int minL = 0, maxL = 255;
    while (minL < 255 && levelCounts[minL] == 0)
        ++minL;
    while (maxL > 0 && levelCounts[maxL] == 0)
        --maxL;
    const int threshold = (minL + maxL + 1) / 2;
    std::array<std::array<long long, 3>, 2> sums{};
    std::array<long long, 2> counts{};
    for (int l = 0; l < 256; ++l) {
        const int cls = l < threshold ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            sums[cls][c] += levelSums[l][c];
        counts[cls] += levelCounts[l];
    }
    std::array<QRgb, 2> colours{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    for (int cls = 0; cls < 2; ++cls)
        if (counts[cls] > 0)
            colours[cls] = qRgb(static_cast<int>(sums[cls][0] / counts[cls]),
                                static_cast<int>(sums[cls][1] / counts[cls]),
                                static_cast<int>(sums[cls][2] / counts[cls]));
    // Snap near-black and near-white to the exact colours a printed code has.
    for (QRgb &c : colours) {
        if (qRed(c) < 24 && qGreen(c) < 24 && qBlue(c) < 24)
            c = qRgb(0, 0, 0);
        else if (qRed(c) > 232 && qGreen(c) > 232 && qBlue(c) > 232)
            c = qRgb(255, 255, 255);
    }
    const std::array<int, 2> greys{luminance(colours[0]), luminance(colours[1])};
    const long long strayLimit = static_cast<long long>(std::floor(kStrayShare * w * h));
    long long strays = 0;
    QImage mono(w, h, QImage::Format_Mono);
    mono.setColorTable({colours[0], colours[1]});
    mono.setDotsPerMeterX(picture.dotsPerMeterX());
    mono.setDotsPerMeterY(picture.dotsPerMeterY());
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = mono.scanLine(y);
        std::fill(out, out + mono.bytesPerLine(), 0);
        for (int x = 0; x < w; ++x) {
            const int l = luminance(line[x]);
            const int cls = l < threshold ? 1 : 0;
            const QRgb c = colours[cls];
            if (std::abs(l - greys[cls]) > kGreyTolerance ||
                std::abs(qRed(line[x]) - qRed(c)) > kChannelTolerance ||
                std::abs(qGreen(line[x]) - qGreen(c)) > kChannelTolerance ||
                std::abs(qBlue(line[x]) - qBlue(c)) > kChannelTolerance) {
                if (++strays > strayLimit)
                    return std::nullopt;
            }
            if (cls)
                out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    return mono;
}

} // namespace kodrix::report
