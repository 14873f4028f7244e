// Composition on small hand-made pictures: the pixel rule, each composition of the settings,
// the logo, the placements and their clamping.
#include "qr/Composition.h"
#include "picture/PixelOps.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kodrix;

namespace {

// kNearWhite differs from white only in the lowest blue bit. isWhite treats it as dark, so it
// checks that the white test is exact and not a threshold.
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kNearWhite = 0xFFFFFFFEu;

// Format_RGB32 stores every pixel with alpha 0xFF, so pixel() reads back exactly the constants
// above and any qRgb value.
QImage filled(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A 10 × 10 "code": black left half, white right half, one near-white pixel at (9, 9).
QImage halfCode() {
    QImage code = filled(10, 10, kWhite);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            code.setPixel(x, y, kBlack);
    // This near-white pixel sits in the white half. A uniform compose must therefore paint it with
    // the code colour, not the background colour.
    code.setPixel(9, 9, kNearWhite);
    return code;
}

// Every pixel has its own colour: red = x, green = y.
QImage coordinates(int width, int height) {
    // Red carries x, green carries y and blue stays at 7, so a read-back colour names the source
    // pixel it came from. This holds while width and height stay at most 256, which every caller
    // here keeps.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x, y, 7));
    return picture;
}

// The code and background colours differ from each other and from black and white, so every output
// pixel shows which rule coloured it.
RunSettings settingsOf(int width, int height) {
    RunSettings settings;
    settings.width = width;
    settings.height = height;
    settings.values.codecolor = QColor(10, 20, 30);
    settings.values.backcolor = QColor(200, 210, 220);
    return settings;
}

// Records every request and answers with a fixed point, or cancels.
class RecordingPlacement final : public PlacementProvider {
  public:
    explicit RecordingPlacement(std::optional<QPoint> answer) : answer_(answer) {}
    // Keeps a copy of each request, including the code picture as it was when asked, and gives the
    // same answer every time. An empty answer stands for a cancel.
    std::optional<QPoint> place(const PlacementRequest &request) override {
        asked.push_back({request.kind, request.picture.size(), request.code});
        return answer_;
    }
    struct Asked {
        PlacementKind kind;
        QSize picture;
        QImage code;
    };
    std::vector<Asked> asked;

  private:
    std::optional<QPoint> answer_;
};

} // namespace

// Only RGB 255, 255, 255 counts as white, whatever the alpha byte holds. One step off in any
// channel is dark.
TEST(PixelRule, OnlyPureWhiteIsWhite) {
    EXPECT_TRUE(isWhite(kWhite));
    EXPECT_TRUE(isWhite(0x00FFFFFFu)); // alpha plays no part
    EXPECT_FALSE(isWhite(kNearWhite));
    EXPECT_FALSE(isWhite(0xFFFEFFFFu));
    EXPECT_FALSE(isWhite(kBlack));
}

// The wanted point is held to 0..picture−code on each axis. For a 100 × 50 code on 300 × 200 that
// is x 0..200 and y 0..150, so (250, 10) becomes (200, 10). When the code is larger the upper
// bound is negative, and the result is still 0, as the 80 × 40 case shows.
TEST(ClampPlacement, KeepsTheCodeOnThePicture) {
    const QSize code(100, 50);
    const QSize picture(300, 200);
    struct Case {
        QPoint wanted;
        QSize picture;
        QPoint expected;
    };
    const Case cases[] = {
        {{20, 30}, picture, {20, 30}},
        {{0, 0}, picture, {0, 0}},
        {{250, 10}, picture, {200, 10}}, // beyond the right edge: ends at it
        {{10, 180}, picture, {10, 150}}, // beyond the bottom edge
        {{-5, -7}, picture, {0, 0}},     // beyond left and top: stops at 0
        {{500, 500}, picture, {200, 150}},
        {{30, 30}, {80, 40}, {0, 0}}, // code larger than the picture: top-left corner
        {{-30, 5}, {100, 50}, {0, 0}},
    };
    // The streamed point names the failing case, since the cases carry no label.
    for (const Case &c : cases)
        EXPECT_EQ(clampPlacement(c.wanted, code, c.picture), c.expected)
            << c.wanted.x() << "," << c.wanted.y();
}

// Placed at (3, 1), the source spans destination columns 3..6 and rows 1..3. Column 6 lies outside
// the 6-wide destination, so the source's last column is dropped while the rest lands.
TEST(OverlayNonWhite, CopiesDarkPixelsAndCutsAtTheEdges) {
    QImage destination = filled(6, 4, qRgb(1, 2, 3));
    QImage source = filled(4, 3, kWhite);
    source.setPixel(0, 0, kBlack);
    source.setPixel(1, 0, kNearWhite);
    source.setPixel(3, 2, qRgb(9, 9, 9)); // falls beyond the right edge at x = 4

    overlayNonWhite(destination, source, 3, 1);
    // Black and near-white both count as non-white and are copied unchanged.
    EXPECT_EQ(destination.pixel(3, 1), kBlack);
    EXPECT_EQ(destination.pixel(4, 1), kNearWhite);
    EXPECT_EQ(destination.pixel(5, 1), qRgb(1, 2, 3)); // white source pixel leaves it
    // Destination (5, 3) receives source (2, 2), which is white and so writes nothing.
    EXPECT_EQ(destination.pixel(5, 3), qRgb(1, 2, 3));

    // A source placed entirely beyond the destination changes nothing.
    QImage untouched = destination.copy();
    // At (6, 4) the source starts just past the last column and row, so every pixel falls outside.
    overlayNonWhite(untouched, source, 6, 4);
    EXPECT_EQ(untouched, destination);
}

// Size is each side divided by 5, and position is twice the side divided by 5, both truncated. For
// 14 × 9 that gives 2 × 1 and (28/5, 18/5) = (5, 3). Twice the truncated size would give (4, 2)
// instead.
TEST(AddLogo, SizeAndPlaceAreFifthsTruncated) {
    EXPECT_EQ(logoSize(300, 300), QSize(60, 60));
    EXPECT_EQ(logoPosition(300, 300), QPoint(120, 120));
    EXPECT_EQ(logoSize(301, 301), QSize(60, 60));
    EXPECT_EQ(logoPosition(301, 301), QPoint(120, 120));
    EXPECT_EQ(logoSize(14, 9), QSize(2, 1));
    EXPECT_EQ(logoPosition(14, 9), QPoint(5, 3));
}

// On a 10 × 10 code the logo is 2 × 2 at (4, 4), the same size as this logo. Its blue pixel lands
// on (4, 4), its white (1, 1) pixel on (5, 5), and (6, 6) is outside it.
TEST(AddLogo, OpaqueCoversTransparentLetsTheCodeShow) {
    QImage logo = filled(2, 2, kWhite);
    logo.setPixel(0, 0, qRgb(0, 0, 255));
    for (bool transparent : {false, true}) {
        QImage code = filled(10, 10, kBlack);
        addLogo(code, logo, transparent, 10, 10);
        EXPECT_EQ(code.pixel(4, 4), qRgb(0, 0, 255));
        // White logo pixels cover the code only when the logo is opaque. When it is transparent,
        // the black code beneath stays.
        EXPECT_EQ(code.pixel(5, 5), transparent ? kBlack : kWhite) << transparent;
        EXPECT_EQ(code.pixel(6, 6), kBlack);
    }
}

// Dark pixels take codecolor and pure white ones take backcolor. The output keeps the requested 10
// × 10 size.
TEST(Compose, UniformColourAndUniformBackground) {
    RunSettings settings = settingsOf(10, 10);
    auto out = compose(halfCode(), settings, RunState{});
    ASSERT_TRUE(out.ok()) << out.error().toStdString();
    EXPECT_EQ(out->size(), QSize(10, 10));
    EXPECT_EQ(out->pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(out->pixel(9, 9), qRgb(10, 20, 30)); // near-white is dark
    EXPECT_EQ(out->pixel(7, 0), qRgb(200, 210, 220));
}

// A white code colour turns dark pixels pure white, and these are then given the background
// colour. Code colouring therefore comes before background colouring.
TEST(Compose, WhiteCodeColourEndsInTheBackgroundColour) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.codecolor = Qt::white;
    auto out = compose(halfCode(), settings, RunState{});
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->pixel(0, 0), qRgb(200, 210, 220));
}

// The logo goes on before colouring. A transparent logo's white lets the black code through, which
// then takes the code colour. An opaque logo's white is pure white and takes the background
// colour. The green pixel is neither, so it stays.
TEST(Compose, TransparentLogoWhiteTakesTheBackgroundColour) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.logotransparent = true;
    RunState state;
    state.pictures.logo = filled(2, 2, kWhite);
    state.pictures.logo.setPixel(1, 1, qRgb(0, 255, 0));
    auto out = compose(filled(10, 10, kBlack), settings, state);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->pixel(4, 4), qRgb(10, 20, 30)); // the code shows through the logo's white
    EXPECT_EQ(out->pixel(5, 5), qRgb(0, 255, 0));

    settings.values.logotransparent = false;
    out = compose(filled(10, 10, kBlack), settings, state);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->pixel(4, 4), qRgb(200, 210, 220)); // opaque logo white, then background
}

// With placement (20, 5), code pixel (x, y) takes the colour picture's pixel (20 + x, 5 + y). So
// (4, 9) reads (24, 14), and the near-white (9, 9) reads (29, 14).
TEST(Compose, PictureColourAtThePlacement) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.codecolorfrom = ColourSource::Picture;
    RunState state;
    state.pictures.colour = coordinates(40, 30);
    state.colourPlacement = QPoint(20, 5);
    auto out = compose(halfCode(), settings, state);
    ASSERT_TRUE(out.ok()) << out.error().toStdString();
    EXPECT_EQ(out->pixel(0, 0), qRgb(20, 5, 7));
    EXPECT_EQ(out->pixel(4, 9), qRgb(24, 14, 7));
    EXPECT_EQ(out->pixel(9, 9), qRgb(29, 14, 7));
    EXPECT_EQ(out->pixel(7, 3), qRgb(200, 210, 220)); // white takes the background colour
}

// No colour picture is loaded here, and the error must carry the configured path, non-ASCII
// characters included.
TEST(Compose, PictureColourNeedsItsPictureAndPlacement) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.codecolorfrom = ColourSource::Picture;
    settings.values.codecolorpicture = QStringLiteral("/nowhere/颜色.jpg");
    RunState state;
    auto out = compose(halfCode(), settings, state);
    ASSERT_FALSE(out.ok());
    EXPECT_TRUE(out.error().contains(QStringLiteral("/nowhere/颜色.jpg")));

    state.pictures.colour = coordinates(40, 30);
    // With the picture present but colourPlacement empty, composing still fails instead of
    // choosing a place.
    EXPECT_FALSE(compose(halfCode(), settings, state).ok()); // placement not settled
}

// A 10 × 10 background stretched to 10 × 10 keeps its coordinates, so white pixel (7, 2) shows
// background pixel (7, 2).
TEST(Compose, StretchedBackgroundUnderTheDarkPixels) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.backcolorfrom = ColourSource::Picture;
    settings.values.backstretch = true;
    RunState state;
    state.pictures.background = coordinates(10, 10);
    auto out = compose(halfCode(), settings, state);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out->size(), QSize(10, 10));
    EXPECT_EQ(out->pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(out->pixel(7, 2), qRgb(7, 2, 7));
    // The state's background picture is not stretched in place by compose.
    EXPECT_EQ(state.pictures.background.pixel(1, 1), qRgb(1, 1, 7)); // the shared picture stays
}

// The background is 30 × 20 with the code at (0, 8). The output takes the background's size, code
// pixel (x, y) lands at (x, 8 + y), and every other pixel is background.
TEST(Compose, PlacedBackgroundWithAndWithoutWhiteTransparency) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.backcolorfrom = std::nullopt; // a source the file named wrongly: not uniform, a picture
    RunState state;
    state.pictures.background = coordinates(30, 20);
    state.backgroundPlacement = QPoint(0, 8);
    for (bool transparent : {false, true}) {
        settings.values.codewhitetransparent = transparent;
        auto out = compose(halfCode(), settings, state);
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out->size(), QSize(30, 20));
        EXPECT_EQ(out->pixel(0, 8), qRgb(10, 20, 30));
        // Output (7, 9) is code pixel (7, 1), which is white. It stays pure white unless
        // codewhitetransparent lets background pixel (7, 9) through; backcolor is not used on this
        // path.
        EXPECT_EQ(out->pixel(7, 9), transparent ? qRgb(7, 9, 7) : kWhite) << transparent;
        EXPECT_EQ(out->pixel(20, 3), qRgb(20, 3, 7)); // outside the code: the background
    }
}

// With a picture source but no picture, composing still succeeds, with or without stretching. Dark
// pixels take the code colour and white stays pure white.
TEST(Compose, MissingBackgroundPictureLeavesTheCodeOnWhite) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.backcolorfrom = ColourSource::Picture;
    for (bool stretch : {false, true}) {
        settings.values.backstretch = stretch;
        auto out = compose(halfCode(), settings, RunState{});
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out->pixel(0, 0), qRgb(10, 20, 30));
        EXPECT_EQ(out->pixel(7, 0), kWhite);
    }
}

// Uniform colours need no placement even when a background picture is present, and a stretched
// background needs none either. The provider is never asked, and the result is Settled.
TEST(SettlePlacements, AsksOnlyForWhatTheSettingsNeed) {
    RunSettings settings = settingsOf(10, 10);
    RecordingPlacement provider(QPoint(3, 4));
    RunState state;
    state.pictures.background = coordinates(30, 20); // unused: uniform background
    auto settled = settlePlacements(halfCode(), settings, state, provider);
    ASSERT_TRUE(settled.ok());
    EXPECT_EQ(*settled, Settlement::Settled);
    EXPECT_TRUE(provider.asked.empty());

    settings.values.backcolorfrom = ColourSource::Picture;
    settings.values.backstretch = true;
    ASSERT_TRUE(settlePlacements(halfCode(), settings, state, provider).ok());
    EXPECT_TRUE(provider.asked.empty());
}

// The provider answers (100, 1) for both pictures, so the stored placements show clamping. 12 − 10
// = 2 gives (2, 1), and 40 − 10 = 30 gives (30, 1).
TEST(SettlePlacements, ColourFirstThenBackgroundWithTheColouredCode) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.codecolorfrom = ColourSource::Picture;
    settings.values.backcolorfrom = ColourSource::Picture;
    RunState state;
    state.pictures.colour = coordinates(12, 12);
    state.pictures.background = coordinates(40, 30);
    RecordingPlacement provider(QPoint(100, 1)); // clamped onto each picture
    EXPECT_TRUE(placementsPending(settings, state));

    auto settled = settlePlacements(halfCode(), settings, state, provider);
    ASSERT_TRUE(settled.ok()) << settled.error().toStdString();
    ASSERT_EQ(provider.asked.size(), 2u);
    EXPECT_EQ(provider.asked[0].kind, PlacementKind::Colour);
    EXPECT_EQ(provider.asked[0].picture, QSize(12, 12));
    // The colour request receives the code still uncoloured.
    EXPECT_EQ(provider.asked[0].code.pixel(0, 0), kBlack);
    EXPECT_EQ(provider.asked[1].kind, PlacementKind::Background);
    // The background request receives the code already coloured from the colour picture at (2, 1),
    // so code pixel (0, 0) reads colour pixel (2, 1).
    EXPECT_EQ(provider.asked[1].code.pixel(0, 0), qRgb(2, 1, 7)); // coloured at the clamped (2, 1)
    EXPECT_EQ(state.colourPlacement, QPoint(2, 1));
    EXPECT_EQ(state.backgroundPlacement, QPoint(30, 1));
    EXPECT_FALSE(placementsPending(settings, state));

    // Once settled, nothing more is asked.
    ASSERT_TRUE(settlePlacements(halfCode(), settings, state, provider).ok());
    // A placement once stored is not asked for again, so the count stays at two.
    EXPECT_EQ(provider.asked.size(), 2u);
}

// Cancelling is not an error: the result is ok with Cancelled, and no placement is stored.
TEST(SettlePlacements, CancelLeavesThePlacementUnset) {
    RunSettings settings = settingsOf(10, 10);
    settings.values.codecolorfrom = ColourSource::Picture;
    RunState state;
    state.pictures.colour = coordinates(12, 12);
    RecordingPlacement provider(std::nullopt);
    auto settled = settlePlacements(halfCode(), settings, state, provider);
    ASSERT_TRUE(settled.ok());
    EXPECT_EQ(*settled, Settlement::Cancelled);
    EXPECT_FALSE(state.colourPlacement.has_value());
}

// A given point is clamped onto a 40 × 30 picture with a 10 × 10 code, so (35, −2) becomes (30,
// 0). A missing point is centred: ((40 − 10)/2, (30 − 10)/2) = (15, 10).
TEST(FixedPlacement, GivenPointsAreClampedMissingOnesCentred) {
    const QImage picture = filled(40, 30, kWhite);
    const QImage code = filled(10, 10, kBlack);
    FixedPlacement fixed(QPoint(35, -2), std::nullopt);
    EXPECT_EQ(fixed.place({PlacementKind::Colour, picture, code}), QPoint(30, 0));
    EXPECT_EQ(fixed.place({PlacementKind::Background, picture, code}), QPoint(15, 10));
    CentredPlacement centred;
    // Picture and code swap roles here, so a 40 × 30 code meets a 10 × 10 picture. Centring would
    // go negative, and the result is held at (0, 0).
    EXPECT_EQ(centred.place({PlacementKind::Colour, code, picture}), QPoint(0, 0)); // larger code
}
