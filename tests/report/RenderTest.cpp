// Painting prepared pages: what lands where on a rendered page, code pictures kept sharp and
// readable, fonts that have the glyphs, and the PDF read back.
#include "ReportFixture.h"

#include "picture/JpegCodec.h"
#include "qr/QrDecode.h"
#include "report/Barcodes.h"
#include "report/Fr3Reader.h"
#include "report/Layout.h"
#include "report/PdfOutput.h"
#include "report/Renderer.h"
#include "report/ReportMessages.h"
#include "support/TempFolder.h"

#include <ZXing/ReadBarcode.h>

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace kodrix::report;
using kodrix::test::labelSheet;
using kodrix::test::qrPicture;
using kodrix::test::StyleBuilder;
using kodrix::test::TableData;

namespace {

// Offset of the printable area's top-left corner from the page corner, 10 mm each way in 96-dpi
// pixels. Probes and crops add it to object coordinates, and crop() scales it by dpi / 96 for
// other resolutions.
const double L = 10 * kPixelsPerMm;
const double T = 10 * kPixelsPerMm;

// A picture as the run writes it into a ".JPG" file and the sheet reads it back.
QImage jpegRoundTrip(const QImage &picture) {
    // Converting to RGB32 first means the encoder always gets an opaque 32-bit picture, whatever
    // format the caller's picture had.
    return kodrix::jpeg::decode(kodrix::jpeg::encode(picture.convertToFormat(QImage::Format_RGB32))).picture;
}

// Compares red, green and blue separately and ignores alpha. Each channel must be within the
// tolerance, so (255,255,0) and (220,230,30) are near at 40, but not at 30.
bool near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A black-on-white code in other colours.
QImage recoloured(QImage code, QRgb dark, QRgb light) {
    // Each pixel goes dark or light by its grey value, with a threshold of 128. Anti-aliased
    // module edges therefore become one of the two colours, never a blend.
    code = code.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < code.height(); ++y)
        for (int x = 0; x < code.width(); ++x)
            code.setPixel(x, y, qGray(code.pixel(x, y)) < 128 ? dark : light);
    return code;
}

// Records for labelSheet: a name and a code picture (as JPEG) each.
std::shared_ptr<TableData> labelRecords(int count, int side, QRgb dark = qRgb(0, 0, 0),
                                        QRgb light = qRgb(255, 255, 255)) {
    // Record r shows the text at column "filename" and carries the code picture for "KODRIX-r".
    // Later tests decode these payloads to tell which label landed where.
    QList<QStringList> rows;
    QList<QImage> pictures;
    for (int r = 0; r < count; ++r) {
        rows.append({QStringLiteral("标签%1").arg(r)});
        pictures.append(
            jpegRoundTrip(recoloured(qrPicture("KODRIX-" + QByteArray::number(r), side), dark, light)));
    }
    auto data =
        std::make_shared<TableData>(QStringLiteral("D"), QStringList{QStringLiteral("filename")}, rows);
    // Pictures are tagged as JPEG, so the renderer gets the same picture kind as the "run's JPEG"
    // cases in the two-colour tests.
    data->setPictures(pictures, PictureFormat::Jpeg);
    return data;
}

// Grows the 96-dpi rectangle by margin96 on every side, then scales it into the page's pixels. For
// example, (58,48,100,100) with margin 8 at 300 dpi becomes (50,40,116,116) × 3.125, which is
// about (156,125,363,363). The margin keeps a code's quiet zone for the decoders.
QImage crop(const QImage &page, QRectF rectPx96, double dpi, double margin96 = 8) {
    const double s = dpi / 96.0;
    return page.copy(QRectF(rectPx96.adjusted(-margin96, -margin96, margin96, margin96).topLeft() * s,
                            rectPx96.adjusted(-margin96, -margin96, margin96, margin96).size() * s)
                         .toRect());
}

} // namespace

// One object of each kind sits on the first page. Single pixels are then probed at points whose
// colour follows from fill, frame sides, shape, line width, visibility, or from the object falling
// back to an empty framed box.
TEST(Render, ObjectsLandWhereTheStyleSays) {
    StyleBuilder style;
    // Frame.Typ 15 is expected to draw all sides, since the probes check both left and bottom.
    // "LeftOnly" uses 1, and there only the left side may carry ink.
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("Box"), {10, 10, 100, 50},
                 {{"Color", QStringLiteral("65535")}, // yellow
                  {"Frame.Typ", QStringLiteral("15")},
                  {"Frame.Width", QStringLiteral("3")},
                  {"Frame.Color", QStringLiteral("16711680")}}); // blue
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("LeftOnly"), {150, 10, 100, 50},
                 {{"Frame.Typ", QStringLiteral("1")}, {"Frame.Width", QStringLiteral("3")}});
    style.object({0}, QStringLiteral("TfrxShapeView"), QStringLiteral("Ellipse"), {10, 100, 100, 100},
                 {{"Shape", QStringLiteral("skEllipse")}, {"Color", QStringLiteral("255")}});
    style.object({0}, QStringLiteral("TfrxLineView"), QStringLiteral("Line"), {150, 100, 100, 0},
                 {{"Frame.Width", QStringLiteral("3")}});
    // A barcode object with no BarType, which the probes expect as a grey box with nothing inside.
    style.object({0}, QStringLiteral("TfrxBarCodeView"), QStringLiteral("Bar"), {300, 100, 100, 60});
    // Its black fill would show at (350,35) if Visible False were ignored. The probe there expects
    // white.
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("Hidden"), {300, 10, 100, 50},
                 {{"Color", QStringLiteral("0")}, {"Visible", QStringLiteral("False")}});
    const PreparedReport report = prepareReport(style.document(), nullptr);
    const QImage page = renderPageImage(report, 0, 96);
    // 210 × 297 mm at 96 / 25.4 pixels per mm rounds to 794 × 1123, so the page is A4 at this
    // resolution.
    ASSERT_EQ(page.size(), QSize(794, 1123)); // A4 at 96 dpi
    struct Probe {
        const char *what;
        double x, y; // from the printable area's corner
        QColor expected;
    };
    const QColor yellow(255, 255, 0), blue(0, 0, 255), red(255, 0, 0), white(Qt::white), black(Qt::black);
    const Probe probes[] = {
        {"memo fill", 60, 35, yellow},
        {"memo frame, left side", 10, 35, blue},
        {"memo frame, bottom side", 60, 60, blue},
        {"outside the memo", 5, 35, white},
        {"left side drawn", 150, 35, black},
        {"right side not drawn", 250, 35, white},
        {"top side not drawn", 200, 10, white},
        {"ellipse centre", 60, 150, red},
        {"ellipse bounding box corner", 14, 104, white},
        {"line", 200, 100, black},
        {"below the line", 200, 106, white},
        {"unknown object: its box", 300, 130, QColor(160, 160, 160)},
        {"unknown object: empty inside", 350, 130, white},
        {"hidden memo", 350, 35, white},
    };
    // The tolerance is 70 because anti-aliasing and the 3-pixel frames can tint a probe pixel. The
    // message names the probe and the colour actually found.
    for (const Probe &p : probes)
        EXPECT_TRUE(near(page.pixelColor(int(L + p.x), int(T + p.y)), p.expected, 70))
            << p.what << ": " << page.pixelColor(int(L + p.x), int(T + p.y)).name().toStdString();
}

TEST(Render, RotatedTextRunsAlongTheHeight) {
    StyleBuilder style;
    // Both memos hold the same twelve wide letters, centred both ways. Only the position (x = 10
    // or 300) and the rotation differ.
    for (const auto &[name, rotation] : {std::pair{"Flat", "0"}, {"Up", "90"}})
        style.object({0}, QStringLiteral("TfrxMemoView"), QString::fromLatin1(name),
                     {QByteArray(name) == "Flat" ? 10.0 : 300.0, 10, 200, 200},
                     {{"Text", QStringLiteral("MMMMMMMMMMMM")},
                      {"Rotation", QString::fromLatin1(rotation)},
                      {"HAlign", QStringLiteral("haCenter")},
                      {"VAlign", QStringLiteral("vaCenter")}});
    const QImage page = renderPageImage(prepareReport(style.document(), nullptr), 0, 96);
    // Unites every dark pixel inside a 200 × 200 object's area into one bounding box of the ink.
    auto inkBox = [&](double left) {
        QRect box;
        for (int y = int(T + 10); y < int(T + 210); ++y)
            for (int x = int(L + left); x < int(L + left + 200); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect flat = inkBox(10), up = inkBox(300);
    ASSERT_FALSE(flat.isEmpty());
    ASSERT_FALSE(up.isEmpty());
    // Unrotated text is a wide, short strip. At 90° the strip must stand upright, taller than
    // three times its width.
    EXPECT_GT(flat.width(), flat.height() * 3);
    EXPECT_GT(up.height(), up.width() * 3);
}

// A 120-pixel memo holds a single 50-character word with no spaces. The renderer must break it
// mid-word rather than clip it at the right edge.
TEST(Render, AWordWiderThanItsMemoBreaksInsteadOfBeingCut) {
    StyleBuilder style;
    style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("Address"), {10, 10, 120, 80},
                 {{"Text", QStringLiteral("WWWEXAMPLECOMabcdefghijklmnopqrstuvwxyz0123456789")}});
    const QImage page = renderPageImage(prepareReport(style.document(), nullptr), 0, 96);
    // Counts dark pixels in a horizontal band of the memo, spanning its full 120-pixel width.
    auto inkInRows = [&](double top, double bottom) {
        int ink = 0;
        for (int y = int(T + top); y < int(T + bottom); ++y)
            for (int x = int(L + 10); x < int(L + 130); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        return ink;
    };
    // The first band covers the first text line below the memo top (y = 10). The second band, from
    // 30 to 48, can only have ink if the word went on to a second line.
    EXPECT_GT(inkInRows(10, 28), 0);
    EXPECT_GT(inkInRows(30, 48), 0) << "the rest of the address on a second line";
}

// Long company names and addresses in memos shaped as the business-card styles have them
// (6.5 mm high field rows, 宋体): whatever does not fit is left out whole. No glyph may be cut
// by the memo's edge, so the last pixel rows and columns inside the memo stay clear of ink,
// while the text that is shown wraps at words and between Chinese characters.
TEST(Render, MemoTextIsShownInWholeLinesAndWholeCharacters) {
    const QString company = QStringLiteral("深圳市前海微众智能科技股份有限公司华南区域营销服务中心");
    const QString address =
        QStringLiteral("Room 1203, Building B, Kexing Science Park, Nanshan District, Shenzhen");
    struct Case {
        const char *name;
        QString text;
        bool wrap;
        double height; // pixels at 96 dpi
        QString vAlign;
        int linesAtLeast; // lines of text expected to show
    };
    // A height of 24.6 px (6.5 mm at 96 dpi) leaves room for a single line. 45 px leaves room for
    // two lines and part of a third, so the third must be dropped whole rather than shown cut.
    const Case cases[] = {
        {"one-line company field", company, false, 24.6, QStringLiteral("vaCenter"), 1},
        {"one-line address field", address, false, 24.6, QStringLiteral("vaCenter"), 1},
        {"wrapped company, room for two lines and a bit", company, true, 45, QStringLiteral("vaTop"), 2},
        {"wrapped address, room for two lines and a bit", address, true, 45, QStringLiteral("vaTop"), 2},
        {"wrapped company, centred", company, true, 45, QStringLiteral("vaCenter"), 2},
        {"wrapped address at the bottom", address, true, 45, QStringLiteral("vaBottom"), 2},
    };
    const double width = 180;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyleBuilder style;
        style.object({0}, QStringLiteral("TfrxMemoView"), QStringLiteral("Field"), {10, 10, width, c.height},
                     {{"Text", c.text},
                      {"Font.Name", QStringLiteral("宋体")},
                      {"Font.Height", QStringLiteral("-13")},
                      {"WordWrap", c.wrap ? QStringLiteral("True") : QStringLiteral("False")},
                      {"VAlign", c.vAlign}});
        // Rendering at 300 dpi (k = 3.125) makes a glyph cut by the memo edge visible as ink in
        // the outermost device pixel rows and columns.
        const double dpi = 300, k = dpi / 96;
        const QImage page = renderPageImage(prepareReport(style.document(), nullptr), 0, dpi);
        const QRect memo = QRectF(QPointF(L + 10, T + 10) * k, QSizeF(width, c.height) * k).toRect();
        auto inkIn = [&](const QRect &r) {
            int ink = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    ink += qGray(page.pixel(x, y)) < 160;
            return ink;
        };
        // The rows the text covers, as runs of inked pixel rows.
        int lines = 0;
        // Counts text lines as runs of inked pixel rows: a line begins each time an inked row
        // follows a clear one.
        bool inLine = false;
        for (int y = memo.top(); y <= memo.bottom(); ++y) {
            const bool inked = inkIn(QRect(memo.left(), y, memo.width(), 1)) > 0;
            lines += inked && !inLine;
            inLine = inked;
        }
        EXPECT_GE(lines, c.linesAtLeast);
        // Three device rows at the bottom, about one 96-dpi pixel, must be clear. The same holds
        // for the top rows and the right-hand columns below.
        EXPECT_EQ(inkIn(QRect(memo.left(), memo.bottom() - 2, memo.width(), 3)), 0)
            << "a line cut at the bottom";
        EXPECT_EQ(inkIn(QRect(memo.left(), memo.top(), memo.width(), 3)), 0) << "a line cut at the top";
        EXPECT_EQ(inkIn(QRect(memo.right() - 2, memo.top(), 3, memo.height())), 0)
            << "a character cut at the side";
    }
}

// Any barcode in `picture`, read by ZXing: its text, or nothing.
std::optional<std::string> readAnyBarcode(const QImage &picture) {
    // ZXing reads 8-bit luminance. bytesPerLine is passed as the row stride because QImage rows
    // may be padded beyond the width.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    // TryRotate lets the symbols drawn at 90, 180 and 270 degrees read back. TryHarder gives the
    // small or dense symbols more attempts.
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return result.text();
}

// Barcode objects of styles made elsewhere are drawn as real symbols, from a fixed text or a
// field of the record, turned as the style says, and read back; a kind we do not know keeps
// its framed box.
TEST(Render, BarcodeObjectsAreDrawnAsSymbolsThatReadBack) {
    struct Case {
        const char *className;
        const char *barType;
        QString text;        // Text or, in brackets, an expression
        const char *payload; // what reads back
        int rotation;
    };
    // The EAN-13 case gives twelve digits, and the reader returns thirteen, so the renderer must
    // add the check digit. The bracketed expression case must take "FIELD-7" from the record's
    // "code" field.
    const Case cases[] = {
        {"TfrxBarCodeView", "bcCode128", QStringLiteral("KODRIX-128"), "KODRIX-128", 0},
        {"TfrxBarCodeView", "bcCode39", QStringLiteral("CODE39"), "CODE39", 90},
        {"TfrxBarCodeView", "bcCodeEAN13", QStringLiteral("590123412345"), "5901234123457", 0},
        {"TfrxBarCodeView", "bcCode128", QStringLiteral("<D.\"code\">"), "FIELD-7", 180},
        {"TfrxBarcode2DView", "bcCodeQR", QStringLiteral("二维码 https://example.com"),
         "二维码 https://example.com", 0},
        {"TfrxBarcode2DView", "bcCodeDataMatrix", QStringLiteral("DM-12345"), "DM-12345", 270},
        {"TfrxBarCodeView", "bcCodePDF417", QStringLiteral("PDF417 text"), "PDF417 text", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.barType);
        StyleBuilder style;
        // Barcodes sit in a data band bound to dataset "D", so an expression can reach the record.
        // The 300-pixel band holds the 260-pixel square symbol whole.
        const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 300,
                                         {{"DataSetName", QStringLiteral("D")}});
        const bool expression = c.text.startsWith(u'<');
        style.object(band, QString::fromLatin1(c.className), QStringLiteral("Bar"), {20, 20, 260, 260},
                     {{"BarType", QString::fromLatin1(c.barType)},
                      {expression ? "Expression" : "Text", c.text},
                      {"Rotation", QString::number(c.rotation)}});
        auto data = std::make_shared<TableData>(QStringLiteral("D"), QStringList{QStringLiteral("code")},
                                                QList<QStringList>{{QStringLiteral("FIELD-7")}});
        const PreparedReport report = prepareReport(style.document(), data);
        ASSERT_EQ(report.pages.size(), 1u);
        // Exactly one page with one object. Without this, the crop below could land on something
        // other than the barcode.
        ASSERT_EQ(report.pages[0].objects.size(), 1u);
        EXPECT_FALSE(report.pages[0].objects[0].undrawable);
        const QImage page = renderPageImage(report, 0, 300);
        // The crop uses a 20-pixel margin so the symbol's quiet zone is included for ZXing.
        const auto read = readAnyBarcode(crop(page, QRectF(L + 20, T + 20, 260, 260), 300, 20));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.payload);
    }
    StyleBuilder unknown;
    // An unrecognised BarType must not be guessed at: the prepared object is marked undrawable, so
    // it stays a framed box.
    unknown.object({0}, QStringLiteral("TfrxBarCodeView"), QStringLiteral("Bar"), {20, 20, 100, 60},
                   {{"BarType", QStringLiteral("bcCodeNobodyKnows")}, {"Text", QStringLiteral("1")}});
    const PreparedReport report = prepareReport(unknown.document(), nullptr);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_TRUE(report.pages[0].objects.at(0).undrawable);
}

// The pictures a run composes from a code: colours from a picture, a background, logos, a code
// laid see-through on a picture. Each is `side` pixels square.
QImage composedCode(const char *kind, int side) {
    // Every composed picture starts from the same "COMPOSED" QR code. Darkness is read from that
    // code, so every variant keeps the same module layout.
    const QImage code = qrPicture("COMPOSED", side).convertToFormat(QImage::Format_RGB32);
    const auto dark = [&](int x, int y) { return qGray(code.pixel(x, y)) < 128; };
    QImage out(side, side, QImage::Format_RGB32);
    const QByteArray k(kind);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // This gradient depends on x and y. The gradient and white-transparent kinds put it
            // under the light modules, so those pictures have many light colours, not one.
            const QRgb background = qRgb(255 - x / 3, 200 + y / 6, 120 + (x + y) / 6); // a warm gradient
            QRgb p = dark(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Each kind matches at most one branch. "black and white" and the logo kinds match
            // none, so their pixels stay pure black and white.
            if (k == "uniform colours")
                p = dark(x, y) ? qRgb(20, 40, 160) : qRgb(250, 240, 120);
            else if (k == "picture colours")
                p = dark(x, y) ? QColor::fromHsv((x * 300 / side) % 360, 220, 180).rgb()
                               : qRgb(255, 255, 255);
            else if (k == "gradient background")
                p = dark(x, y) ? qRgb(20, 40, 160) : background;
            else if (k == "white-transparent code")
                p = dark(x, y) ? qRgb(0, 0, 0) : background;
            out.setPixel(x, y, p);
        }
    // The logo square is a quarter of the side and centred. For side 300 it is (112,112,75,75).
    const QRect logo(side * 3 / 8, side * 3 / 8, side / 4, side / 4);
    const std::pair<const char *, QColor> logos[] = {
        {"red", QColor(220, 20, 30)}, {"green", QColor(20, 170, 40)}, {"blue", QColor(30, 60, 220)}};
    for (const auto &[name, colour] : logos) {
        QPainter painter(&out);
        // The kind string must name the colour exactly, for example "opaque red logo". Only that
        // one of the three logos is painted.
        if (k == QByteArray("opaque ") + name + " logo")
            painter.fillRect(logo, colour);
        if (k == QByteArray("transparent ") + name + " logo") {
            // A round logo whose edge and middle let the code show through.
            QRadialGradient fade(logo.center(), logo.width() / 2.0);
            // Alpha 140 at the centre, full at 0.7 of the radius and 0 at the edge, so code
            // modules stay visible through the middle and the rim of the logo.
            fade.setColorAt(0, QColor(colour.red(), colour.green(), colour.blue(), 140));
            fade.setColorAt(0.7, colour);
            fade.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fade);
            painter.drawEllipse(logo);
        }
    }
    return out;
}

// The mean colour of each cell of an n × n grid.
QList<QColor> cellColours(const QImage &picture, int n) {
    QList<QColor> cells;
    for (int cy = 0; cy < n; ++cy)
        for (int cx = 0; cx < n; ++cx) {
            long long r = 0, g = 0, b = 0, count = 0;
            for (int y = cy * picture.height() / n; y < (cy + 1) * picture.height() / n; ++y)
                for (int x = cx * picture.width() / n; x < (cx + 1) * picture.width() / n; ++x) {
                    const QRgb p = picture.pixel(x, y);
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++count;
                }
            cells << QColor(int(r / count), int(g / count), int(b / count));
        }
    return cells;
}

// Each composed kind is tried as both JPEG and lossless. Only the two plain codes may be
// recognised as two-colour pictures. Every kind must still print with its colours and layout
// unchanged.
TEST(Render, PicturesPrintAsTheyAreUnlessTheyAreCertainlyPlainCodes) {
    const int side = 300;
    const double objectSide = 200; // pixels at 96 dpi
    const double dpi = 300;
    struct Case {
        const char *kind;
        bool plain; // a code of two colours: drawn as a sharp two-colour mask
    };
    const Case cases[] = {
        {"black and white", true},         {"uniform colours", true},
        {"picture colours", false},        {"gradient background", false},
        {"opaque red logo", false},        {"opaque green logo", false},
        {"opaque blue logo", false},       {"transparent red logo", false},
        {"transparent green logo", false}, {"transparent blue logo", false},
        {"white-transparent code", false},
    };
    // "BMP" stands for any lossless source. The JPEG case goes through the run's own encoder, so
    // its artefacts are the ones twoColourPicture must tolerate.
    const std::pair<const char *, PictureFormat> formats[] = {{"JPG", PictureFormat::Jpeg},
                                                              {"BMP", PictureFormat::Lossless}};
    for (const Case &c : cases)
        for (const auto &[formatName, format] : formats) {
            SCOPED_TRACE(std::string(c.kind) + " as " + formatName);
            const QImage written = composedCode(c.kind, side);
            const QImage picture = format == PictureFormat::Jpeg ? jpegRoundTrip(written) : written;
            // Recognition must follow the case's plain flag for both formats. With
            // PictureFormat::Unknown, it must never recognise a picture.
            EXPECT_EQ(twoColourPicture(picture, format).has_value(), c.plain);
            EXPECT_FALSE(twoColourPicture(picture, PictureFormat::Unknown).has_value())
                << "a picture of a kind the renderer does not know is drawn as it is";

            auto data =
                std::make_shared<TableData>(QStringLiteral("D"), QStringList{QStringLiteral("filename")},
                                            QList<QStringList>{{QStringLiteral("a")}});
            data->setPictures({picture}, format);
            // labelSheet places the record's picture at (20,10) in its band, with side objectSide.
            // The crop below takes exactly that square, with no margin.
            const QImage page = renderPageImage(prepareReport(labelSheet(objectSide), data), 0, dpi);
            const QImage printed = crop(page, QRectF(L + 20, T + 10, objectSide, objectSide), dpi, 0);
            // The reference is the source picture scaled to the printed size without smoothing.
            // Module edges land within a dot of the printed ones.
            const QImage expected =
                picture.scaled(printed.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            // Over the whole picture the colours agree closely (module edges may fall a dot apart).
            const QList<QColor> whole = cellColours(printed, 1), wholeExpected = cellColours(expected, 1);
            // The whole-picture mean may differ by at most 6 per channel. Sharpening a two-colour
            // code or flattening a composed picture would shift it further.
            EXPECT_TRUE(near(whole[0], wholeExpected[0], 6))
                << whole[0].name().toStdString() << " for " << wholeExpected[0].name().toStdString();
            // And no part of it changed its colour: a logo keeps its red, a background its gradient.
            const QList<QColor> cells = cellColours(printed, 8), cellsExpected = cellColours(expected, 8);
            for (int i = 0; i < cells.size(); ++i)
                EXPECT_TRUE(near(cells[i], cellsExpected[i], 24))
                    << "cell " << i << ": " << cells[i].name().toStdString() << " for "
                    << cellsExpected[i].name().toStdString();
            if (c.plain) {
                // Only for plain codes: the sharp two-colour version must still decode to the
                // original payload.
                const auto bytes = kodrix::decodeQrBytes(printed);
                ASSERT_TRUE(bytes.ok()) << bytes.error().toStdString();
                EXPECT_EQ(*bytes, QByteArray("COMPOSED"));
            }
        }
}

TEST(Render, TwoColourPicturesAreKnownForCertainOnly) {
    // A single pixel with alpha 100 must be enough to refuse the picture, even though the rest is
    // an opaque code.
    QImage halfTransparent = qrPicture("alpha", 100).convertToFormat(QImage::Format_ARGB32);
    halfTransparent.setPixel(0, 0, qRgba(255, 255, 255, 100));
    QImage oneStray = qrPicture("stray", 200).convertToFormat(QImage::Format_RGB32);
    // One red pixel in an otherwise clean lossless code: a third colour, so the picture is not
    // two-colour.
    oneStray.setPixel(100, 100, qRgb(255, 0, 0));
    // A code written as JPEG by another writer (stronger compression, colour halved) is not
    // the run's own: it cannot be told apart from a composed picture, so it is drawn as it is.
    QByteArray foreign;
    {
        QBuffer buffer(&foreign);
        buffer.open(QIODevice::WriteOnly);
        // Saved by Qt's own JPEG writer at quality 40, instead of through kodrix::jpeg. The test
        // expects this to be refused.
        qrPicture("foreign", 200).save(&buffer, "JPG", 40);
    }
    QImage flat(50, 50, QImage::Format_RGB32);
    // A single colour throughout has no dark and light pair, so it must be refused.
    flat.fill(qRgb(200, 10, 10));
    struct Case {
        const char *name;
        QImage picture;
        PictureFormat format;
        std::optional<std::pair<QColor, QColor>> colours; // light, dark
    };
    const Case cases[] = {
        {"black and white bitmap", qrPicture("plain", 200), PictureFormat::Lossless,
         std::pair{QColor(Qt::white), QColor(Qt::black)}},
        {"run's JPEG of a code", jpegRoundTrip(qrPicture("jpeg", 300)), PictureFormat::Jpeg,
         std::pair{QColor(Qt::white), QColor(Qt::black)}},
        {"run's JPEG of a coloured code",
         jpegRoundTrip(recoloured(qrPicture("colour", 200), qRgb(20, 40, 160), qRgb(250, 240, 120))),
         PictureFormat::Jpeg, std::pair{QColor(250, 240, 120), QColor(20, 40, 160)}},
        {"bitmap with one stray pixel", oneStray, PictureFormat::Lossless, std::nullopt},
        {"code with a see-through pixel", halfTransparent, PictureFormat::Lossless, std::nullopt},
        {"another writer's JPEG", QImage::fromData(foreign, "JPG"), PictureFormat::Jpeg, std::nullopt},
        {"one colour", flat, PictureFormat::Lossless, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // If a picture is accepted, it must come back as a one-bit image of the same size. Colour
        // table entry 0 must be the light colour and entry 1 the dark one, each within 4 per
        // channel, and it must still decode as a QR code.
        const std::optional<QImage> mono = twoColourPicture(c.picture, c.format);
        ASSERT_EQ(mono.has_value(), c.colours.has_value());
        if (!mono)
            continue;
        EXPECT_EQ(mono->format(), QImage::Format_Mono);
        EXPECT_EQ(mono->size(), c.picture.size());
        EXPECT_TRUE(near(QColor(mono->colorTable().value(0)), c.colours->first, 4));
        EXPECT_TRUE(near(QColor(mono->colorTable().value(1)), c.colours->second, 4));
        EXPECT_TRUE(kodrix::decodeQrBytes(mono->convertToFormat(QImage::Format_RGB32)).ok());
    }
}

TEST(Render, CodePicturesAreNeverSmoothed) {
    // A 2 × 2 checker: black on the diagonal, white elsewhere. Stretched to 100 × 100 without
    // smoothing, it becomes four solid 50-pixel squares.
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(0, 0, 0));
    checker.setPixel(1, 1, qRgb(0, 0, 0));
    checker.setPixel(1, 0, qRgb(255, 255, 255));
    checker.setPixel(0, 1, qRgb(255, 255, 255));
    StyleBuilder style;
    const NodePath band = style.band(QStringLiteral("TfrxMasterData"), QStringLiteral("Data"), 0, 100,
                                     {{"DataSetName", QStringLiteral("D")}});
    style.object(band, QStringLiteral("TfrxPictureView"), QStringLiteral("Code"), {0, 0, 100, 100},
                 {{"Description", kCodeDescription}});
    // One record with no fields. The only thing it supplies is the picture.
    auto data = std::make_shared<TableData>(QStringLiteral("D"), QStringList{}, QList<QStringList>{{}});
    data->setPictures({checker});
    const QImage page = renderPageImage(prepareReport(style.document(), data), 0, 96);
    int grey = 0;
    // Scans the inner 96 × 96 of the square, keeping 3 pixels from each side, so the object's
    // frame does not count as grey.
    for (int y = 2; y < 98; ++y)
        for (int x = 2; x < 98; ++x) {
            const int g = qGray(page.pixel(int(L) + 1 + x, int(T) + 1 + y));
            if (g > 10 && g < 245)
                ++grey;
        }
    // Smoothing would blur the 2 × 2 picture into a gradient over the whole square.
    EXPECT_LT(grey, 2 * 100 * 2);
}

TEST(Render, ACodePictureReadsBackAtPrintScales) {
    struct Case {
        double side; // picture object side, pixels at 96 dpi
        double dpi;
    };
    // The sizes and resolutions pair large and small objects with high and low dpi. 160 px at 72
    // dpi gives the fewest device pixels per module.
    const Case cases[] = {{160, 300}, {97, 203}, {120, 600}, {160, 72}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " px at " + std::to_string(c.dpi) + " dpi");
        // Two records sit side by side on one page. The first label's square, at (L + 20, T + 10),
        // must read back as "KODRIX-0".
        const PreparedReport report = prepareReport(labelSheet(c.side), labelRecords(2, 300));
        ASSERT_EQ(report.pages.size(), 1u);
        const QImage page = renderPageImage(report, 0, c.dpi);
        const QImage code = crop(page, QRectF(L + 20, T + 10, c.side, c.side), c.dpi);
        const auto bytes = kodrix::decodeQrBytes(code);
        ASSERT_TRUE(bytes.ok()) << bytes.error().toStdString();
        EXPECT_EQ(*bytes, QByteArray("KODRIX-0"));
    }
}

TEST(Render, AMissingRecordPictureLeavesAnEmptyFrame) {
    // One record whose "filename" column is set, but setPictures is never called, so the picture
    // object has nothing to draw.
    auto data = std::make_shared<TableData>(QStringLiteral("D"), QStringList{QStringLiteral("filename")},
                                            QList<QStringList>{{QStringLiteral("a")}});
    const QImage page = renderPageImage(prepareReport(labelSheet(100), data), 0, 96);
    // x = L + 20 is the picture object's left edge, where the frame is drawn. Fifty pixels further
    // in, the square must be pure white.
    EXPECT_LT(qGray(page.pixel(int(L + 20), int(T + 60))), 200) << "the frame";
    EXPECT_EQ(qGray(page.pixel(int(L + 70), int(T + 60))), 255) << "nothing inside";
}

TEST(Render, StyleFontsMapToInstalledFontsWithChineseGlyphs) {
    struct Case {
        const char *family;
        char32_t character;
    };
    // Each pair names a style family and a character it must be able to show. "No Such Font"
    // checks that an unknown family still maps to a font with Chinese glyphs.
    const Case cases[] = {
        {"宋体", U'二'}, {"黑体", U'维'},           {"Arial", U'码'},
        {"Arial", U'Ж'}, {"Times New Roman", U'A'}, {"No Such Font", U'码'},
    };
    for (const Case &c : cases) {
        FontSetup setup;
        setup.family = QString::fromUtf8(c.family);
        const QFontMetricsF metrics(mappedFont(setup));
        // inFontUcs4 asks whether the mapped font itself has the glyph. Font fallback at paint
        // time would hide a missing glyph from a rendered image.
        EXPECT_TRUE(metrics.inFontUcs4(c.character))
            << c.family << " U+" << std::hex << uint32_t(c.character);
    }
}

TEST(Render, EveryCollectedStyleRendersEveryPage) {
    // KODRIX_REPORT_CORPUS is a folder path given to the build. Both upper- and lower-case .fr3
    // files are collected.
    const QDir corpus(QStringLiteral(KODRIX_REPORT_CORPUS));
    for (const QString &name :
         corpus.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.FR3")}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const auto doc = readFr3File(corpus.filePath(name));
        ASSERT_TRUE(doc.ok());
        // Prepared without data, so data bands come out as the style leaves them. Every page must
        // still render; 24 dpi keeps a large corpus quick.
        const PreparedReport report = prepareReport(*doc, nullptr);
        ASSERT_FALSE(report.pages.empty());
        for (int p = 0; p < static_cast<int>(report.pages.size()); ++p)
            EXPECT_FALSE(renderPageImage(report, p, 24).isNull());
        // What stays a framed box is in the preview's note, each kind once.
        const std::vector<QString> &noted = report.undrawn.classes;
        // A set smaller than the list would mean a class was noted twice in the preview's note.
        EXPECT_EQ(std::set<QString>(noted.begin(), noted.end()).size(), noted.size());
        for (const PreparedPage &page : report.pages)
            for (const PreparedObject &o : page.objects)
                if (const Node *node = doc->find(o.setup.name); o.undrawable && node)
                    EXPECT_NE(std::find(noted.begin(), noted.end(), node->className()), noted.end())
                        << o.setup.name.toStdString();
        // Their barcode objects are drawn as symbols, not left as framed boxes.
        for (const PreparedPage &page : report.pages)
            for (const PreparedObject &o : page.objects)
                if (!o.setup.barType.isEmpty()) {
                    SCOPED_TRACE(o.setup.name.toStdString() + " " + o.setup.barType.toStdString());
                    EXPECT_FALSE(o.undrawable);
                    // A scratch 400 × 400 canvas: only paintBarcode's success is checked, not what
                    // it paints.
                    QImage canvas(400, 400, QImage::Format_RGB32);
                    QPainter painter(&canvas);
                    EXPECT_TRUE(paintBarcode(painter, o.setup));
                }
    }
}

TEST(Pdf, ALabelSheetIsSmallAndItsCodesReadBackFromTheFile) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The PDF is read back by rasterising it with pdftoppm. Without that tool, the test is skipped
    // rather than failed.
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    struct Case {
        const char *name;
        QRgb dark, light;
    };
    const Case cases[] = {
        {"black and white codes", qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {"coloured codes", qRgb(20, 40, 160), qRgb(250, 240, 120)},
    };
    // The same sheet is built twice: once with black-and-white codes, once recoloured. The colour
    // check at the end then has a reference for both colour pairs.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kodrix::test::TempFolder folder;
        // 20 labels of 40 mm: five rows of three on page 1, the rest on page 2.
        const double side = 40 * kPixelsPerMm;
        // With 40 mm labels, three columns fit across and five rows down. Fifteen labels land on
        // page 1 and five on page 2.
        const PreparedReport report = prepareReport(labelSheet(side), labelRecords(20, 300, c.dark, c.light));
        ASSERT_EQ(report.pages.size(), 2u);
        const QString pdf = folder.file(QStringLiteral("标签.pdf"));
        // The file name is Chinese, so the write must work with non-ASCII paths. The folder
        // listing afterwards must hold nothing but the PDF.
        const auto written = writePdf(report, pdf);
        ASSERT_TRUE(written.ok()) << written.error().toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("标签.pdf")})
            << "no temporary file is left";
        // Code pictures go in as one-bit masks or losslessly packed pictures of their two clean
        // colours: as the JPEGs they came from, they take some 30 KB each.
        EXPECT_LT(QFileInfo(pdf).size(), 150 * 1024);

        const double dpi = 200;
        QProcess render;
        // pdftoppm names its output "page-1.png", "page-2.png" from the given prefix, at 200 dpi.
        render.start(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                                folder.file(QStringLiteral("page"))});
        ASSERT_TRUE(render.waitForFinished(60000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().constData();
        const QImage page2 = QImage(folder.file(QStringLiteral("page-2.png")));
        ASSERT_FALSE(page2.isNull());
        // A4's 210 mm at 200 dpi is about 1654 pixels. The 2-pixel tolerance covers rounding.
        EXPECT_NEAR(page2.width(), 210 / 25.4 * dpi, 2);
        const QImage page1 = QImage(folder.file(QStringLiteral("page-1.png")));
        // Three columns share the 190 mm between the 10 mm side margins.
        const double columnWidth = 190 * kPixelsPerMm / 3;
        const double rowHeight = side + 34; // the band stretches to the memo below the picture
        struct Label {
            int row, column;
            QByteArray payload;
        };
        // Label (row r, column c) holds record 3r + c, so row 4, column 1 is record 13,
        // "KODRIX-13".
        for (const Label &l : {Label{0, 0, "KODRIX-0"}, Label{0, 2, "KODRIX-2"}, Label{4, 1, "KODRIX-13"}}) {
            const QRectF where(L + l.column * columnWidth + 20, T + l.row * rowHeight + 10, side, side);
            const auto bytes = kodrix::decodeQrBytes(crop(page1, where, dpi));
            ASSERT_TRUE(bytes.ok()) << l.payload.constData() << ": " << bytes.error().toStdString();
            EXPECT_EQ(*bytes, l.payload);
        }
        const auto last =
            kodrix::decodeQrBytes(crop(page2, QRectF(L + columnWidth + 20, T + 10, side, side), dpi));
        ASSERT_TRUE(last.ok());
        EXPECT_EQ(*last, QByteArray("KODRIX-16"));
        // The colours are kept: the first code's top-left finder centre (module 7.5 of 29, a
        // version 1 code with its four-module margin) and the margin's corner.
        const double s = dpi / 96.0;
        // A version 1 code is 21 modules plus a 4-module margin on each side, 29 in all. The
        // finder's centre lies 4 + 3.5 = 7.5 modules in, which on a 40 mm side is about 39 px at
        // 96 dpi.
        const QPointF finder = QPointF(L + 20, T + 10) + QPointF(1, 1) * (side * 7.5 / 29);
        EXPECT_TRUE(near(page1.pixelColor((finder * s).toPoint()), QColor(c.dark)))
            << page1.pixelColor((finder * s).toPoint()).name().toStdString();
        // 1.5 modules from the corner lies inside the margin, so this pixel must show the light
        // colour, not white by default.
        const QPointF margin = QPointF(L + 20, T + 10) + QPointF(1, 1) * (side * 1.5 / 29);
        EXPECT_TRUE(near(page1.pixelColor((margin * s).toPoint()), QColor(c.light)))
            << page1.pixelColor((margin * s).toPoint()).name().toStdString();
    }
}

TEST(Pdf, AWrittenFileIsReplacedWholeOrKeptAsItWas) {
    kodrix::test::TempFolder folder;
    const QString pdf = folder.file(QStringLiteral("标签.pdf"));
    auto pageCount = [&] {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        // Counts page objects by their "/Type /Page" entries. The lookahead excludes "/Pages", the
        // page tree node, and Latin-1 keeps every byte a single character. Returns -1 when there
        // is no readable file.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
        return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
    };
    ASSERT_TRUE(writePdf(prepareReport(labelSheet(100), labelRecords(3, 100)), pdf).ok());
    ASSERT_EQ(pageCount(), 1);
    // Written again over itself: the new file.
    const PreparedReport twoPages = prepareReport(labelSheet(600), labelRecords(6, 100));
    ASSERT_EQ(twoPages.pages.size(), 2u);
    const auto again = writePdf(twoPages, pdf);
    ASSERT_TRUE(again.ok()) << again.error().toStdString();
    EXPECT_EQ(pageCount(), 2);
    // A write that cannot finish (its temporary file cannot be made) keeps the file there was.
    ASSERT_TRUE(QDir().mkpath(pdf + QStringLiteral(".tmp")));
    const auto failed = writePdf(prepareReport(labelSheet(100), labelRecords(3, 100)), pdf);
    ASSERT_FALSE(failed.ok());
    // The error must name the target path, and the earlier two-page file must still be intact.
    EXPECT_TRUE(failed.error().contains(pdf));
    EXPECT_EQ(pageCount(), 2);
}

TEST(Pdf, AnUnwritableTargetIsReportedAndNothingIsLeft) {
    const PreparedReport report = prepareReport(labelSheet(100), nullptr);
    // The target's folder does not exist. The write must fail with an error that names the full
    // target path.
    const auto status = writePdf(report, QStringLiteral("/nonexistent-folder/x.pdf"));
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().contains(QStringLiteral("/nonexistent-folder/x.pdf")));
}
