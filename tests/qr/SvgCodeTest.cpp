// The SVG drawing of a code from its symbol: the modules merged into rectangles, the colours
// as the composed picture has them, the logo embedded.
#include "qr/SvgCode.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstring>

using namespace kodrix;

namespace {

// A symbol from rows of '#' (dark) and '.' (light), one pixel a module.
QImage symbolOf(std::initializer_list<const char *> rows) {
    // Width is taken from the first row; the other rows are read up to that width.
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    QImage symbol(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; x < width; ++x)
            symbol.setPixel(x, y, row[x] == '#' ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        ++y;
    }
    return symbol;
}

// The value of the first match of the named attribute on an element of that name, or an empty
// string when nothing matches.
QString attribute(const QByteArray &svg, const char *element, const char *name) {
    const QRegularExpression pattern(QStringLiteral("<%1 [^>]*%2=\"([^\"]*)\"").arg(element, name));
    return pattern.match(QString::fromUtf8(svg)).captured(1);
}

} // namespace

// Dark runs of a row become rectangles, and a run directly below with the same start and width
// extends the rectangle downwards: in the third case the two '.##.' rows give one 2 by 2 block,
// and the '###.' row gets a block of its own.
TEST(SvgCode, ModulesAreMergedIntoRectangles) {
    const struct {
        const char *name;
        QImage symbol;
        const char *path;
    } cases[] = {
        {"one block", symbolOf({"###", "###"}), "M0 0h3v2h-3z"},
        {"runs of a row", symbolOf({"#.##"}), "M0 0h1v1h-1zM2 0h2v1h-2z"},
        {"equal runs below merge, others do not", symbolOf({".##.", ".##.", "###."}),
         "M1 0h2v2h-2zM0 2h3v1h-3z"},
        {"all light", symbolOf({"...", "..."}), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn at 300 by 200 with no look, so the path is in module units and scaled by size over
        // modules, 75 by 200 for the four-by-one symbol.
        const QByteArray svg = svgCode(c.symbol, 300, 200, {});
        EXPECT_EQ(attribute(svg, "path", "d"), QString::fromLatin1(c.path));
        QString transform = attribute(svg, "path", "transform");
        // Leaves the two numbers of 'scale(x y)'.
        const QStringList scale = transform.remove(QStringLiteral("scale(")).remove(u')').split(u' ');
        ASSERT_EQ(scale.size(), 2);
        EXPECT_NEAR(scale[0].toDouble(), 300.0 / c.symbol.width(), 1e-6);
        EXPECT_NEAR(scale[1].toDouble(), 200.0 / c.symbol.height(), 1e-6);
    }
}

// Background fill, module fill and the logo image match what the composed picture uses.
TEST(SvgCode, ColoursAndLogoAsTheComposedPicture) {
    const QImage symbol = symbolOf({"#.", ".#"});
    // A white 4 by 4 logo with one red pixel, to tell the white made transparent from the colour
    // that is kept.
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::white);
    logo.setPixel(1, 1, qRgb(200, 0, 0));
    const struct {
        const char *name;
        SvgLook look;
        const char *moduleColour;
        bool hasLogo;
    } cases[] = {
        {"uniform", {QColor(10, 20, 30), QColor(250, 240, 230), {}, false}, "#0a141e", false},
        {"a white code takes the background",
         {Qt::white, QColor(250, 240, 230), {}, false},
         "#faf0e6",
         false},
        {"logo", {Qt::black, Qt::white, logo, true}, "#000000", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A 2 by 2 symbol at 20 pixels; the 4-pixel logo's expected x of 8 is (20 - 4) / 2.
        const QByteArray svg = svgCode(symbol, 20, 20, c.look);
        EXPECT_EQ(attribute(svg, "rect", "fill"), c.look.background.name());
        // A white module colour is replaced by the background colour, which is why the second case
        // expects #faf0e6, the name of QColor(250, 240, 230).
        EXPECT_EQ(attribute(svg, "path", "fill"), QString::fromLatin1(c.moduleColour));
        EXPECT_EQ(svg.contains("<image "), c.hasLogo);
        if (c.hasLogo) {
            EXPECT_EQ(attribute(svg, "image", "x"), QStringLiteral("8"));
            EXPECT_EQ(attribute(svg, "image", "width"), QStringLiteral("4"));
            const QString href = attribute(svg, "image", "xlink:href");
            ASSERT_TRUE(href.startsWith(QStringLiteral("data:image/png;base64,")));
            // mid(22) skips the 22 characters of 'data:image/png;base64,' before decoding.
            const QImage embedded = QImage::fromData(QByteArray::fromBase64(href.mid(22).toLatin1()), "PNG");
            EXPECT_EQ(qAlpha(embedded.pixel(0, 0)), 0) << "transparent logo: white lets the code show";
            EXPECT_EQ(embedded.pixel(1, 1), qRgb(200, 0, 0));
        }
    }
}
