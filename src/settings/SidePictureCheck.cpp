/*
 * Validates the pictures the settings point to, reusing the picture module's type detection and
 * loader. checkSidePicture tests one file, checkSidePictures applies it to each picture the
 * current colour sources actually use and stops at the first failure, and svgWithPictureColours
 * flags SVG output combined with picture colours.
 */
#include "settings/SidePictureCheck.h"

#include "picture/PictureFiles.h"
#include "picture/PictureTexts.h"

#include <QFileInfo>

namespace kodrix {

Status checkSidePicture(const QString &path) {
    const std::optional<PictureType> type = pictureTypeOfFile(path);
    // An unrecognised type and SVG both fail here, before any load is tried.
    if (!type || *type == PictureType::Svg)
        return Status::failure(picture_text::kSidePictureKind.arg(path));
    const Result<QImage> picture = loadpic(path);
    if (!picture)
        return Status::failure(picture.error());
    return {};
}

Status checkSidePictures(const Settings &settings) {
    // The pairs hold references into `settings`; the background picture counts whenever its source
    // is not Uniform, an unset source included.
    const std::pair<bool, const QString &> used[] = {
        {true, settings.selectlogo},
        {settings.codecolorfrom == ColourSource::Picture, settings.codecolorpicture},
        {settings.backcolorfrom != ColourSource::Uniform, settings.backcolorpicture}};
    for (const auto &[inUse, path] : used) {
        if (!inUse || path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        if (Status checked = checkSidePicture(path); !checked)
            return checked;
    }
    return {};
}

bool svgWithPictureColours(const Settings &settings) {
    return settings.picturetype == PictureType::Svg && (settings.codecolorfrom == ColourSource::Picture ||
                                                        settings.backcolorfrom != ColourSource::Uniform);
}

} // namespace kodrix
