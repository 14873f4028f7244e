#pragma once

#include "report/DesignModel.h"
#include "report/ui/DesignStyleFields.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kodrix::report {

// The font families the system has, those that write Chinese first.
QStringList systemFontFamilies();

// The properties of the one selected object, or of the page when nothing is selected. Shows
// what the document holds and turns each finished edit into one model command.
class DesignProperties final : public QWidget {
    Q_OBJECT
  public:
    DesignProperties(DesignModel &model, const QStringList &descriptions, QWidget *parent = nullptr);
    // The object shown; empty for the page.
    void showObject(const QString &name);
    // Replaces the colour dialog (tests answer it themselves).
    void setColorChooser(ColorChooser chooser);

  private:
    void load();
    QDoubleSpinBox *millimetres(double maximum);
    void applyGeometry();
    void applyPage(const QString &attribute, double value);
    void applyFont();
    void applyPaper(int preset);
    void applyOrientation(bool landscape);
    void choosePicture();

    DesignModel &model_;
    QString name_;
    bool loading_ = false;
    QGroupBox *objectGroup_, *pageGroup_;
    QLabel *objectName_;
    QDoubleSpinBox *left_, *top_, *width_, *height_;
    QPlainTextEdit *text_;
    QComboBox *description_;
    ColorChooser chooseColor_;
    QComboBox *fontFamily_;
    QPushButton *fontColor_;
    QColor fontColorValue_;
    DesignStyleFields *styleFields_;
    QSpinBox *fontSize_;
    QCheckBox *bold_, *italic_, *wordWrap_, *frame_;
    QComboBox *alignment_;
    QPushButton *pictureFile_;
    QComboBox *paperSize_, *orientation_;
    QSpinBox *columns_;
    QDoubleSpinBox *paperWidth_, *paperHeight_, *margins_[4];
};

} // namespace kodrix::report
