#pragma once

#include "common/ProgramFolder.h"
#include "settings/LiveSettings.h"
#include "settings/ui/SettingsChoosers.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kodrix {

class ClickArea;

// The settings dialog: a borderless window with a painted face whose controls edit the live
// settings at once. OK writes them to the settings file; Cancel, Escape and × only hide it.
class SettingsDialog final : public QDialog {
    Q_OBJECT
  public:
    SettingsDialog(LiveSettings &settings, ProgramFolder folder, QWidget *parent = nullptr,
                   std::unique_ptr<SettingsChoosers> choosers = std::make_unique<SystemChoosers>());
    ~SettingsDialog() override;

    // The controls, by their role (for the window tests).
    struct Controls {
        QLineEdit *savepath, *selectlogo, *height, *width, *codecolorpicture, *backcolorpicture;
        QComboBox *picturetype, *codecolorfrom, *backcolorfrom;
        QCheckBox *logotransparent, *codewhitetransparent, *backstretch, *verifypictures;
        ClickArea *close, *chooseFolder, *chooseLogo, *codeSwatch, *chooseCodePicture, *backSwatch,
            *chooseBackPicture, *ok, *cancel;
        QLabel *logoPreview, *codePicturePreview, *backPicturePreview;
        QLabel *svgNote; // shown while SVG is chosen with a picture for the colours
    };
    const Controls &controls() const { return c_; }

    void save();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildControls();
    void connectControls();
    void showValues(); // the live values into the controls
    void edit(const std::function<void(Settings &)> &change);
    void chooseFolder();
    void openFolder();
    void choosePicture(QString Settings::*path, QLabel *preview);
    void chooseColour(QColor Settings::*colour);
    void refreshPreviews();

    LiveSettings &settings_;
    ProgramFolder folder_;
    std::unique_ptr<SettingsChoosers> choosers_;
    Controls c_{};
    bool showing_ = false; // controls being filled from the values: not an edit
    // The last press on a double-click field, so that a double-click counts only when both
    // of its presses were on that field (a press elsewhere just before is no half of it).
    QObject *lastPressed_ = nullptr;
    quint64 lastPressTime_ = 0;
};

} // namespace kodrix
