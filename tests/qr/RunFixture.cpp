/*
 * Sets up a temporary folder to act as the program folder for run tests. Two encoder modules are
 * copied in from the built program, and the default settings for that folder are made to write
 * into its 二维码/ subfolder. request() turns those settings and the fixture's record list into a run
 * request that reads the records through the fixture. The free functions build records and
 * gradient pictures for the tests to feed it.
 */
#include "RunFixture.h"

#include "picture/PictureFiles.h"

#include <QFile>

namespace kodrix::test {

RunFixture::RunFixture() {
    // The refusal test checks that PtQREncode.dll is still here after a run refuses a folder.
    for (const char *module : {"PtQREncode.dll", "PtImageRW.dll"}) {
        const QString name = QString::fromLatin1(module);
        QFile::copy(builtProgramFolder() + name, temp_.file(name));
    }
    settings = Settings::defaults(programFolder());
    settings.savepath = outputFolder();
}

RunRequest RunFixture::request(PlacementProvider *placement, int threads) const {
    RunRequest request(settings, programFolder());
    request.placement = placement;
    request.threads = threads;
    request.removal = PictureRemoval::Delete; // never into the user's trash
    request.recordCount = static_cast<int>(records.size());
    // Captures this, so the run reads the records as they are when it asks, and the request must
    // not outlive the fixture; row indexes records from zero.
    request.recordAt = [this](int row) -> const Record & { return records[static_cast<size_t>(row)]; };
    return request;
}

QString RunFixture::savePicture(const QString &name, const QImage &picture) const {
    const QString dot = QStringLiteral(".");
    // Split at the last dot, so '颜色 300.bmp' is saved under the name '颜色 300' with the suffix
    // '.bmp', dot included.
    const int at = name.lastIndexOf(dot);
    savepic(temp_.path(), name.left(at), picture, name.mid(at));
    return temp_.file(name);
}

QByteArray RunFixture::output(const QString &fileName) const {
    QFile file(outputFolder() + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Record recordOf(ContentType type, const QString &value, const QString &fileName) {
    Record record;
    // Numbers start at 1, so a value 'x' fills the first field with 'x1' and the second with 'x2'.
    int n = 0;
    for (Column field : contentTypeInfo(type).fields)
        record[field] = value + QString::number(++n);
    record[Column::filename] = fileName;
    return record;
}

Record textRecord(const QString &text, const QString &fileName) {
    Record record;
    record[Column::wenben] = text;
    record[Column::filename] = fileName;
    return record;
}

QImage gradient(int width, int height, QRgb from, QRgb to) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
        // t runs from 0 at the left column to 1 at the right; a single column stays at the first
        // colour instead of dividing by zero.
        const double t = width > 1 ? double(x) / (width - 1) : 0.0;
        // Rounds to the nearest whole value: going from 0 to 90 over three columns, the middle
        // column gets 45.
        auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
        const QRgb colour =
            qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
        for (int y = 0; y < height; ++y)
            picture.setPixel(x, y, colour);
    }
    return picture;
}

} // namespace kodrix::test
