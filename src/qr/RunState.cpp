/*
 * Works out the logo's size and place from the code's size, and reads a run's side pictures once,
 * before any record is made. SidePictures::load handles the logo, the colour picture and the
 * background in turn. Each is read only when the settings use it and its file exists, and the
 * first one that cannot be read stops the load. The logo and a stretched background are rescaled
 * as they are read, the others keep their own size, and each picture read is passed through
 * asRgb32.
 */
#include "qr/RunState.h"

#include "picture/PictureFiles.h"
#include "picture/PixelOps.h"
#include "qr/RunTexts.h"

#include <QFileInfo>

namespace kodrix {

namespace {

bool isExistingFile(const QString &path) {
    // An empty path is refused before QFileInfo is asked, and a folder of that name does not count
    // as a file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Reads a picture the composition needs at a given size; a file of no picture kind gives
// an empty picture, which cannot be rescaled.
Result<QImage> loadRescaled(const QString &path, QSize size) {
    auto loaded = loadpic(path);
    if (!loaded)
        return loaded;
    if (loaded->isNull())
        return Result<QImage>::failure(run_text::kSidePictureKind.arg(path));
    auto rescaled = stretchPicture(*loaded, size.width(), size.height());
    if (!rescaled)
        return rescaled;
    return asRgb32(std::move(rescaled).value());
}

Result<QImage> loadNatural(const QString &path) {
    auto loaded = loadpic(path);
    if (!loaded)
        return loaded;
    return asRgb32(std::move(loaded).value());
}

} // namespace

QSize logoSize(int width, int height) {
    // Integer division rounds down, so a 501 × 253 code gets a 100 × 50 logo.
    return {width / 5, height / 5};
}

QPoint logoPosition(int width, int height) {
    // The product is taken in 64 bits so that a large side cannot overflow before the division. A
    // 500-pixel side places the logo at 200, which centres a 100-pixel logo.
    return {static_cast<int>(2LL * width / 5), static_cast<int>(2LL * height / 5)};
}

Result<SidePictures> SidePictures::load(const RunSettings &settings) {
    using R = Result<SidePictures>;
    const Settings &values = settings.values;
    SidePictures pictures;

    // A logo of no pixels (a code narrower or lower than 5) draws nothing.
    const QSize logo = logoSize(settings.width, settings.height);
    if (isExistingFile(values.selectlogo) && !logo.isEmpty()) {
        auto loaded = loadRescaled(values.selectlogo, logo);
        if (!loaded)
            return R::failure(loaded.error());
        pictures.logo = std::move(loaded).value();
    }

    if (settings.codeColourFromPicture() && isExistingFile(values.codecolorpicture)) {
        auto loaded = loadNatural(values.codecolorpicture);
        if (!loaded)
            return R::failure(loaded.error());
        pictures.colour = std::move(loaded).value();
    }

    if (!settings.uniformBackground() && isExistingFile(values.backcolorpicture)) {
        auto loaded = values.backstretch
                          ? loadRescaled(values.backcolorpicture, QSize(settings.width, settings.height))
                          : loadNatural(values.backcolorpicture);
        if (!loaded)
            return R::failure(loaded.error());
        pictures.background = std::move(loaded).value();
    }
    return pictures;
}

} // namespace kodrix
