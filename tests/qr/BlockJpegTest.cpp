// The block writer against libjpeg, byte for byte, on the pictures a run composes (every
// content type, every way of colouring the code and its background, logos, odd sizes), and
// the picture drawn straight from the symbol against the composed one.
#include "picture/BlockJpeg.h"
#include "picture/JpegCodec.h"
#include "picture/PictureFiles.h"
#include "qr/Composition.h"
#include "qr/EncoderBinding.h"
#include "qr/Payload.h"
#include "qr/RecordPicture.h"
#include "store/ContentType.h"

#include "RunFixture.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace kodrix {
namespace {

using jpeg::BlockLimit;
using jpeg::encodeFromBlocks;

// Code::FromPicture makes sceneOf give the state a gradient colour picture and a placement;
// Code::Uniform leaves the code in the case's codeColour.
enum class Code { Uniform, FromPicture };
// Back::Stretched gives a background exactly the case's size and sets backstretch; Placed and
// PlacedWhiteTransparent give a larger background with a placement, and PlacedWhiteTransparent
// also sets codewhitetransparent.
enum class Back { Uniform, Stretched, Placed, PlacedWhiteTransparent };
// Opaque and Transparent put the same drawn logo in the state; only Transparent sets
// logotransparent.
enum class Logo { None, Opaque, Transparent };

// The colours default to black code on a white background, so a case needs to name them only when
// it changes them.
struct Case {
    const char *name;
    Code code;
    Back back;
    Logo logo;
    int width;
    int height;
    QRgb codeColour = qRgb(0, 0, 0);
    QRgb backColour = qRgb(255, 255, 255);
};

// A blue ellipse inset 2 pixels on a white RGB32 field, drawn antialiased so its edge holds
// colours between the two.
QImage logoPicture(QSize size) {
    QImage logo(size, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 120, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2));
    return logo;
}

// What one record's picture is made from.
struct Scene {
    RunSettings settings;
    RunState state;
    QByteArray payload;
};

// The case's width and height size both the settings and the pictures in the state, so every
// picture matches the output it is composed into.
Scene sceneOf(ContentType type, const Case &c, const QString &value) {
    RunSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.values.doctype = type;
    settings.values.codecolor = QColor::fromRgb(c.codeColour);
    settings.values.backcolor = QColor::fromRgb(c.backColour);
    settings.values.logotransparent = c.logo == Logo::Transparent;
    settings.values.codecolorfrom = c.code == Code::Uniform ? ColourSource::Uniform : ColourSource::Picture;
    settings.values.backcolorfrom = c.back == Back::Uniform ? ColourSource::Uniform : ColourSource::Picture;
    settings.values.backstretch = c.back == Back::Stretched;
    settings.values.codewhitetransparent = c.back == Back::PlacedWhiteTransparent;

    RunState state;
    if (c.logo != Logo::None)
        state.pictures.logo = logoPicture(logoSize(c.width, c.height));
    if (c.code == Code::FromPicture) {
        // The colour picture is 40 pixels larger than the output each way and placed at (13, 7),
        // so the case covers a picture that is both larger and moved.
        state.pictures.colour = test::gradient(c.width + 40, c.height + 40, qRgb(200, 0, 0), qRgb(0, 0, 160));
        state.colourPlacement = QPoint(13, 7);
    }
    if (c.back == Back::Stretched) {
        // A stretched background is made exactly the output's size.
        state.pictures.background =
            test::gradient(c.width, c.height, qRgb(250, 240, 200), qRgb(180, 220, 250));
    } else if (c.back != Back::Uniform) {
        // A placed background is 61 by 33 pixels larger than the output and moved by (29, 11), so
        // its edges do not line up with the picture's.
        state.pictures.background =
            test::gradient(c.width + 61, c.height + 33, qRgb(250, 240, 200), qRgb(180, 220, 250));
        state.backgroundPlacement = QPoint(29, 11);
    }

    const Record record = test::recordOf(type, value, QStringLiteral("x"));
    // The payload is built for Channel::Own and turned into the bytes the encoder takes.
    return {settings, state, payloadBytes(buildPayload(type, record, Channel::Own))};
}

// The picture as the working picture composed.
QImage composed(const EncoderModules &encoder, ContentType type, const Case &c,
                const QString &value = QStringLiteral("Velquen 二维码 0123456789")) {
    const Scene scene = sceneOf(type, c, value);
    auto working = makeWorkingPicture(encoder, scene.payload, c.width, c.height);
    // A failed working picture gives a null QImage, which the callers catch with isNull or with an
    // inequality.
    if (!working)
        return {};
    auto picture = compose(std::move(working).value(), scene.settings, scene.state);
    return picture ? std::move(picture).value() : QImage();
}

// The sizes reach the edges of the block writer: 7 by 5 is under one block, and 301 by 157 and
// 1003 by 411 leave partial blocks at the right and bottom.
const Case kCases[] = {
    {"black on white", Code::Uniform, Back::Uniform, Logo::None, 300, 300},
    {"coloured on background colour", Code::Uniform, Back::Uniform, Logo::None, 300, 300, qRgb(20, 40, 120),
     qRgb(255, 252, 235)},
    {"white code colour", Code::Uniform, Back::Uniform, Logo::None, 256, 256, qRgb(255, 255, 255),
     qRgb(30, 90, 30)},
    {"opaque logo", Code::Uniform, Back::Uniform, Logo::Opaque, 300, 300, qRgb(20, 40, 120),
     qRgb(255, 252, 235)},
    {"transparent logo", Code::Uniform, Back::Uniform, Logo::Transparent, 300, 300},
    {"odd size", Code::Uniform, Back::Uniform, Logo::None, 301, 157, qRgb(120, 0, 0)},
    {"smaller than a block", Code::Uniform, Back::Uniform, Logo::None, 7, 5},
    {"wide, not a multiple of 16", Code::Uniform, Back::Uniform, Logo::Transparent, 1003, 411},
    {"code colour from a picture", Code::FromPicture, Back::Uniform, Logo::None, 300, 300},
    {"stretched background", Code::Uniform, Back::Stretched, Logo::Opaque, 300, 300},
    {"placed background", Code::Uniform, Back::Placed, Logo::None, 299, 301},
    {"placed, white taken from the background", Code::FromPicture, Back::PlacedWhiteTransparent,
     Logo::Transparent, 300, 300},
};

class BlockJpegTest : public ::testing::Test {
  protected:
    // The encoder is loaded once for the whole suite from the fixture's program folder; a failed
    // load fails the suite instead of each test.
    static void SetUpTestSuite() {
        auto loaded = EncoderModules::load(fixture_->programFolder());
        ASSERT_TRUE(loaded) << qPrintable(loaded.error());
        encoder_ = new EncoderModules(std::move(loaded).value());
    }
    static void TearDownTestSuite() {
        delete encoder_;
        encoder_ = nullptr;
    }
    // fixture_ is made when the class's statics are initialised, before SetUpTestSuite reads its
    // program folder.
    static inline test::RunFixture *fixture_ = new test::RunFixture;
    static inline EncoderModules *encoder_ = nullptr;
};

// Every composition of every content type, twice (the second time from the blocks kept).
TEST_F(BlockJpegTest, WritesLibjpegsBytesForEveryComposition) {
    for (const ContentTypeInfo &type : allContentTypes()) {
        for (const Case &c : kCases) {
            SCOPED_TRACE(std::string(type.name) + ", " + c.name);
            const QImage picture = composed(*encoder_, type.type, c);
            ASSERT_FALSE(picture.isNull());
            // The libjpeg bytes are the reference that each writer must match exactly.
            const QByteArray reference = jpeg::encode(picture);
            for (int round = 0; round < 2; ++round) {
                // BlockLimit::Never stops the writer from refusing a picture for having too many
                // new blocks, so every case here yields bytes.
                const std::optional<QByteArray> blocks = encodeFromBlocks(picture, BlockLimit::Never);
                ASSERT_TRUE(blocks);
                // The sizes are compared first, so a mismatch gives a short message before the
                // whole-byte comparison.
                ASSERT_EQ(blocks->size(), reference.size());
                EXPECT_TRUE(*blocks == reference);
            }
            // encodeJpeg must give the same bytes as libjpeg for the same picture.
            EXPECT_TRUE(encodeJpeg(picture) == reference);
        }
    }
}

// The run draws the picture straight from the symbol: the same pixels as the working
// picture composed, for every content type and composition.
TEST_F(BlockJpegTest, PictureFromTheSymbolIsTheComposedOne) {
    for (const ContentTypeInfo &type : allContentTypes()) {
        for (const Case &c : kCases) {
            SCOPED_TRACE(std::string(type.name) + ", " + c.name);
            const Scene scene = sceneOf(type.type, c, QStringLiteral("Velquen 二维码 0123456789"));
            const auto symbol = encoder_->encodeToPicture(scene.payload, 0, 1, 0);
            ASSERT_TRUE(symbol);
            const auto direct = composeFromSymbol(*symbol, scene.settings, scene.state);
            ASSERT_TRUE(direct);
            // The picture drawn from the symbol must equal the composed one pixel for pixel.
            EXPECT_TRUE(*direct == composed(*encoder_, type.type, c));
        }
    }
}

// Plain codes go through the blocks: another payload of the same symbol size repeats the
// blocks of the first. A picture of many new blocks goes to libjpeg.
TEST_F(BlockJpegTest, TakesTheBlocksOnlyWhereTheyRepeat) {
    const Case plain{"plain", Code::Uniform, Back::Uniform,     Logo::Transparent,
                     300,     300,           qRgb(20, 40, 120), qRgb(255, 252, 235)};
    // With the default limit a plain code is accepted; the second call encodes a different text of
    // the same symbol size.
    EXPECT_TRUE(encodeFromBlocks(composed(*encoder_, ContentType::Url, plain)));
    EXPECT_TRUE(encodeFromBlocks(
        composed(*encoder_, ContentType::Url, plain, QStringLiteral("Kodrix 二维码 9876543210"))));

    // Every pixel is computed from its own x and y, so nearly every block is new and the default
    // limit refuses the picture.
    QImage spotted(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < spotted.height(); ++y)
        for (int x = 0; x < spotted.width(); ++x)
            spotted.setPixel(x, y, qRgb((x * 31 + y * 17) & 255, (x * y) & 255, (x ^ y) & 255));
    EXPECT_FALSE(encodeFromBlocks(spotted));
    // With BlockLimit::Never the refused picture still gives libjpeg's bytes.
    const std::optional<QByteArray> forced = encodeFromBlocks(spotted, BlockLimit::Never);
    ASSERT_TRUE(forced);
    EXPECT_TRUE(*forced == jpeg::encode(spotted));
}

// Alpha is no part of a JPEG: a half-transparent picture gives the bytes of its opaque self;
// other formats are left to libjpeg.
TEST_F(BlockJpegTest, IgnoresAlphaAndLeavesOtherFormats) {
    // Alpha runs through (x * 40) & 255, so the picture holds opaque, clear and partial pixels
    // side by side.
    QImage translucent(37, 21, QImage::Format_ARGB32);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qRgba(x * 6, y * 12, 90, (x * 40) & 255));
    const std::optional<QByteArray> blocks = encodeFromBlocks(translucent, BlockLimit::Never);
    ASSERT_TRUE(blocks);
    EXPECT_TRUE(*blocks == jpeg::encode(translucent));

    // An RGB888 picture and a null picture are both refused, each with an empty result.
    EXPECT_FALSE(encodeFromBlocks(translucent.convertToFormat(QImage::Format_RGB888)));
    EXPECT_FALSE(encodeFromBlocks(QImage()));
}

} // namespace
} // namespace kodrix
