/*
 * Paints the settings dialog's face in one pass: a vertical pale-blue gradient over the whole 602
 * × 503 area, the title band with its title and ×, captions placed from the settings_layout
 * rectangles, the two colour frames, the drawn buttons beneath the click areas, and a one-pixel
 * border last. It keeps no state; SettingsDialog calls it from each paint event, and the child
 * controls then paint over it.
 */
#include "settings/ui/SettingsFace.h"

#include "common/ui/HeitiFont.h"
#include "common/ui/SkinColours.h"
#include "settings/ui/SettingsLayout.h"
#include "settings/ui/SettingsTexts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kodrix {

namespace {

using namespace settings_layout;
namespace text = settings_text;

// The main window's blues: a pale face, the title band and main button in its deep blues.
const QColor kFaceTop(236, 244, 253);
const QColor &kFaceBottom = kSkinPaleBlue;
const QColor &kTitleTop = kSkinBrightBlue;
const QColor &kTitleBottom = kSkinDeepBlue;
const QColor kInk(24, 48, 92);
const QColor kFrame(140, 176, 222);

// The caption spans from kCaptionX to 8 px short of the control; for kSavePathEdit at x 140 that
// is x 36, width 96, at the field's top and height.
void caption(QPainter &painter, const QRect &beside, const QString &words) {
    painter.drawText(QRect(kCaptionX, beside.top(), beside.left() - kCaptionX - 8, beside.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, words);
}

// Right-aligned in a box ending 6 px before the field; kWidthEdit at x 286 with width 60 gives x
// 220 to 280.
void captionLeftOf(QPainter &painter, const QRect &field, int width, const QString &words) {
    painter.drawText(QRect(field.left() - width - 6, field.top(), width, field.height()),
                     Qt::AlignVCenter | Qt::AlignRight, words);
}

void button(QPainter &painter, const QRect &area, const QString &words, bool main) {
    QPainterPath shape;
    // Inset by half a pixel so the one-pixel antialiased outline falls on pixel centres instead of
    // blurring over two.
    shape.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    // The main button runs from the button blue to the deep blue with white text; the others run
    // from near-white to light blue with dark ink.
    fill.setColorAt(0, main ? kSkinButtonTop : QColor(250, 252, 255));
    fill.setColorAt(1, main ? kSkinDeepBlue : kSkinLightBlue);
    painter.fillPath(shape, fill);
    painter.setPen(main ? kSkinDeepBlue : kFrame);
    painter.drawPath(shape);
    painter.setPen(main ? Qt::white : kInk);
    painter.drawText(area, Qt::AlignCenter, words);
}

// A frame around a colour's controls, its title beside the first row (`firstRow`).
void frame(QPainter &painter, const QRect &area, const QRect &firstRow, const QString &title) {
    painter.setPen(kFrame);
    painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(kInk);
    // The frame's title sits in the caption column at the height of its first row.
    caption(painter, firstRow, title);
}

} // namespace

void paintSettingsFace(QPainter &painter) {
    // Antialiasing smooths the rounded frames and buttons.
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect face(QPoint(0, 0), kDialog);
    QLinearGradient background(face.topLeft(), face.bottomLeft());
    background.setColorAt(0, kFaceTop);
    background.setColorAt(1, kFaceBottom);
    painter.fillRect(face, background);

    QLinearGradient title(kTitleBar.topLeft(), kTitleBar.bottomLeft());
    title.setColorAt(0, kTitleTop);
    title.setColorAt(1, kTitleBottom);
    painter.fillRect(kTitleBar, title);
    painter.setPen(Qt::white);
    painter.setFont(heitiFont(18, true));
    painter.drawText(kTitleBar.adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text::kTitle);
    painter.setFont(heitiFont(22, true));
    painter.drawText(kClose, Qt::AlignCenter, QStringLiteral("×"));

    painter.setFont(heitiFont(14));
    painter.setPen(kInk);
    caption(painter, kSavePathEdit, text::kSavePath);
    caption(painter, kLogoEdit, text::kLogo);
    caption(painter, kHeightEdit, text::kHeight);
    captionLeftOf(painter, kWidthEdit, 60, text::kWidth);
    captionLeftOf(painter, kPictureType, 80, text::kPictureType);

    frame(painter, kCodeFrame, kCodeColourFrom, text::kCodeColourFrom);
    caption(painter, kCodePictureEdit, text::kCodePicture);
    frame(painter, kBackFrame, kBackColourFrom, text::kBackColourFrom);
    caption(painter, kBackPictureEdit, text::kBackPicture);

    for (const QRect &area : {kSavePathButton, kLogoButton, kCodePictureButton, kBackPictureButton})
        button(painter, area, text::kChoose, false);
    painter.setFont(heitiFont(16, true));
    button(painter, kOk, text::kOk, true);
    button(painter, kCancel, text::kCancel, false);
    painter.setPen(kFrame);
    // Shrunk by one because drawRect with a one-pixel pen reaches one pixel past the rectangle's
    // width, so the border ends on the face's last column and row.
    painter.drawRect(face.adjusted(0, 0, -1, -1));
}

} // namespace kodrix
