/*
 * Rebuilds a greyscale picture of a square code as a clean module grid. darkThreshold picks the
 * grey level that splits dark from light, darkBoundingBox finds the symbol's extent at that level,
 * candidateSides orders the module counts to try, and redrawOnGrid samples each module's centre
 * and draws it as a solid block inside a white border. The last three take the threshold and count
 * a pixel dark when it is at or below it.
 */
#include "qr/ModuleGrid.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kodrix {
namespace {

constexpr int kSmallestSide = 21;
constexpr int kLargestSide = 177;
// Module counts go from 21 to 177 in steps of 4, so only 21, 25, 29 … 177 are tried.
constexpr int kSideStep = 4;
constexpr int kQuietModules = 4;
constexpr int kFinderModules = 7;
// A row or column with fewer dark pixels than this is taken as noise, not as the symbol.
constexpr int kLeastDarkInLine = 2;

bool isDark(const uchar *line, int x, int threshold) {
    return line[x] <= threshold;
}

} // namespace

// Otsu's method: the chosen level maximises the spread between the pixels at or below it and those
// above; a picture with a single grey level leaves every split one-sided, so 127 is returned.
int darkThreshold(const QImage &grey) {
    std::array<long long, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[line[x]];
    }
    long long total = 0;
    double sum = 0;
    for (int level = 0; level < 256; ++level) {
        total += histogram[level];
        sum += static_cast<double>(level) * static_cast<double>(histogram[level]);
    }
    long long below = 0;
    double sumBelow = 0, bestSpread = -1;
    int best = 127;
    // The loop stops at 254, because a split at 255 leaves nothing above.
    for (int level = 0; level < 255; ++level) {
        below += histogram[level];
        sumBelow += static_cast<double>(level) * static_cast<double>(histogram[level]);
        const long long above = total - below;
        if (below == 0 || above == 0)
            continue;
        const double meanBelow = sumBelow / static_cast<double>(below);
        const double meanAbove = (sum - sumBelow) / static_cast<double>(above);
        // This is the between-class variance without dividing by the squared total, which does not
        // change which level wins.
        const double spread = static_cast<double>(below) * static_cast<double>(above) *
                              (meanAbove - meanBelow) * (meanAbove - meanBelow);
        if (spread > bestSpread) {
            bestSpread = spread;
            best = level;
        }
    }
    return best;
}

std::optional<QRect> darkBoundingBox(const QImage &grey, int threshold) {
    std::vector<int> darkInColumn(static_cast<std::size_t>(grey.width()), 0);
    int top = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        int darkInRow = 0;
        for (int x = 0; x < grey.width(); ++x)
            if (isDark(line, x, threshold)) {
                ++darkInRow;
                ++darkInColumn[static_cast<std::size_t>(x)];
            }
        if (darkInRow >= kLeastDarkInLine) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    const auto dense = [](int count) { return count >= kLeastDarkInLine; };
    const auto first = std::find_if(darkInColumn.begin(), darkInColumn.end(), dense);
    // Both checks are needed: a row with two dark pixels does not give any column two dark pixels.
    if (top < 0 || first == darkInColumn.end())
        return std::nullopt;
    const auto last = std::find_if(darkInColumn.rbegin(), darkInColumn.rend(), dense);
    const int left = static_cast<int>(first - darkInColumn.begin());
    // rend() minus the reverse iterator is one past the found column's index, hence the minus one.
    const int right = static_cast<int>(darkInColumn.rend() - last) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::vector<int> candidateSides(const QImage &grey, const QRect &box, int threshold) {
    const uchar *topRow = grey.constScanLine(box.top());
    int run = 0;
    while (box.left() + run <= box.right() && isDark(topRow, box.left() + run, threshold))
        ++run;
    // The top-left dark run is taken as the 7-module finder. For example, a 210-pixel box with a
    // 30-pixel run gives 7*210/30 = 49, so sides are tried as 49, 45, 53, 41 …; the stable sort
    // puts 45 before 53 on a tie. A pale corner (run 0) falls back to 21.
    const int estimate = run > 0 ? kFinderModules * box.width() / run : kSmallestSide;

    std::vector<int> sides;
    // A side above the box's smaller dimension would make modules narrower than one pixel.
    const int fits = std::min(box.width(), box.height());
    for (int side = kSmallestSide; side <= kLargestSide && side <= fits; side += kSideStep)
        sides.push_back(side);
    std::stable_sort(sides.begin(), sides.end(),
                     [estimate](int a, int b) { return std::abs(a - estimate) < std::abs(b - estimate); });
    return sides;
}

QImage redrawOnGrid(const QImage &grey, const QRect &box, int threshold, int modules, int pixelsPerModule) {
    // The border is four modules on each side; 21 modules at 4 pixels each give a (21+8)*4 =
    // 116-pixel square.
    const int side = (modules + 2 * kQuietModules) * pixelsPerModule;
    QImage clean(side, side, QImage::Format_Grayscale8);
    clean.fill(255);
    const double moduleWidth = static_cast<double>(box.width()) / modules;
    const double moduleHeight = static_cast<double>(box.height()) / modules;
    for (int row = 0; row < modules; ++row) {
        // Each module is sampled at the centre of its cell, rounded down to a whole pixel.
        const int y = box.top() + static_cast<int>((row + 0.5) * moduleHeight);
        const uchar *line = grey.constScanLine(y);
        for (int column = 0; column < modules; ++column) {
            const int x = box.left() + static_cast<int>((column + 0.5) * moduleWidth);
            if (!isDark(line, x, threshold))
                continue;
            const int drawX = (kQuietModules + column) * pixelsPerModule;
            const int drawY = (kQuietModules + row) * pixelsPerModule;
            for (int dy = 0; dy < pixelsPerModule; ++dy)
                std::fill_n(clean.scanLine(drawY + dy) + drawX, pixelsPerModule, uchar(0));
        }
    }
    return clean;
}

} // namespace kodrix
