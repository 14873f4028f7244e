/*
 * Validates a settings snapshot and turns it into a PreparedRun. Sizes, output folder, picture
 * type and colour sources are checked in turn, the side pictures are loaded, and their problems
 * are gathered into one message. The first failing check ends the preparation with its reason.
 */
#include "qr/RunChecks.h"

#include "picture/PictureLimits.h"
#include "qr/OutputFolder.h"
#include "qr/RunTexts.h"
#include "settings/SidePictureCheck.h"

#include <QFileInfo>

#include <optional>

namespace kodrix {

namespace {

bool exists(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The width and height pieces for a picture on which the code is dragged.
QString sizePieces(QSize picture, const RunSettings &settings, const QString &reason, const QString &name) {
    QString text;
    // Only a picture smaller than the code adds a piece: a 300 × 200 picture for a 250 × 250 code
    // gives only the height piece.
    if (picture.width() < settings.width)
        text += run_text::pictureNarrower(reason, name, picture.width(), settings.width);
    if (picture.height() < settings.height)
        text += run_text::pictureLower(reason, name, picture.height(), settings.height);
    return text;
}

QString pictureProblems(const RunSettings &settings, const SidePictures &pictures) {
    const Settings &values = settings.values;
    QString text;
    if (values.codecolorfrom == ColourSource::Picture) {
        if (values.codecolorpicture.isEmpty())
            text += run_text::kColourPictureEmpty;
        else if (!exists(values.codecolorpicture))
            text += run_text::kColourPictureMissing + values.codecolorpicture;
        else
            text += sizePieces(pictures.colour.size(), settings, run_text::kColourPictureChoice,
                               run_text::kColourPictureName);
    }
    // A background's size is checked only when its file exists and backstretch is not set.
    if (values.backcolorfrom == ColourSource::Picture) {
        if (values.backcolorpicture.isEmpty())
            text += run_text::kBackgroundPictureEmpty;
        else if (exists(values.backcolorpicture) && !values.backstretch)
            text += sizePieces(pictures.background.size(), settings, run_text::kBackgroundChoice,
                               run_text::kBackgroundName);
    }
    return text;
}

} // namespace

Result<PreparedRun> prepareRun(const Settings &snapshot, const ProgramFolder &programFolder) {
    using R = Result<PreparedRun>;
    PreparedRun run;
    run.settings.values = snapshot;
    const Settings &values = run.settings.values;

    const std::optional<int> height = values.height;
    const std::optional<int> width = values.width;
    // An empty optional stands for a size that is not a whole number, and it is reported before
    // any other check.
    if (!height || !width)
        return R::failure(run_text::kSizeNotWhole);
    // A code of no pixels cannot be made; refuse it before the folder is emptied.
    if (*height == 0 || *width == 0)
        return R::failure(run_text::kSizeZero);
    if (!pictureSizeAllowed(*width, *height))
        return R::failure(run_text::kSizeTooLarge.arg(kMaxPictureSide).arg(kMaxPicturePixels));
    run.settings.height = *height;
    run.settings.width = *width;

    // An empty folder name is refused before checkOutputFolder resolves the path.
    if (values.savepath.isEmpty())
        return R::failure(run_text::kNoOutputFolder);
    if (Status safe = checkOutputFolder(values.savepath, programFolder); !safe)
        return R::failure(safe.error());

    if (!values.picturetype)
        return R::failure(run_text::kWrongPictureType);

    run.settings.pictureType = *values.picturetype;
    if (svgWithPictureColours(values))
        return R::failure(run_text::kSvgUniformColoursOnly);

    if (!values.codecolorfrom)
        return R::failure(run_text::kWrongColourSource);

    // Pictures are loaded only after every earlier setting has passed, and their sizes are then
    // checked against the run's width and height.
    auto pictures = SidePictures::load(run.settings);
    if (!pictures)
        return R::failure(pictures.error());
    run.pictures = std::move(pictures).value();

    // All picture problems are listed together, followed by the request to correct them.
    if (const QString problems = pictureProblems(run.settings, run.pictures); !problems.isEmpty())
        return R::failure(problems + run_text::kCorrectThem);
    return run;
}

} // namespace kodrix
