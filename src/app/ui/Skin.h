#pragma once

#include "common/Channels.h"

#include <QColor>
#include <QLabel>
#include <QPainterPath>
#include <QRect>
#include <QWidget>

namespace kodrix {

// The window's see-through colour (clMoneyGreen): what lies outside the skin's shape.
inline const QColor kSeeThroughColour(192, 220, 192);

// The light blue of the grid frames, also the face of the floating panels.
inline const QColor kPanelColour(114, 191, 254);

// Where the record grid and the style grid lie in the window; the skin paints their frames.
inline const QRect kRecordGridFrame(15, 112, 809, 217);
inline const QRect kStyleGridFrame(128, 352, 696, 209);
// The strip between them: the 打印样式 label at its left, the list's status line at its right.
inline const QRect kStyleLabelRect(15, 332, 120, 18);
inline const QRect kListStatusRect(424, 332, 400, 18);

// The face of the main window, drawn by the program: a blue frame with the title band, the
// command buttons painted exactly under their hot areas, and the frames of the two grids. A
// press of any mouse button on it moves the whole window.
class Skin final : public QWidget {
    Q_OBJECT
  public:
    explicit Skin(QWidget *parent);

    // The opaque part of the skin; everything else shows what lies below the window.
    static QPainterPath shape(QSize size);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The channel's logo at the top left of the window; a press on it moves the window too.
class Logo final : public QLabel {
    Q_OBJECT
  public:
    explicit Logo(QWidget *parent);
    // Shows the logo of a channel.
    void showChannel(Channel channel);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace kodrix
