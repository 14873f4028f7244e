// Every content type under every composition: each picture a run writes reads back, with
// ZXing, as exactly the bytes of the record's payload.
#include "RunFixture.h"

#include "picture/PictureFiles.h"
#include "qr/Payload.h"
#include "qr/QrDecode.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kodrix;
using namespace kodrix::test;

namespace {

// A named change to the run's settings, applied to a fresh fixture before any run; the name also
// becomes the test's suffix.
struct Composition {
    const char *name;
    std::function<void(RunFixture &)> apply;
};

// A 90 by 90 gradient whose square from 20 to 69 on both axes is pure white, giving the logo a
// centre that the SVG test samples.
QImage logoPicture() {
    QImage logo = gradient(90, 90, qRgb(255, 255, 255), qRgb(0, 90, 200));
    for (int y = 20; y < 70; ++y)
        for (int x = 20; x < 70; ++x)
            logo.setPixel(x, y, qRgb(255, 255, 255));
    return logo;
}

// Takes the code colour from a saved picture, which makes the run ask a placement for it.
void colourFromPicture(RunFixture &f) {
    f.settings.codecolorfrom = ColourSource::Picture;
    f.settings.codecolorpicture =
        f.savePicture(QStringLiteral("颜色图.jpg"), gradient(340, 330, qRgb(0, 0, 110), qRgb(110, 0, 40)));
}

// Takes the background from a picture without stretching it, so its position comes from a
// placement.
void placedBackground(RunFixture &f) {
    f.settings.backcolorfrom = ColourSource::Picture;
    f.settings.backcolorpicture = f.savePicture(QStringLiteral("背景图.bmp"),
                                                gradient(420, 360, qRgb(255, 255, 215), qRgb(215, 245, 255)));
}

// Each entry covers one mix of picture type, colour source, background, logo and transparency;
// every content type is then run under each.
const Composition kCompositions[] = {
    {"UniformJpeg",
     [](RunFixture &f) {
         f.settings.codecolor = QColor(110, 0, 0);
         f.settings.backcolor = QColor(255, 255, 210);
     }},
    {"UniformBitmap",
     [](RunFixture &f) {
         f.settings.picturetype = PictureType::Bitmap;
         f.settings.codecolor = QColor(0, 60, 0);
     }},
    {"PictureColour", colourFromPicture},
    {"StretchedBackground",
     [](RunFixture &f) {
         f.settings.backcolorfrom = ColourSource::Picture;
         f.settings.backstretch = true;
         // A small 123 by 77 picture stretched to the code's size.
         f.settings.backcolorpicture = f.savePicture(
             QStringLiteral("小背景.jpg"), gradient(123, 77, qRgb(255, 240, 200), qRgb(200, 255, 240)));
     }},
    {"PlacedBackground", placedBackground},
    {"PlacedBackgroundWhiteTransparent",
     [](RunFixture &f) {
         placedBackground(f);
         f.settings.codewhitetransparent = true;
     }},
    {"PictureColourOnPlacedBackground",
     [](RunFixture &f) {
         // Colour first, then background, then the overrides; the later calls' settings win where
         // they overlap.
         colourFromPicture(f);
         placedBackground(f);
         f.settings.codewhitetransparent = true;
         f.settings.picturetype = PictureType::Bitmap;
     }},
    {"LogoOpaque",
     [](RunFixture &f) { f.settings.selectlogo = f.savePicture(QStringLiteral("标志.bmp"), logoPicture()); }},
    {"LogoTransparent",
     [](RunFixture &f) {
         f.settings.selectlogo = f.savePicture(QStringLiteral("标志.jpg"), logoPicture());
         f.settings.logotransparent = true;
     }},
    {"PngWithPngLogo",
     [](RunFixture &f) {
         f.settings.picturetype = PictureType::Png;
         f.settings.codecolor = QColor(0, 0, 120);
         f.settings.selectlogo = f.savePicture(QStringLiteral("标志.png"), logoPicture());
     }},
    {"PngOnStretchedBackground",
     [](RunFixture &f) {
         f.settings.picturetype = PictureType::Png;
         f.settings.backcolorfrom = ColourSource::Picture;
         f.settings.backstretch = true;
         f.settings.backcolorpicture = f.savePicture(
             QStringLiteral("小背景.png"), gradient(123, 77, qRgb(255, 240, 200), qRgb(200, 255, 240)));
     }},
    {"SvgUniform",
     [](RunFixture &f) {
         f.settings.picturetype = PictureType::Svg;
         f.settings.codecolor = QColor(90, 0, 60);
         f.settings.backcolor = QColor(240, 255, 240);
     }},
    {"SvgLogoOpaque",
     [](RunFixture &f) {
         f.settings.picturetype = PictureType::Svg;
         f.settings.selectlogo = f.savePicture(QStringLiteral("标志.png"), logoPicture());
     }},
    {"SvgLogoTransparentOddSize",
     [](RunFixture &f) {
         f.settings.picturetype = PictureType::Svg;
         // Odd, unequal width and height so the SVG path is tried on a size that is neither square
         // nor even.
         f.settings.width = 257;
         f.settings.height = 311;
         f.settings.selectlogo = f.savePicture(QStringLiteral("标志.jpg"), logoPicture());
         f.settings.logotransparent = true;
     }},
};

// Chinese text, an emoji, and the characters that MECARD and WIFI escape.
const QString kValues[] = {
    QStringLiteral("李四中文"),
    QStringLiteral("emoji😀🎉"),
    QStringLiteral("a;b:c,d\\e\"f"),
};

// Lets gtest print a Composition by its name in failure messages instead of its raw bytes.
void PrintTo(const Composition &composition, std::ostream *out) {
    *out << composition.name;
}

class GenerationProof : public ::testing::TestWithParam<Composition> {};

// Runs one record of `type` whose fields hold `value` and returns what its picture reads as.
QByteArray readBack(RunFixture &fixture, ContentType type, const QString &value, QByteArray *expected) {
    fixture.settings.doctype = type;
    // One record written to a file named "one", so the picture's path is known.
    fixture.records = {recordOf(type, value, QStringLiteral("one"))};
    const auto run = runGeneration(fixture.request());
    // On a failed or incomplete run expected is left untouched, so the caller compares this marker
    // with empty bytes and the test fails.
    if (!run || !run->complete())
        return "<not made>";
    *expected = payloadBytes(buildPayload(fixture.settings.doctype, fixture.records[0], Channel::Own));
    const auto picture = loadpic(fixture.outputFolder() + QStringLiteral("one") +
                                 pictureTypeSuffix(fixture.settings.picturetype));
    // A load failure becomes a failed decode carrying the load error, so either error's text comes
    // back below.
    const auto decoded = picture ? decodeQrBytes(*picture) : Result<QByteArray>::failure(picture.error());
    // Returning error text as bytes makes a mismatch print why the picture could not be read.
    return decoded ? *decoded : decoded.error().toUtf8();
}

} // namespace

TEST_P(GenerationProof, EveryPictureDecodesToItsPayload) {
    RunFixture fixture;
    // Applied once: the composition's settings stay for every content type, and only doctype and
    // the records change in the loop.
    GetParam().apply(fixture);
    // The same placement object is given to every run of every content type.
    FixedPlacement placement(QPoint(13, 17), QPoint(40, 25));
    for (const ContentTypeInfo &type : allContentTypes()) {
        SCOPED_TRACE(type.name);
        fixture.settings.doctype = type.type;
        fixture.records.clear();
        for (const QString &value : kValues)
            fixture.records.push_back(
                recordOf(type.type, value, QString::number(fixture.records.size() + 1)));

        const auto run = runGeneration(fixture.request(&placement));
        ASSERT_TRUE(run.ok()) << run.error().toStdString();
        ASSERT_TRUE(run->complete()) << run->problemReport().toStdString();

        for (const Record &record : fixture.records) {
            // The expected bytes are built per record, independently of the run's result, so the
            // comparison checks the run against the payload builder.
            const QByteArray expected = payloadBytes(buildPayload(type.type, record, Channel::Own));
            const QString path = fixture.outputFolder() + record[Column::filename] +
                                 pictureTypeSuffix(fixture.settings.picturetype);
            const auto picture = loadpic(path);
            ASSERT_TRUE(picture.ok()) << picture.error().toStdString();
            const auto decoded = decodeQrBytes(*picture);
            // A decode error is compared as its text, so a failure shows the reason next to the
            // expected bytes.
            EXPECT_EQ(decoded.ok() ? *decoded : decoded.error().toUtf8(), expected) << path.toStdString();
        }
    }
}

// Each case's name comes from its Composition, so the names must be unique and made of characters
// gtest accepts.
INSTANTIATE_TEST_SUITE_P(Compositions, GenerationProof, ::testing::ValuesIn(kCompositions),
                         [](const ::testing::TestParamInfo<Composition> &info) {
                             return std::string(info.param.name);
                         });

// A vCard of about 500 bytes is a version-22 symbol; rescaled to 300 pixels its modules are
// 2 or 3 pixels wide, and ZXing 1.4's grid sampling misses this one; decodeQrBytes then
// resamples the module grid itself.
TEST(GenerationProofDense, LongVcardReadsBack) {
    RunFixture fixture;
    QByteArray expected;
    // A vCard with Chinese text gives a long payload whose code reaches the dense case described
    // above.
    EXPECT_EQ(readBack(fixture, ContentType::Vcard, QStringLiteral("张三丰中文"), &expected), expected);
}

// An SVG code is the same picture as the PNG of the same settings, drawn as vectors: colours,
// logo and background agree everywhere but along module edges, where the PNG's modules are
// whole pixels.
TEST(GenerationProofSvg, LooksLikeThePictureOfTheSameSettings) {
    // Both logo modes, each compared between PNG and SVG on otherwise identical settings.
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent logo" : "opaque logo");
        RunFixture fixture;
        fixture.settings.width = 290;
        fixture.settings.height = 290;
        fixture.settings.codecolor = QColor(20, 60, 150);
        fixture.settings.backcolor = QColor(255, 250, 200);
        fixture.settings.selectlogo = fixture.savePicture(QStringLiteral("标志.png"), logoPicture());
        fixture.settings.logotransparent = transparent;
        fixture.records = {recordOf(ContentType::SingleText, QStringLiteral("矢量"), QStringLiteral("one"))};
        // Index 0 holds the PNG and index 1 the SVG, picked by the bool comparison when each
        // picture is stored.
        QImage pictures[2];
        for (const PictureType type : {PictureType::Png, PictureType::Svg}) {
            fixture.settings.picturetype = type;
            const auto run = runGeneration(fixture.request());
            ASSERT_TRUE(run.ok() && run->complete());
            const auto picture =
                loadpic(fixture.outputFolder() + QStringLiteral("one") + pictureTypeSuffix(type));
            ASSERT_TRUE(picture.ok()) << picture.error().toStdString();
            pictures[type == PictureType::Svg] = *picture;
        }
        // The SVG is read back at the size set in the settings, so it can be compared pixel by
        // pixel.
        ASSERT_EQ(pictures[1].size(), QSize(290, 290));
        int differing = 0;
        for (int y = 0; y < 290; ++y)
            for (int x = 0; x < 290; ++x)
                differing += pictures[0].pixel(x, y) != pictures[1].pixel(x, y);
        // Fewer than 290 * 290 / 20 = 4205 pixels, 5 percent, may differ, which leaves room for
        // module edges only.
        EXPECT_LT(differing, 290 * 290 / 20);
        // 2 * 290 / 5 + 29 = 116 + 29 = 145, the picture's centre.
        const QPoint logoCentre(2 * 290 / 5 + 29, 2 * 290 / 5 + 29); // white in the logo
        EXPECT_EQ(pictures[1].pixel(logoCentre), pictures[0].pixel(logoCentre));
        // The corner at (2, 2) lies outside the code and must be the background colour.
        EXPECT_EQ(pictures[1].pixel(2, 2), qRgb(255, 250, 200));
    }
}
