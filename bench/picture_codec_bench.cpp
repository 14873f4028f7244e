// The per-picture costs of the encoder modules and the picture codecs at 300 × 300.
// Target here: encodeJpeg within 1.1 times a bare libjpeg call with the same settings
// (quality 90, baseline, 4:4:4), since the generation run spends most of its time in it.
#include "common/ProgramFolder.h"
#include "picture/PictureFiles.h"
#include "qr/EncoderBinding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace kodrix;

namespace {

// libjpeg with nothing of ours around it.
std::size_t bareJpeg(const QImage &picture) {
    // The error manager is attached before jpeg_create_compress, which libjpeg requires so that a
    // failure during creation can be reported.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer itself and fills in size only when compression
    // finishes, so size is read after jpeg_finish_compress and the buffer is released with
    // std::free at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    // The input component count and colour space must be set before jpeg_set_defaults, because
    // that call picks the JPEG colour space from in_color_space.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    // Quality 90 with force_baseline TRUE matches the settings encodeJpeg is compared against.
    jpeg_set_quality(&info, 90, TRUE);
    // jpeg_set_defaults gives the luminance component 2 × 2 sampling, so every component is reset
    // to 1 × 1 afterwards to get 4:4:4.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Each jpeg_write_scanlines call advances next_scanline by one row; the const_cast is
        // there because JSAMPROW is a non-const pointer type.
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return size;
}

// Wall-clock rate of count calls: for example, 3000 calls in 1500 ms give 2000 per second. The
// divisor is at least 1 ms, so a run that rounds to 0 ms cannot divide by zero.
template <typename Work> double perSecond(int count, Work work) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        work(i);
    return count * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // argv[1] is the repetition count (default 3000) and argv[2] an optional program folder;
    // otherwise "../Kodrix/" is taken relative to the executable's folder.
    const int count = argc > 1 ? std::atoi(argv[1]) : 3000;
    const ProgramFolder folder = ProgramFolder::ofExecutable();
    const QString programFolder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : folder.path() + "../Kodrix/";

    Result<EncoderModules> modules = EncoderModules::load(ProgramFolder(programFolder));
    if (!modules) {
        std::fprintf(stderr, "%s\n", qPrintable(modules.error()));
        return 1;
    }
    QTemporaryDir scratch;
    const QString bitmap = scratch.filePath(QStringLiteral("QRCode.bmp"));
    const QByteArray payload =
        QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:张三\r\nTEL:13800138000\r\nEND:VCARD").toUtf8();

    // This case must run first because it leaves picture holding the 300 × 300 code that the JPEG
    // and bitmap cases encode.
    QImage picture;
    const double encoded = perSecond(count, [&](int) {
        modules->encodeToFile(payload, 0, 1, 0, bitmap);
        picture = *stretchPicture(*loadpic(bitmap), 300, 300);
    });
    // Every later case adds its result to sink. main returns sink == 0, so the exit status is 1 if
    // nothing was produced.
    std::size_t sink = 0;
    const double encodeOnly = perSecond(count, [&](int) { modules->encodeToFile(payload, 0, 1, 0, bitmap); });
    const double inMemory =
        perSecond(count, [&](int) { sink += modules->encodeToPicture(payload, 0, 1, 0)->width(); });
    // The bitmap is decoded once here so that the stretchOnly case times the rescale alone.
    QImage small = *loadpic(bitmap);
    const double readOnly = perSecond(count, [&](int) { sink += loadpic(bitmap)->width(); });
    const double stretchOnly =
        perSecond(count, [&](int) { sink += stretchPicture(small, 300, 300)->width(); });
    const double ours = perSecond(count, [&](int) { sink += encodeJpeg(picture).size(); });
    const double bare = perSecond(count, [&](int) { sink += bareJpeg(picture); });
    const double bitmaps = perSecond(count, [&](int) { sink += encodeBitmap(picture).size(); });

    std::printf("encode + read + rescale to 300x300: %8.0f codes/s\n", encoded);
    std::printf("  of which encodeToFile:            %8.0f /s\n", encodeOnly);
    std::printf("  of which loadpic:                 %8.0f /s\n", readOnly);
    std::printf("  of which stretchPicture:          %8.0f /s\n", stretchOnly);
    std::printf("encodeToPicture (bitmap in memory): %8.0f codes/s\n", inMemory);
    std::printf("encodeJpeg 300x300:                 %8.0f pictures/s\n", ours);
    std::printf("bare libjpeg 300x300:               %8.0f pictures/s\n", bare);
    std::printf("encodeBitmap 300x300:               %8.0f pictures/s\n", bitmaps);
    // Both figures are rates, so bare / ours equals our time over libjpeg's time: 1100 /s bare
    // against 1000 /s ours prints 1.10.
    std::printf("encodeJpeg / bare libjpeg time:     %8.2f (target <= 1.10)\n", bare / ours);
    return sink == 0;
}
