#pragma once

#include "report/DesignModel.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace kodrix::report {

// Asks the user for a colour starting from `current`; an invalid colour means "cancelled".
using ColorChooser = std::function<QColor(const QColor &current)>;
ColorChooser dialogColorChooser(QWidget *parent);

// The looks of the selected object beyond geometry, text and font: fill, rotation, frame sides,
// width and colour, TagStr, vertical alignment and how a picture fills its box. Each finished
// edit is one attribute change of the model.
class DesignStyleFields final : public QWidget {
    Q_OBJECT
  public:
    explicit DesignStyleFields(DesignModel &model, QWidget *parent = nullptr);
    void setColorChooser(ColorChooser chooser) { chooseColor_ = std::move(chooser); }
    // Shows the object `name` (which must exist).
    void load(const QString &name);

  private:
    void apply(const QList<AttributeChange> &changes);
    void applySides();
    void chooseInto(const QColor &current, const QStringList &attributes);

    DesignModel &model_;
    ColorChooser chooseColor_;
    QString name_;
    bool loading_ = false;
    QPushButton *fill_, *noFill_, *frameColor_;
    QComboBox *rotation_, *vAlign_;
    QCheckBox *sides_[4];
    QDoubleSpinBox *frameWidth_;
    QLineEdit *tagStr_;
    QCheckBox *stretched_, *keepAspect_;
};

// A button face showing `color` ("none" when invalid).
void showColor(QPushButton *button, const QColor &color);

} // namespace kodrix::report
