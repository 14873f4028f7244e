#pragma once

#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QWidget>

namespace kodrix {

// A small panel that floats over the main window: a caption in 黑体 16 px, a plain face,
// hidden at start. A draggable panel follows the pointer inside its window when pressed on
// a free spot; it keeps its place and contents while hidden.
class FloatingPanel : public QWidget {
    Q_OBJECT
  public:
    enum class Drag { Movable, Fixed };

    FloatingPanel(const QString &objectName, const QString &caption, QSize size, Drag drag, QWidget *parent);

    // The area below the caption where the panel's controls go.
    QRect contentRect() const;

    void setFaceColour(const QColor &colour);
    const QString &caption() const { return caption_; }
    void setCaption(const QString &caption);
    // Places the panel in the middle of its window (rounded down).
    void centreInParent();

    // Adds the "×" close mark at the top right corner; it hides the panel.
    QLabel *addCloseMark(const QString &objectName);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    QString caption_;
    Drag drag_;
    QColor face_ = QColor(240, 240, 240);
    bool dragging_ = false;
    QPoint grabOffset_;
};

// The "×" mark of a panel: black, red while the pointer is over it; a click emits clicked().
class CloseMark final : public QLabel {
    Q_OBJECT
  public:
    explicit CloseMark(QWidget *parent);

  signals:
    void clicked();

  protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void setMarkColour(const QColor &colour);
};

} // namespace kodrix
