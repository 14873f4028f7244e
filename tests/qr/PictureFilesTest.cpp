/*
 * Tests the picture file layer. pictureTypeOfFile picks a kind from the last three letters of a
 * name. loadpic reads a file of that kind into an RGB32 QImage, or returns a picture_text message
 * with the path filled in. savepic writes a name plus its extension into a folder, and the stretch
 * functions resize by repeating or dropping pixels. The helpers build seeded pictures, write JPEGs
 * straight through libjpeg, patch BMP and PNG header fields and read JPEG headers back. That lets
 * the tests check the stored form as well as the pixels. Each test works in its own TempFolder.
 */
#include "picture/PictureFiles.h"

#include "picture/PictureTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QSet>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace kodrix {
namespace {

using test::TempFolder;

// The seed fixes the generator, so equal arguments give equal pixels. bounded(256) excludes 256,
// so each channel takes a value from 0 to 255.
QImage randomPicture(int width, int height, quint32 seed) {
    QImage picture(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    return picture;
}

// A 29 × 29 pattern of black and white modules.
QImage twoColourCode() {
    // A module is dark when (7x + 13y) mod 3 is 0: (0,0) is dark, while (1,0) gives 7 mod 3 = 1
    // and is white. The pattern has exactly two colours, which the PNG palette case relies on.
    QImage code(29, 29, QImage::Format_RGB32);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x)
            code.setPixel(x, y, (x * 7 + y * 13) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return code;
}

// The CRC-32 a PNG chunk ends with, over its type and data, big-endian.
QByteArray pngChunkCrc(const QByteArray &typeAndData) {
    // The reflected CRC-32 used by PNG, one bit at a time. 0u - (crc & 1) is all ones when the low
    // bit is set and zero otherwise, so the polynomial is XORed in without a branch. The register
    // starts at all ones and is inverted at the end.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : typeAndData) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    const char bytes[] = {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                          static_cast<char>(crc >> 8), static_cast<char>(crc)};
    return QByteArray(bytes, 4);
}

// Distinct pixel values, used to show that stretching adds no blended colours.
QSet<QRgb> coloursOf(const QImage &picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours;
}

// Both pictures are converted to RGB32 first, so indexed, grey or ARGB storage does not count as a
// difference, only size and pixel values.
bool samePixels(const QImage &a, const QImage &b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A JPEG written by libjpeg itself from raw samples, for the colour spaces we must read.
QByteArray rawJpeg(int width, int height, J_COLOR_SPACE space, int components,
                   const std::vector<JSAMPLE> &samples) {
    // The default error manager from jpeg_std_error ends the process on an error, so this helper
    // expects valid arguments.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    // jpeg_set_defaults must follow in_color_space because it picks the stored colour space from
    // it. For JCS_CMYK that gives an Adobe-marked CMYK file.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are packed width × components samples apart: row 3 of a 16-wide CMYK picture starts
        // at 3 × 16 × 4 = 192. The const_cast is needed because jpeg_write_scanlines takes
        // non-const rows.
        auto *row = const_cast<JSAMPLE *>(samples.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest allocated the buffer, so it is released with free once its bytes are copied.
    std::free(buffer);
    return bytes;
}

struct JpegHeader {
    // Collected in file order and ends with 0xDA (start of scan) when the walk reaches it.
    std::vector<int> markers; // every marker before the scan
    int components = 0;
    int precision = 0;
    // For example, 0x11 is 1 × 1, meaning the component is stored at full resolution.
    std::vector<int> sampling;       // h << 4 | v per component
    std::vector<int> luminanceTable; // natural order
};

// First walks the segments by hand to record the marker order, then lets libjpeg parse the header
// for the component count, precision, sampling factors and quantisation table 0.
JpegHeader readJpegHeader(const QByteArray &bytes) {
    JpegHeader header;
    // The walk starts at offset 2, just past SOI, and needs four bytes for a marker and its
    // length. It stops at the first byte that is not 0xFF.
    for (qsizetype at = 2; at + 4 <= bytes.size() && static_cast<uchar>(bytes[at]) == 0xFF;) {
        const int marker = static_cast<uchar>(bytes[at + 1]);
        header.markers.push_back(marker);
        if (marker == 0xDA)
            break;
        // The big-endian segment length counts its own two bytes but not the marker, so the next
        // marker is 2 + length bytes on.
        at += 2 + (static_cast<uchar>(bytes[at + 2]) << 8 | static_cast<uchar>(bytes[at + 3]));
    }
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    jpeg_read_header(&info, TRUE);
    header.components = info.num_components;
    header.precision = info.data_precision;
    for (int c = 0; c < info.num_components; ++c)
        header.sampling.push_back(info.comp_info[c].h_samp_factor << 4 | info.comp_info[c].v_samp_factor);
    for (int i = 0; i < DCTSIZE2; ++i)
        header.luminanceTable.push_back(info.quant_tbl_ptrs[0]->quantval[i]);
    jpeg_destroy_decompress(&info);
    return header;
}

// Only the last three letters count, in any case. So "jpg" alone is a JPEG, while "pg", ".jpeg"
// and "a.jpg.txt" have no kind.
TEST(PictureFiles, KindIsTheLastThreeLettersInAnyCase) {
    using T = PictureType;
    const std::vector<std::pair<QString, std::optional<PictureType>>> cases = {
        {"a.jpg", T::Jpeg},         {"a.JPG", T::Jpeg},      {"a.Jpg", T::Jpeg},
        {"图片/照片.jPg", T::Jpeg}, {"a.bmp", T::Bitmap},    {"A.BMP", T::Bitmap},
        {"a.jpeg", std::nullopt},   {"a.gif", std::nullopt}, {"a.jpg.txt", std::nullopt},
        {"a.png", T::Png},          {"B.PnG", T::Png},       {"c.svg", T::Svg},
        {"jpg", T::Jpeg},           {"pg", std::nullopt},    {"", std::nullopt},
    };
    for (const auto &[path, kind] : cases)
        EXPECT_EQ(pictureTypeOfFile(path), kind) << path.toStdString();
}

// The same JPEG bytes load fully under any casing of .jpg. Under .jpeg or .gif, loadpic succeeds
// with an empty picture without reading the file, which the missing .gif file confirms.
TEST(PictureFiles, LoadpicGoesByTheNameOnly) {
    const TempFolder folder;
    const QImage picture = randomPicture(40, 30, 1);
    const QByteArray jpeg = encodeJpeg(picture);
    const struct {
        const char *name;
        QSize size;
    } cases[] = {
        {"a.jpg", {40, 30}}, {"a.JPG", {40, 30}}, {"a.Jpg", {40, 30}}, {"a.jpeg", {0, 0}}, {"a.gif", {0, 0}}};
    for (const auto &c : cases) {
        folder.write(c.name, jpeg);
        const Result<QImage> loaded = loadpic(folder.file(c.name));
        ASSERT_TRUE(loaded.ok()) << c.name << ": " << loaded.error().toStdString();
        EXPECT_EQ(loaded->size(), c.size) << c.name;
    }
    const Result<QImage> missingGif = loadpic(folder.file("不存在.gif"));
    ASSERT_TRUE(missingGif.ok()) << "a name of no picture kind never touches the file";
    EXPECT_TRUE(missingGif->isNull());
}

// The extension is written exactly as given, with its case kept in the file name. JPEG files start
// FF D8 FF, bitmaps "BM" and PNGs 0x89 "PNG". An empty type, ".JPEG" and ".SVG" fail and create no
// file, though SVG can be read.
TEST(PictureFiles, SavepicWritesTheKindOfItsPictureType) {
    const QImage picture = randomPicture(20, 10, 2);
    const struct {
        const char *type;
        const char *signature; // nullptr: nothing is written
    } cases[] = {{".jpg", "\xFF\xD8\xFF"}, {".JPG", "\xFF\xD8\xFF"}, {".Bmp", "BM"}, {".BMP", "BM"},
                 {".PNG", "\x89PNG"},      {".png", "\x89PNG"},      {"", nullptr},  {".JPEG", nullptr},
                 {".SVG", nullptr}};
    for (const auto &c : cases) {
        const TempFolder folder;
        const Status saved = savepic(folder.path(), QStringLiteral("编号 1"), picture, c.type);
        const QStringList written = QDir(folder.path()).entryList(QDir::Files);
        if (c.signature) {
            ASSERT_TRUE(saved.ok()) << c.type << ": " << saved.error().toStdString();
            EXPECT_EQ(written, QStringList{QStringLiteral("编号 1") + c.type});
            EXPECT_TRUE(folder.read(written.value(0)).startsWith(c.signature)) << c.type;
        } else {
            EXPECT_FALSE(saved.ok()) << c.type;
            EXPECT_TRUE(written.isEmpty()) << c.type;
        }
    }
}

TEST(PictureFiles, SavepicIntoAMissingFolderFails) {
    const TempFolder folder;
    // The target is a subfolder that does not exist. The error text carries the full path savepic
    // tried to write.
    const Status saved = savepic(folder.file("没有/"), "a", randomPicture(4, 4, 3), ".BMP");
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().contains(folder.file("没有/a.BMP")));
}

// SOF0 (0xC0) marks a baseline frame and SOF2 (0xC2) a progressive one. Three components at 8
// bits, each with sampling 0x11, mean 24-bit colour with no chroma subsampling.
TEST(PictureFiles, JpegIsBaselineQuality90TwentyFourBitWithoutChromaSubsampling) {
    const JpegHeader header = readJpegHeader(encodeJpeg(randomPicture(48, 32, 4)));
    EXPECT_NE(std::find(header.markers.begin(), header.markers.end(), 0xC0), header.markers.end()) << "SOF0";
    EXPECT_EQ(std::find(header.markers.begin(), header.markers.end(), 0xC2), header.markers.end())
        << "progressive";
    EXPECT_EQ(header.components, 3);
    EXPECT_EQ(header.precision, 8);
    EXPECT_EQ(header.sampling, (std::vector<int>{0x11, 0x11, 0x11}));

    // The standard luminance table scaled for quality 90 (factor 20 %).
    const int standard[DCTSIZE2] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    std::vector<int> expected;
    // libjpeg scales by 200 − 2 × quality percent, here 20, rounds, and keeps at least 1. For
    // example 16 gives (320 + 50) / 100 = 3, and 11 gives 270 / 100 = 2.
    for (int value : standard)
        expected.push_back(std::max(1, (value * 20 + 50) / 100));
    EXPECT_EQ(header.luminanceTable, expected);
}

// Without chroma subsampling, a one-pixel red line keeps its colour. The checks look at rows 4, 12
// and 20, the middle of each 8-row block. Column 15 must keep its green, so the red does not bleed
// two pixels across.
TEST(PictureFiles, JpegKeepsAOnePixelColouredLineSharp) {
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 32; ++y)
        picture.setPixel(13, y, qRgb(220, 0, 0));
    const TempFolder folder;
    ASSERT_TRUE(savepic(folder.path(), "line", picture, ".JPG").ok());
    const Result<QImage> loaded = loadpic(folder.file("line.JPG"));
    ASSERT_TRUE(loaded.ok());
    for (int y = 4; y < 28; y += 8) {
        const QRgb line = loaded->pixel(13, y);
        EXPECT_GT(qRed(line), 170) << y;
        EXPECT_LT(qGreen(line), 60) << y;
        EXPECT_LT(qBlue(line), 60) << y;
        EXPECT_GT(qGreen(loaded->pixel(15, y)), 200) << "the white beside it stays white";
    }
}

// Both are read into RGB32. The grey level of 90 may move by 2 through JPEG rounding.
TEST(PictureFiles, ReadsGreyAndCmykJpegs) {
    const TempFolder folder;
    folder.write("grey.jpg", rawJpeg(16, 16, JCS_GRAYSCALE, 1, std::vector<JSAMPLE>(16 * 16, 90)));
    // Adobe CMYK stores ink inverted: full magenta and yellow, no cyan or black, is red.
    std::vector<JSAMPLE> red;
    for (int i = 0; i < 16 * 16; ++i)
        red.insert(red.end(), {255, 0, 0, 255});
    folder.write("cmyk.jpg", rawJpeg(16, 16, JCS_CMYK, 4, red));

    const Result<QImage> grey = loadpic(folder.file("grey.jpg"));
    ASSERT_TRUE(grey.ok()) << grey.error().toStdString();
    EXPECT_EQ(grey->format(), QImage::Format_RGB32);
    EXPECT_NEAR(qRed(grey->pixel(8, 8)), 90, 2);
    EXPECT_NEAR(qBlue(grey->pixel(8, 8)), 90, 2);

    const Result<QImage> cmyk = loadpic(folder.file("cmyk.jpg"));
    ASSERT_TRUE(cmyk.ok()) << cmyk.error().toStdString();
    EXPECT_GT(qRed(cmyk->pixel(8, 8)), 240);
    EXPECT_LT(qGreen(cmyk->pixel(8, 8)), 15);
    EXPECT_LT(qBlue(cmyk->pixel(8, 8)), 15);
}

// A valid 24-bit bitmap of 4 × 2 with its header fields patched.
QByteArray patchedBitmap(int at, qint32 value) {
    QByteArray bytes = encodeBitmap(randomPicture(4, 2, 5));
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Each case must fail with its exact message, and the message kind depends on the format. A PNG
// cut in half reports kNotAPicture, while a cut JPEG or bitmap reports kTruncated. A bitmap of
// headers only counts as truncated, and an SVG without a size is not a picture.
TEST(PictureFiles, BrokenTruncatedAndHugeFilesAreErrors) {
    const QByteArray jpeg = encodeJpeg(randomPicture(64, 64, 6));
    QByteArray hugeJpeg = jpeg;
    // In the SOF0 segment the height sits 5 bytes after the marker and the width 7 bytes after it,
    // each two bytes big-endian. 0xFFDC in both gives 65 500 × 65 500.
    const qsizetype sof = hugeJpeg.indexOf("\xFF\xC0");
    hugeJpeg[sof + 5] = hugeJpeg[sof + 7] = '\xFF'; // 65 500 × 65 500
    hugeJpeg[sof + 6] = hugeJpeg[sof + 8] = '\xDC';
    const QByteArray bitmap = encodeBitmap(randomPicture(30, 20, 7));
    const QByteArray png = encodePicture(randomPicture(30, 20, 8), PictureType::Png);
    QByteArray hugePng = png;
    // The IHDR data starts at byte 16 (8 signature bytes, 4 length bytes, 4 type bytes): width
    // then height, each four bytes big-endian.
    hugePng.replace(16, 8, QByteArray("\x00\x01\x86\xA0\x00\x00\x00\x10", 8)); // 100 000 × 16
    // The CRC is recomputed over the IHDR type and data (bytes 12 to 28), so the file fails only
    // on its size and not on a broken checksum.
    hugePng.replace(29, 4, pngChunkCrc(hugePng.mid(12, 17)));

    using namespace picture_text;
    const struct {
        const char *name;
        QByteArray bytes;
        // A reference to the picture_text constant; arg() fills in the file's path.
        const QString &message; // %1 is the file's path
    } cases[] = {
        {"empty.jpg", {}, kNotAPicture},
        {"text.jpg", "this is no picture", kNotAPicture},
        {"header only.jpg", jpeg.left(2), kNotAPicture},
        {"truncated.jpg", jpeg.left(jpeg.size() / 2), kTruncated},
        {"huge.jpg", hugeJpeg, kSizeTooLarge},
        {"empty.bmp", {}, kNotAPicture},
        {"text.bmp", "BM this is no picture at all, only text", kNotAPicture},
        {"truncated.bmp", bitmap.left(bitmap.size() - 10), kTruncated},
        {"headers only.bmp", bitmap.left(54), kTruncated},
        {"huge.bmp", patchedBitmap(18, 100000).replace(22, 4, QByteArray("\xA0\x86\x01\x00", 4)),
         kSizeTooLarge},
        {"zero width.bmp", patchedBitmap(18, 0), kNotAPicture},
        {"bad header size.bmp", patchedBitmap(14, 20), kNotAPicture},
        {"empty.png", {}, kNotAPicture},
        {"text.png", "this is no picture", kNotAPicture},
        {"truncated.png", png.left(png.size() / 2), kNotAPicture},
        {"huge.png", hugePng, kSizeTooLarge},
        {"text.svg", "<svg this is no drawing", kNotAPicture},
        {"no size.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", kNotAPicture},
        {"huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40000" height="10"/>)", kSizeTooLarge},
    };
    const TempFolder folder;
    for (const auto &c : cases) {
        folder.write(c.name, c.bytes);
        const Result<QImage> loaded = loadpic(folder.file(c.name));
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_EQ(loaded.error(), c.message.arg(folder.file(c.name))) << c.name;
    }
    // A file that is not there reports kNotOpened for every kind.
    for (const char *missing : {"missing.jpg", "missing.BMP"}) {
        const Result<QImage> loaded = loadpic(folder.file(missing));
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error(), kNotOpened.arg(folder.file(missing)));
    }
}

// PNG is lossless and as small as the colours allow: the bit depth and colour type of its
// header say how the pixels were stored.
TEST(PictureFiles, PngRoundTripsExactlyInTheSmallestForm) {
    // Bytes 24 and 25 of the file are the IHDR bit depth and colour type, after the 8-byte
    // signature, the 8-byte chunk head and 8 bytes of width and height. Two colours give a 1-bit
    // palette, three colours an 8-bit palette, and a photo 8-bit RGB. Every case reads back as
    // RGB32 with identical pixels.
    QImage threeColours = twoColourCode();
    threeColours.setPixel(3, 4, qRgb(200, 10, 10));
    const struct {
        const char *name;
        QImage picture;
        int bitDepth;
        int colourType; // 3 palette, 2 RGB
    } cases[] = {
        {"black and white", twoColourCode(), 1, 3},
        {"three colours", threeColours, 8, 3},
        {"photo", randomPicture(40, 30, 11), 8, 2},
    };
    const TempFolder folder;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(savepic(folder.path(), c.name, c.picture, ".PNG").ok());
        const QByteArray bytes = folder.read(QString::fromUtf8(c.name) + ".PNG");
        EXPECT_EQ(bytes[24], c.bitDepth);
        EXPECT_EQ(bytes[25], c.colourType);
        const Result<QImage> loaded = loadpic(folder.file(QString::fromUtf8(c.name) + ".PNG"));
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
        EXPECT_EQ(loaded->format(), QImage::Format_RGB32);
        EXPECT_TRUE(samePixels(*loaded, c.picture));
    }
    // Compressed: a 300 × 300 code takes 11 250 bytes at one bit a pixel before compression.
    const Result<QImage> large = stretchPicture(twoColourCode(), 300, 300);
    ASSERT_TRUE(large.ok());
    // At one bit a pixel, 300 × 300 / 8 = 11 250 bytes; staying under 3000 shows the data is
    // compressed.
    EXPECT_LT(encodePicture(*large, PictureType::Png).size(), 3000);
}

// The transparent parts of a PNG count as white, the colour the composition lets the code
// show through; half-transparent ones are laid on white.
TEST(PictureFiles, PngTransparencyIsLaidOnWhite) {
    // A fully transparent pixel becomes white and an opaque black one stays black. Red at alpha
    // 128 over white gives green of 255 × (255 − 128) / 255 ≈ 127.
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 255));
    picture.setPixel(2, 0, qRgba(255, 0, 0, 128));
    const TempFolder folder;
    ASSERT_TRUE(picture.save(folder.file("logo.png")));
    const Result<QImage> loaded = loadpic(folder.file("logo.png"));
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    EXPECT_EQ(loaded->pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(loaded->pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(qRed(loaded->pixel(2, 0)), 255);
    EXPECT_NEAR(qGreen(loaded->pixel(2, 0)), 127, 2);
}

// Each row of a 24-bit bitmap is padded to a multiple of 4 bytes. Width 5 gives 15 bytes, padded
// to 16, so a 5 × 7 file is 54 + 16 × 7 = 166 bytes. Byte 28 is bits per pixel and bytes 30 to 33
// the compression. Writing out the loaded picture again gives the same bytes.
TEST(PictureFiles, BitmapsRoundTripExactly) {
    const TempFolder folder;
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(3, 2), QSize(5, 7), QSize(29, 29)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage picture = randomPicture(size.width(), size.height(), size.width() * 100 + size.height());
        const QByteArray bytes = encodeBitmap(picture);
        const int stride = (size.width() * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + stride * size.height());
        EXPECT_EQ(bytes[28], 24) << "bits per pixel";
        EXPECT_EQ(bytes.mid(30, 4), QByteArray(4, '\0')) << "uncompressed";

        ASSERT_TRUE(savepic(folder.path(), "p", picture, ".BMP").ok());
        const Result<QImage> loaded = loadpic(folder.file("p.BMP"));
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
        EXPECT_TRUE(samePixels(*loaded, picture));
        EXPECT_EQ(encodeBitmap(*loaded), bytes);
    }
}

// A 6-wide row is 18 bytes, padded to a stride of 20. The rows are copied in reverse, and the
// height at offset 22 becomes −4 in little-endian two's complement, which marks the rows as
// top-down. The palette file is written by Qt and must read back with its two colours.
TEST(PictureFiles, ReadsTopDownAndPaletteBitmaps) {
    const TempFolder folder;
    const QImage picture = randomPicture(6, 4, 8);
    // The same rows stored top-down: a negative height and the rows in reading order.
    const QByteArray bottomUp = encodeBitmap(picture);
    QByteArray topDown = bottomUp.left(54);
    const int stride = 20;
    for (int row = 3; row >= 0; --row)
        topDown += bottomUp.mid(54 + row * stride, stride);
    topDown.replace(22, 4, QByteArray("\xFC\xFF\xFF\xFF", 4));
    folder.write("top down.bmp", topDown);

    QImage palette(7, 3, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            palette.setPixel(x, y, (x + y) % 2);
    ASSERT_TRUE(palette.save(folder.file("palette.bmp"), "BMP"));

    const Result<QImage> readTopDown = loadpic(folder.file("top down.bmp"));
    ASSERT_TRUE(readTopDown.ok()) << readTopDown.error().toStdString();
    EXPECT_TRUE(samePixels(*readTopDown, picture));
    const Result<QImage> readPalette = loadpic(folder.file("palette.bmp"));
    ASSERT_TRUE(readPalette.ok()) << readPalette.error().toStdString();
    EXPECT_TRUE(samePixels(*readPalette, palette));
}

// Nearest-pixel stretching: 29 to 300 keeps exactly the two colours and maps corner to corner.
// Going back to 29 restores every module, and stretching to the same size changes nothing. A grey
// source still comes out as the same black and white.
TEST(PictureFiles, StretchingRepeatsAndDropsPixelsWithoutBlending) {
    const QImage code = twoColourCode();
    const Result<QImage> large = stretchPicture(code, 300, 300);
    ASSERT_TRUE(large.ok());
    EXPECT_EQ(large->size(), QSize(300, 300));
    EXPECT_EQ(coloursOf(*large), coloursOf(code));
    EXPECT_EQ(large->pixel(0, 0), code.pixel(0, 0));
    EXPECT_EQ(large->pixel(299, 299), code.pixel(28, 28));
    const Result<QImage> back = stretchPicture(*large, 29, 29);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(samePixels(*back, code)) << "each module is one block of pixels";

    const QImage colourful = randomPicture(37, 23, 9);
    const Result<QImage> same = stretchPicture(colourful, 37, 23);
    ASSERT_TRUE(same.ok());
    EXPECT_TRUE(samePixels(*same, colourful));

    const Result<QImage> fromGrey = stretchPicture(code.convertToFormat(QImage::Format_Grayscale8), 58, 87);
    ASSERT_TRUE(fromGrey.ok());
    EXPECT_EQ(coloursOf(*fromGrey), coloursOf(code));
}

// Zero or negative sides fail, and so does 100 000 × 100 000. A null source fails too.
TEST(PictureFiles, StretchingToNoSizeOrFromNothingIsAnError) {
    const QImage code = twoColourCode();
    for (const QSize size : {QSize(0, 300), QSize(300, 0), QSize(0, 0), QSize(-5, 10), QSize(100000, 100000)})
        EXPECT_FALSE(stretchPicture(code, size.width(), size.height()).ok())
            << size.width() << "x" << size.height();
    EXPECT_FALSE(stretchPicture(QImage(), 10, 10).ok());
}

// Source and target may be the same path. A failed stretch (width 0) leaves the file's bytes
// untouched, and a missing source creates no output file.
TEST(PictureFiles, StretchFilesRewriteABitmapInPlace) {
    const TempFolder folder;
    ASSERT_TRUE(savepic(folder.path(), "QRCode", twoColourCode(), ".bmp").ok());
    const QString path = folder.file("QRCode.bmp");
    const QByteArray before = folder.read("QRCode.bmp");

    EXPECT_FALSE(stretchBitmapFile(path, path, 0, 300).ok());
    EXPECT_EQ(folder.read("QRCode.bmp"), before) << "a failed rescaling leaves the file alone";

    ASSERT_TRUE(stretchBitmapFile(path, path, 300, 200).ok());
    const Result<QImage> stretched = loadpic(path);
    ASSERT_TRUE(stretched.ok());
    EXPECT_EQ(stretched->size(), QSize(300, 200));
    EXPECT_EQ(coloursOf(*stretched), coloursOf(twoColourCode()));
    EXPECT_FALSE(stretchBitmapFile(folder.file("missing.bmp"), folder.file("out.bmp"), 10, 10).ok());
    EXPECT_FALSE(QFile::exists(folder.file("out.bmp")));
}

// stretchBitmapFile refuses a JPEG source. stretchPictureFile loads any kind loadpic reads and
// writes a bitmap, but fails on a .gif name, which has no kind.
TEST(PictureFiles, StretchPictureFileAlsoTakesJpegs) {
    const TempFolder folder;
    ASSERT_TRUE(savepic(folder.path(), "logo", randomPicture(50, 40, 10), ".JPG").ok());
    EXPECT_FALSE(stretchBitmapFile(folder.file("logo.JPG"), folder.file("a.bmp"), 25, 20).ok())
        << "the bitmap form takes bitmaps only";
    ASSERT_TRUE(stretchPictureFile(folder.file("logo.JPG"), folder.file("b.bmp"), 25, 20).ok());
    EXPECT_TRUE(folder.read("b.bmp").startsWith("BM"));

    folder.write("logo.gif", "whatever");
    EXPECT_FALSE(stretchPictureFile(folder.file("logo.gif"), folder.file("c.bmp"), 25, 20).ok());
}

} // namespace
} // namespace kodrix
