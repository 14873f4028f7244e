#pragma once

#include <QColor>
#include <QWidget>

namespace kodrix {

// A click area laid over a painted face: transparent (or filled with a swatch colour), a
// hand cursor, its hint as tooltip; a left click released inside it emits clicked().
class ClickArea final : public QWidget {
    Q_OBJECT
  public:
    ClickArea(const QRect &geometry, const QString &hint, QWidget *parent);

    // Fills the area with `colour` (a colour swatch); an invalid colour leaves it clear.
    void setSwatch(const QColor &colour);
    QColor swatch() const { return swatch_; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    QColor swatch_;
};

} // namespace kodrix
