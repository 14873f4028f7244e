/*
 * Renders SVG bytes onto a white RGB32 picture at the document's default size, refusing an
 * unreadable file, an empty size or one beyond the picture limits before any pixel memory is
 * taken.
 */
#include "picture/SvgPicture.h"

#include "picture/PictureLimits.h"

#include <QPainter>
#include <QSvgRenderer>

namespace kodrix::svg {

DecodedPicture render(const QByteArray &bytes) {
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return {{}, PictureDecodeError::Broken};
    const QSize size = renderer.defaultSize();
    if (size.isEmpty())
        return {{}, PictureDecodeError::Broken};
    if (!pictureSizeAllowed(size.width(), size.height()))
        return {{}, PictureDecodeError::TooLarge};
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return {{}, PictureDecodeError::NoMemory};
    // A new QImage holds uninitialised pixels, so the white fill is what the drawing's transparent
    // parts end up showing.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return {std::move(picture), PictureDecodeError::None};
}

} // namespace kodrix::svg
