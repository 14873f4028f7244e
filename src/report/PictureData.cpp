#include "report/PictureData.h"

#include <QBuffer>
#include <QHash>
#include <QMutex>

#include <optional>

namespace kodrix::report {

namespace {

struct GraphicStream {
    QString className;
    QByteArray data;
};

std::optional<GraphicStream> splitStream(const QString &hexText) {
    const QByteArray bytes = QByteArray::fromHex(hexText.toLatin1());
    if (bytes.isEmpty())
        return std::nullopt;
    const int nameLength = static_cast<unsigned char>(bytes[0]);
    if (nameLength == 0 || bytes.size() < 1 + nameLength)
        return std::nullopt;
    return GraphicStream{QString::fromLatin1(bytes.mid(1, nameLength)), bytes.mid(1 + nameLength)};
}

bool startsWithPictureSignature(const QByteArray &data) {
    return data.startsWith("\xFF\xD8") || data.startsWith("BM") || data.startsWith("\x89PNG") ||
           data.startsWith("GIF8");
}

QImage decodeUncached(const QString &hexText) {
    const auto stream = splitStream(hexText);
    if (!stream)
        return {};
    // TBitmap and TJPEGImage put the data's length first; PNG graphics write the file directly.
    QByteArray data = stream->data;
    if (!startsWithPictureSignature(data) && data.size() > 4 && startsWithPictureSignature(data.mid(4)))
        data = data.mid(4);
    if (!startsWithPictureSignature(data))
        return {}; // a metafile or an icon: not drawn, the object shows as a framed box
    QImage image;
    if (!image.loadFromData(data))
        return {};
    return image;
}

} // namespace

QImage decodePictureData(const QString &hexText) {
    // The designer and the layout (on worker threads, once per row) ask for the same pictures
    // again and again; one decoded image per text keeps its cacheKey, so the renderer's
    // two-colour reduction is done once as well.
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    {
        QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(hexText); it != cache.constEnd())
            return *it;
    }
    const QImage image = decodeUncached(hexText);
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(hexText); it != cache.constEnd())
        return *it; // another thread decoded it meanwhile: everyone shares one image
    if (cache.size() >= 32)
        cache.clear(); // styles hold a few pictures; a long session must not keep them all
    return *cache.insert(hexText, image);
}

QString encodePictureData(const QImage &picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QByteArray className("TPNGObject");
    QByteArray stream;
    stream.append(static_cast<char>(className.size()));
    stream.append(className);
    stream.append(png);
    return QString::fromLatin1(stream.toHex().toUpper());
}

} // namespace kodrix::report
