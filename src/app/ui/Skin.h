#pragma once

#include <QColor>
#include <QLabel>
#include <QPainterPath>
#include <QWidget>

namespace kodrix {

// The window's see-through colour (clMoneyGreen): what lies outside the skin's shape.
inline const QColor kSeeThroughColour(192, 220, 192);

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
    // Shows the logo of a channel ("自己" or "Tervik1"); any other channel has none.
    void showChannel(const QString &channel);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace kodrix
