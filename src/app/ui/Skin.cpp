/*
 * Paints the whole main window face by hand: the rounded body with its title band, light strip and
 * foot band, the two grid frames, a button under each hot area that has a face, and the product
 * name at the foot. Button places come from the same table the hot areas are built from, so what
 * is painted and what is clicked agree. Skin::shape gives the rounded outline that clips the
 * painting and, in MainWindow, masks the window. A press on the skin or the logo moves the window.
 * Logo draws its channel's mark and name into a pixmap at the screen's density.
 */
#include "app/ui/Skin.h"

#include "app/ui/HotAreaTable.h"
#include "common/ProductInfo.h"
#include "common/ui/HeitiFont.h"
#include "common/ui/SkinColours.h"
#include "common/ui/WindowMove.h"
#include "store/ContentType.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace kodrix {

namespace {

// Short local names bound to the shared skin colours.
const QColor &kDeepBlue = kSkinDeepBlue;
const QColor &kBrightBlue = kSkinBrightBlue;
const QColor &kPaleBlue = kSkinPaleBlue;

// The mark drawn above the label of a title-band button.
QString titleButtonMark(Command command) {
    // Update, Settings and Manual have their own marks; any other command reaching here, such as
    // About, gets the default.
    switch (command) {
    case Command::Update:
        return QStringLiteral("↑");
    case Command::Settings:
        return QStringLiteral("≡");
    case Command::Manual:
        return QStringLiteral("?");
    default:
        return QStringLiteral("i");
    }
}

void paintButton(QPainter &painter, const HotAreaEntry &entry) {
    // The box is inset by half a pixel so the 1-pixel pen falls on whole pixels inside the area.
    const QRectF box = QRectF(entry.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // Width under 40 picks out the title-band buttons (28 to 33 wide); the command buttons are 101
    // to 110 wide.
    const bool small = entry.rect.width() < 40;
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    if (small) {
        fill.setColorAt(0, QColor(255, 255, 255, 70));
        fill.setColorAt(1, QColor(255, 255, 255, 20));
    } else {
        fill.setColorAt(0, kSkinButtonTop);
        fill.setColorAt(1, kDeepBlue);
    }
    painter.setPen(QPen(QColor(255, 255, 255, small ? 90 : 200), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 5, 5);
    painter.setPen(Qt::white);
    const QString face = QString::fromUtf8(entry.face);
    // Only the 45-high title buttons take this path; close and minimise are 32 high and get a
    // single large glyph instead.
    if (small && entry.rect.height() > 40) {
        // Tall title-band buttons: a round mark above a two-letter label.
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(box.center().x(), box.top() + 13), 8, 8);
        painter.setPen(kDeepBlue);
        painter.setFont(heitiFont(13, true));
        painter.drawText(QRectF(box.left(), box.top() + 5, box.width(), 16), Qt::AlignCenter,
                         titleButtonMark(entry.command));
        painter.setPen(Qt::white);
        painter.setFont(heitiFont(12));
        painter.drawText(QRectF(box.left(), box.top() + 25, box.width(), 18), Qt::AlignCenter, face);
        return;
    }
    // Small buttons get size 22 with the second argument set, for × and —; the command buttons get
    // size 15.
    painter.setFont(heitiFont(small ? 22 : 15, small));
    painter.drawText(box, Qt::AlignCenter, face);
}

void paintFrame(QPainter &painter, const QRect &frame, const QString &title) {
    painter.setPen(QPen(kDeepBlue, 1));
    painter.setBrush(kPanelColour);
    // The rectangle is grown by half a pixel, so its 1-pixel border lies on the pixels just around
    // the frame.
    painter.drawRect(QRectF(frame).adjusted(-0.5, -0.5, 0.5, 0.5));
    if (!title.isEmpty()) {
        painter.setPen(QColor(255, 255, 255, 200));
        painter.setFont(heitiFont(14));
        painter.drawText(frame, Qt::AlignCenter, title);
    }
}

} // namespace

Skin::Skin(QWidget *parent) : QWidget(parent) {
    // Every pixel is painted, starting with the see-through fill, so Qt need not clear the widget
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPainterPath Skin::shape(QSize size) {
    QPainterPath path;
    // Corner radius 14. MainWindow builds its window mask from this same path.
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 14, 14);
    return path;
}

void Skin::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Corners outside the rounded body get the see-through colour; the window mask also cuts them
    // away.
    painter.fillRect(rect(), kSeeThroughColour);

    const QPainterPath body = shape(size());
    painter.fillPath(body, kPaleBlue);
    // The gradient stops are fixed at y 0 and 72. The foot band is filled with the same gradient,
    // and it lies past y 72 (at 578 for height 616). With the default pad spread, it is therefore
    // filled in plain deep blue.
    QLinearGradient band(0, 0, 0, 72);
    band.setColorAt(0, kBrightBlue);
    band.setColorAt(1, kDeepBlue);
    painter.save();
    // The bands are clipped to the body so they keep its rounded corners. restore drops the clip
    // before the outline is drawn.
    painter.setClipPath(body);
    painter.fillRect(QRect(0, 0, width(), 72), band);
    painter.fillRect(QRect(0, 72, width(), 40), kSkinLightBlue);
    painter.fillRect(QRect(0, height() - 38, width(), 38), band);
    painter.restore();
    painter.setPen(QPen(kDeepBlue, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);

    paintFrame(painter, kRecordGridFrame, QString());
    paintFrame(painter, kStyleGridFrame, QString());
    painter.setPen(kDeepBlue);
    painter.setFont(heitiFont(13, true));
    painter.drawText(kStyleLabelRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("打印样式"));

    // Buttons are painted in table order; an entry with an empty face lies under another entry's
    // button and gets none.
    for (const HotAreaEntry &entry : hotAreaTable()) {
        if (*entry.face != '\0')
            paintButton(painter, entry);
    }

    painter.setPen(QColor(255, 255, 255, 220));
    painter.setFont(heitiFont(13));
    // Product name and release, right-aligned 20 pixels in from the edge of the foot band.
    painter.drawText(QRect(0, height() - 38, width() - 20, 38), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromUtf16(kProductName) + QStringLiteral("  ") +
                         QString::fromUtf16(kProductRelease));
}

void Skin::mousePressEvent(QMouseEvent *event) {
    event->accept();
    // Any press starts a window move; accepting it keeps the press from reaching the parent.
    moveWindowWithPointer(this);
}

Logo::Logo(QWidget *parent) : QLabel(parent) {
    setObjectName(QStringLiteral("logoImage"));
}

void Logo::showChannel(Channel channel) {
    QString name;
    QColor mark;
    switch (channel) {
    case Channel::Own:
        name = QStringLiteral("Velquen 二维码");
        mark = QColor(255, 204, 51);
        break;
    case Channel::Tervik1:
        name = QStringLiteral("Tervik 二维码");
        mark = QColor(120, 230, 140);
        break;
    }
    // Drawn at the screen's pixel density, so that it stays sharp on scaled screens.
    const qreal density = devicePixelRatioF();
    // The pixmap is 250×44 logical pixels; at density 2 it holds 500×88 device pixels.
    QPixmap logo(QSize(250, 44) * density);
    logo.setDevicePixelRatio(density);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // A small code-like mark: three corner squares and a few modules.
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    // Each corner square is three nested rectangles: 16 in the mark colour, 10 in deep blue inset
    // by 3, and 6 in the mark colour inset by 5. Each pass ends with the mark brush, which the
    // modules below then use.
    for (QPoint corner : {QPoint(2, 2), QPoint(26, 2), QPoint(2, 26)}) {
        painter.drawRect(QRect(corner, QSize(16, 16)));
        painter.setBrush(kDeepBlue);
        painter.drawRect(QRect(corner + QPoint(3, 3), QSize(10, 10)));
        painter.setBrush(mark);
        painter.drawRect(QRect(corner + QPoint(5, 5), QSize(6, 6)));
    }
    for (QPoint module : {QPoint(26, 26), QPoint(34, 30), QPoint(30, 36), QPoint(38, 38)})
        painter.drawRect(QRect(module, QSize(5, 5)));
    painter.setPen(Qt::white);
    painter.setFont(heitiFont(24, true));
    // The name sits right of the mark, from x 52 to the pixmap's right edge.
    painter.drawText(QRect(52, 0, 198, 44), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.end();
    setPixmap(logo);
    // Fits the label to the pixmap's logical size.
    adjustSize();
}

void Logo::mousePressEvent(QMouseEvent *event) {
    event->accept();
    moveWindowWithPointer(this);
}

} // namespace kodrix
