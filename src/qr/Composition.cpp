/*
 * Builds a record's output picture from the black-on-white working picture in a fixed order: dark
 * pixels coloured, logo drawn, then the background applied. The placements of the colour and
 * background pictures are asked for once by settlePlacements and stored in RunState, and compose
 * then reads them for every record without changing state. When both code colour and background
 * are uniform, a shorter path paints both colours in one pass and recolours only the logo's white.
 */
#include "qr/Composition.h"

#include "picture/PictureFiles.h"
#include "picture/PixelOps.h"
#include "qr/RunTexts.h"

namespace kodrix {

namespace {

QString missingColourPicture(const RunSettings &settings) {
    return run_text::kColourPictureUnreadable.arg(settings.values.codecolorpicture);
}

// The code coloured and with its logo: everything before the background step.
Result<QImage> colourAndLogo(QImage working, const RunSettings &settings, const RunState &state) {
    using R = Result<QImage>;
    working = asRgb32(std::move(working));
    // With a colour picture, the dark pixels take their colours from it at the stored placement;
    // otherwise they all take the single code colour.
    if (settings.codeColourFromPicture()) {
        if (state.pictures.colour.isNull())
            return R::failure(missingColourPicture(settings));
        if (!state.colourPlacement)
            return R::failure(run_text::kColourPlacementMissing);
        takeDarkFrom(working, state.pictures.colour, *state.colourPlacement);
    } else {
        paintDark(working, settings.values.codecolor.rgb());
    }
    addLogo(working, state.pictures.logo, settings.values.logotransparent, settings.width, settings.height);
    return working;
}

// The logo on a code already in its uniform colours: the only white left after the logo is
// drawn is the logo's own, which the background colour then takes.
void addUniformLogo(QImage &picture, const RunSettings &settings, const RunState &state) {
    const QImage &logo = state.pictures.logo;
    // Without a logo there is nothing more to do, because paintBoth has already given every white
    // pixel the background colour.
    if (logo.isNull())
        return;
    addLogo(picture, logo, settings.values.logotransparent, settings.width, settings.height);
    paintWhite(picture, settings.values.backcolor.rgb(),
               QRect(logoPosition(settings.width, settings.height), logo.size()));
}

// The colour the code's dark pixels take on the uniform background: a white code colour ends
// in the background colour, as a pass of each would leave it.
QRgb uniformDark(const RunSettings &settings) {
    const QRgb code = settings.values.codecolor.rgb();
    return isWhite(code) ? settings.values.backcolor.rgb() : code;
}

bool uniformComposition(const RunSettings &settings) {
    // The one-pass path holds only when neither the code colour nor the background comes from a
    // picture.
    return !settings.codeColourFromPicture() && settings.uniformBackground();
}

// Uniform code colour on a uniform background in one pass over the code.
QImage composeUniform(QImage working, const RunSettings &settings, const RunState &state) {
    working = asRgb32(std::move(working));
    paintBoth(working, uniformDark(settings), settings.values.backcolor.rgb());
    addUniformLogo(working, settings, state);
    return working;
}

std::optional<QPoint> ask(PlacementProvider &provider, PlacementKind kind, const QImage &picture,
                          const QImage &code) {
    // The provider answers nothing when the user cancels; any other answer is clamped so the code
    // lands on the picture.
    const std::optional<QPoint> answer = provider.place(PlacementRequest{kind, picture, code});
    if (!answer)
        return std::nullopt;
    return clampPlacement(*answer, code.size(), picture.size());
}

} // namespace

void addLogo(QImage &picture, const QImage &logo, bool transparent, int width, int height) {
    if (logo.isNull())
        return;
    const QPoint at = logoPosition(width, height);
    if (transparent)
        overlayNonWhite(picture, logo, at.x(), at.y());
    else
        drawOpaque(picture, logo, at);
}

bool placementsPending(const RunSettings &settings, const RunState &state) {
    // A placed background whose file failed to load never counts as pending, because compose then
    // leaves the code on white instead.
    return (settings.codeColourFromPicture() && !state.colourPlacement) ||
           (settings.placedBackground() && !state.pictures.background.isNull() && !state.backgroundPlacement);
}

Result<Settlement> settlePlacements(const QImage &working, const RunSettings &settings, RunState &state,
                                    PlacementProvider &provider) {
    using R = Result<Settlement>;
    // The colour placement is settled first because the background preview shows the code already
    // coloured, and that colouring needs the colour placement.
    if (settings.codeColourFromPicture() && !state.colourPlacement) {
        if (state.pictures.colour.isNull())
            return R::failure(missingColourPicture(settings));
        state.colourPlacement = ask(provider, PlacementKind::Colour, state.pictures.colour, working);
        if (!state.colourPlacement)
            return Settlement::Cancelled;
    }
    const QImage &background = state.pictures.background;
    if (settings.placedBackground() && !background.isNull() && !state.backgroundPlacement) {
        // colourAndLogo takes its picture by value, so `working` stays black on white for the
        // caller.
        auto coded = colourAndLogo(working, settings, state);
        if (!coded)
            return R::failure(coded.error());
        state.backgroundPlacement = ask(provider, PlacementKind::Background, background, *coded);
        if (!state.backgroundPlacement)
            return Settlement::Cancelled;
    }
    return Settlement::Settled;
}

Result<QImage> composeFromSymbol(const QImage &symbol, const RunSettings &settings, const RunState &state) {
    if (uniformComposition(settings)) {
        auto painted = stretchPainted(symbol, settings.width, settings.height, uniformDark(settings),
                                      settings.values.backcolor.rgb());
        // A failed rescale is returned as it is, with no logo step.
        if (painted)
            addUniformLogo(painted.value(), settings, state);
        return painted;
    }
    auto working = stretchPicture(symbol, settings.width, settings.height);
    if (!working)
        return working;
    return compose(std::move(working).value(), settings, state);
}

Result<QImage> compose(QImage working, const RunSettings &settings, const RunState &state) {
    if (uniformComposition(settings))
        return composeUniform(std::move(working), settings, state);
    auto coded = colourAndLogo(std::move(working), settings, state);
    if (!coded)
        return coded;
    QImage code = std::move(coded).value();

    // This branch is reached only with a colour picture, since a uniform code on a uniform
    // background left through composeUniform.
    if (settings.uniformBackground()) {
        paintWhite(code, settings.values.backcolor.rgb());
        return code;
    }
    const QImage &background = state.pictures.background;
    if (background.isNull()) // the background file is missing: the code stays on white
        return code;
    // The copy keeps state's background untouched, as other threads read it at the same time.
    QImage out = background.copy();
    if (settings.stretchedBackground()) {
        // A stretched background is drawn at the code's size, so the code's non-white pixels go on
        // at the origin.
        overlayNonWhite(out, code, 0, 0);
        return out;
    }
    if (!state.backgroundPlacement)
        return Result<QImage>::failure(run_text::kBackgroundPlacementMissing);
    const QPoint at = *state.backgroundPlacement;
    // Replacing the code's white with the background under it lets the opaque draw show the
    // background through those pixels.
    if (settings.values.codewhitetransparent)
        takeWhiteFrom(code, background, at);
    drawOpaque(out, code, at);
    return out;
}

} // namespace kodrix
