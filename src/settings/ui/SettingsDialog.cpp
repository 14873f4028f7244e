/*
 * Runs the settings dialog as a two-way view of LiveSettings. buildControls places every widget at
 * its settings_layout rectangle, showValues copies the live values into them, and connectControls
 * routes every user change through edit() into LiveSettings. Because LiveSettings::changed calls
 * showValues again, the showing_ flag marks the refill so that its control signals are not written
 * back as edits. The choosers object supplies every system dialog, save() checks the chosen
 * pictures before writing the file, and an event filter on the save-path and logo fields turns a
 * real double-click into opening the folder or clearing the logo.
 */
#include "settings/ui/SettingsDialog.h"

#include "common/ui/ClickArea.h"
#include "common/ui/Messages.h"
#include "common/ui/WindowMove.h"
#include "picture/PictureFiles.h"
#include "settings/SettingsFile.h"
#include "settings/SidePictureCheck.h"
#include "settings/ui/DigitKeyFilter.h"
#include "settings/ui/SettingsFace.h"
#include "settings/ui/SettingsLayout.h"
#include "settings/ui/SettingsTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace kodrix {

namespace {

using namespace settings_layout;
namespace text = settings_text;

// Read-only fields change only through the choosers, a double-click or showValues, never by
// typing.
QLineEdit *field(QWidget *parent, const QRect &at, bool readOnly, const QString &hint = {}) {
    auto *edit = new QLineEdit(parent);
    edit->setGeometry(at);
    edit->setReadOnly(readOnly);
    edit->setToolTip(hint);
    return edit;
}

// A pick list of the choices `items`, shown by the names the settings file stores.
template <typename Choice, std::size_t N>
QComboBox *pickList(QWidget *parent, const QRect &at, const Choice (&items)[N], QString (*name)(Choice)) {
    auto *list = new QComboBox(parent);
    list->setGeometry(at);
    for (Choice item : items)
        list->addItem(name(item));
    return list;
}

// The choice at the list's current index; nothing when no item is current.
template <typename Choice, std::size_t N>
std::optional<Choice> chosen(const QComboBox *list, const Choice (&items)[N]) {
    const int index = list->currentIndex();
    // currentIndex is -1 for an empty list or no selection, which gives nothing here.
    return index >= 0 && index < static_cast<int>(N) ? std::optional<Choice>(items[index]) : std::nullopt;
}

// Makes `value` the list's current item; none when there is no value.
template <typename Choice, std::size_t N>
void selectItem(QComboBox *list, const std::optional<Choice> &value, const Choice (&items)[N]) {
    int index = -1;
    // Without a value, or with one missing from `items`, the index stays -1 and the list shows no
    // item.
    for (std::size_t i = 0; value && i < N; ++i)
        if (items[i] == *value)
            index = static_cast<int>(i);
    list->setCurrentIndex(index);
}

QCheckBox *flag(QWidget *parent, const QRect &at, const QString &caption) {
    auto *box = new QCheckBox(caption, parent);
    box->setGeometry(at);
    return box;
}

QLabel *preview(QWidget *parent, const QRect &at) {
    auto *label = new QLabel(parent);
    label->setGeometry(at);
    // Scaled contents shrink any loaded picture to the 25 × 25 preview.
    label->setScaledContents(true);
    return label;
}

} // namespace

SettingsDialog::SettingsDialog(LiveSettings &settings, ProgramFolder folder, QWidget *parent,
                               std::unique_ptr<SettingsChoosers> choosers)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), settings_(settings), folder_(std::move(folder)),
      choosers_(std::move(choosers)) {
    // Fixed at the face's size, since every control sits at an absolute position on it.
    setFixedSize(kDialog);
    setModal(true);
    setWindowTitle(text::kTitle);
    // Controls must exist before showValues fills them, and the values are shown before
    // connectControls wires the change signals, so the first filling sends no edits.
    buildControls();
    showValues();
    connectControls();
    // Changes from anywhere, this dialog's own edits included, refresh the controls.
    connect(&settings_, &LiveSettings::changed, this, &SettingsDialog::showValues);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::buildControls() {
    c_.close = new ClickArea(kClose, text::kClose, this);
    c_.savepath = field(this, kSavePathEdit, true, text::kOpenFolderHint);
    c_.chooseFolder = new ClickArea(kSavePathButton, text::kChooseFolderHint, this);
    c_.selectlogo = field(this, kLogoEdit, true, text::kClearLogoHint);
    c_.logoPreview = preview(this, kLogoPreview);
    c_.chooseLogo = new ClickArea(kLogoButton, text::kChooseLogoHint, this);
    c_.height = field(this, kHeightEdit, false);
    c_.width = field(this, kWidthEdit, false);
    QString (*const suffix)(PictureType) = pictureTypeSuffix;
    c_.picturetype = pickList(this, kPictureType, kPictureTypes, suffix);
    c_.codecolorfrom = pickList(this, kCodeColourFrom, kColourSources, colourSourceName);
    c_.codeSwatch = new ClickArea(kCodeSwatch, text::kCodeColourHint, this);
    c_.codecolorpicture = field(this, kCodePictureEdit, true);
    c_.codePicturePreview = preview(this, kCodePicturePreview);
    c_.chooseCodePicture = new ClickArea(kCodePictureButton, text::kCodePictureHint, this);
    c_.backcolorfrom = pickList(this, kBackColourFrom, kColourSources, colourSourceName);
    c_.backSwatch = new ClickArea(kBackSwatch, text::kBackColourHint, this);
    c_.backcolorpicture = field(this, kBackPictureEdit, true);
    c_.backPicturePreview = preview(this, kBackPicturePreview);
    c_.chooseBackPicture = new ClickArea(kBackPictureButton, text::kBackPictureHint, this);
    c_.logotransparent = flag(this, kLogoTransparent, text::kLogoTransparent);
    c_.codewhitetransparent = flag(this, kCodeWhiteTransparent, text::kCodeWhiteTransparent);
    c_.backstretch = flag(this, kBackStretch, text::kBackStretch);
    c_.verifypictures = flag(this, kVerifyPictures, text::kVerifyPictures);
    // The SVG warning starts hidden; showValues shows it whenever svgWithPictureColours holds.
    c_.svgNote = new QLabel(kSvgUniformColoursOnly, this);
    c_.svgNote->setGeometry(kSvgNote);
    c_.svgNote->setWordWrap(true);
    c_.svgNote->setStyleSheet(QStringLiteral("color: #c00000; font-size: 11px;"));
    c_.svgNote->hide();
    c_.ok = new ClickArea(kOk, text::kOkHint, this);
    c_.cancel = new ClickArea(kCancel, text::kCancelHint, this);

    // One filter object, owned by the dialog, serves both size fields.
    auto *digits = new DigitKeyFilter(this);
    c_.height->installEventFilter(digits);
    c_.width->installEventFilter(digits);
    // The dialog itself filters these two fields to see their presses and double-clicks.
    c_.savepath->installEventFilter(this);
    c_.selectlogo->installEventFilter(this);
}

void SettingsDialog::connectControls() {
    connect(c_.close, &ClickArea::clicked, this, &QDialog::reject);
    connect(c_.cancel, &ClickArea::clicked, this, &QDialog::reject);
    // OK only saves; it does not close the dialog.
    connect(c_.ok, &ClickArea::clicked, this, &SettingsDialog::save);
    connect(c_.chooseFolder, &ClickArea::clicked, this, &SettingsDialog::chooseFolder);
    connect(c_.chooseLogo, &ClickArea::clicked, this,
            [this] { choosePicture(&Settings::selectlogo, c_.logoPreview); });
    connect(c_.chooseCodePicture, &ClickArea::clicked, this,
            [this] { choosePicture(&Settings::codecolorpicture, c_.codePicturePreview); });
    connect(c_.chooseBackPicture, &ClickArea::clicked, this,
            [this] { choosePicture(&Settings::backcolorpicture, c_.backPicturePreview); });
    connect(c_.codeSwatch, &ClickArea::clicked, this, [this] { chooseColour(&Settings::codecolor); });
    connect(c_.backSwatch, &ClickArea::clicked, this, [this] { chooseColour(&Settings::backcolor); });

    // Binds a size field to a Settings member by pointer-to-member, so height and width share one
    // handler; every text change stores sizeFromText of the new text.
    auto onSize = [this](QLineEdit *line, std::optional<int> Settings::*member) {
        connect(line, &QLineEdit::textChanged, this, [this, member](const QString &value) {
            edit([&](Settings &s) { s.*member = sizeFromText(value); });
        });
    };
    onSize(c_.height, &Settings::height);
    onSize(c_.width, &Settings::width);
    // currentIndexChanged also fires when selectItem sets the index in showValues; edit() drops
    // those.
    connect(c_.picturetype, &QComboBox::currentIndexChanged, this,
            [this] { edit([&](Settings &s) { s.picturetype = chosen(c_.picturetype, kPictureTypes); }); });
    auto onSource = [this](QComboBox *list, std::optional<ColourSource> Settings::*member) {
        connect(list, &QComboBox::currentIndexChanged, this, [this, list, member] {
            edit([&](Settings &s) { s.*member = chosen(list, kColourSources); });
        });
    };
    onSource(c_.codecolorfrom, &Settings::codecolorfrom);
    onSource(c_.backcolorfrom, &Settings::backcolorfrom);
    auto onFlag = [this](QCheckBox *box, bool Settings::*member) {
        connect(box, &QCheckBox::toggled, this,
                [this, member](bool on) { edit([&](Settings &s) { s.*member = on; }); });
    };
    onFlag(c_.logotransparent, &Settings::logotransparent);
    onFlag(c_.codewhitetransparent, &Settings::codewhitetransparent);
    onFlag(c_.backstretch, &Settings::backstretch);
    onFlag(c_.verifypictures, &Settings::verifypictures);
}

// While showValues fills the controls, their change signals arrive here and are dropped, which
// keeps the refill from writing values back into LiveSettings and raising another changed.
void SettingsDialog::edit(const std::function<void(Settings &)> &change) {
    if (!showing_)
        settings_.edit(change);
}

void SettingsDialog::showValues() {
    const Settings &s = settings_.values();
    showing_ = true;
    auto setText = [](QLineEdit *edit, const QString &value) {
        if (edit->text() != value) // keeps the cursor of the field being typed in
            edit->setText(value);
    };
    setText(c_.savepath, s.savepath);
    setText(c_.selectlogo, s.selectlogo);
    auto setSize = [](QLineEdit *edit, const std::optional<int> &value) {
        if (sizeFromText(edit->text()) != value) // "0300" while typed stays as typed
            edit->setText(sizeText(value));
    };
    setSize(c_.height, s.height);
    setSize(c_.width, s.width);
    setText(c_.codecolorpicture, s.codecolorpicture);
    setText(c_.backcolorpicture, s.backcolorpicture);
    selectItem(c_.picturetype, s.picturetype, kPictureTypes);
    selectItem(c_.codecolorfrom, s.codecolorfrom, kColourSources);
    selectItem(c_.backcolorfrom, s.backcolorfrom, kColourSources);
    // The swatches show the stored colours; a colour picked through chooseColour reaches them by
    // this refill.
    c_.codeSwatch->setSwatch(s.codecolor);
    c_.backSwatch->setSwatch(s.backcolor);
    c_.logotransparent->setChecked(s.logotransparent);
    c_.codewhitetransparent->setChecked(s.codewhitetransparent);
    c_.backstretch->setChecked(s.backstretch);
    c_.verifypictures->setChecked(s.verifypictures);
    c_.svgNote->setVisible(svgWithPictureColours(s));
    // Cleared only after every control has taken its value.
    showing_ = false;
}

void SettingsDialog::save() {
    // Pictures are checked first, so an unusable picture keeps the file from being written at all;
    // on either failure the live values stay as edited.
    if (Status pictures = checkSidePictures(settings_.values()); !pictures) {
        showMessage(pictures.error(), this);
        return;
    }
    if (Status saved = saveSettingsFile(settings_.values(), folder_); !saved) {
        showMessage(saved.error(), this);
        return;
    }
    showMessage(text::kSaved, this);
}

void SettingsDialog::chooseFolder() {
    if (auto chosen = choosers_->folder(this))
        edit([&](Settings &s) { s.savepath = withTrailingSlash(QDir::fromNativeSeparators(*chosen)); });
}

void SettingsDialog::openFolder() {
    const QString folder = settings_.values().savepath;
    // An empty path or one that is not a folder gets a message instead of a file-manager launch.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        showMessage(text::kFolderMissing, this);
        return;
    }
    choosers_->openFolder(folder);
}

void SettingsDialog::choosePicture(QString Settings::*path, QLabel *preview) {
    // The file chooser opens in the program folder.
    auto chosen = choosers_->picture(this, folder_.path());
    if (!chosen)
        return;
    if (Status usable = checkSidePicture(*chosen); !usable) {
        showMessage(usable.error(), this); // the picture chosen before stays
        return;
    }
    // Loaded a second time for the preview; if this load fails the preview goes blank but the
    // checked path is still stored.
    const Result<QImage> picture = loadpic(*chosen);
    preview->setPixmap(picture ? QPixmap::fromImage(*picture) : QPixmap());
    edit([&](Settings &s) { s.*path = *chosen; });
}

void SettingsDialog::chooseColour(QColor Settings::*colour) {
    // The colour dialog starts from the current setting; cancelling changes nothing.
    if (auto chosen = choosers_->colour(this, settings_.values().*colour))
        edit([&](Settings &s) { s.*colour = *chosen; });
}

// Reloads the three previews each time the dialog is shown, since the files or the paths may have
// changed while it was hidden; a path that is empty, not a file, or fails to load leaves that
// preview as it was.
void SettingsDialog::refreshPreviews() {
    const Settings &s = settings_.values();
    const std::pair<const QString *, QLabel *> previews[] = {{&s.selectlogo, c_.logoPreview},
                                                             {&s.codecolorpicture, c_.codePicturePreview},
                                                             {&s.backcolorpicture, c_.backPicturePreview}};
    for (const auto &[path, label] : previews) {
        if (path->isEmpty() || !QFileInfo(*path).isFile())
            continue; // keeps what it showed before
        if (const Result<QImage> picture = loadpic(*path))
            label->setPixmap(QPixmap::fromImage(*picture));
    }
}

void SettingsDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    refreshPreviews();
}

void SettingsDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintSettingsFace(painter);
}

void SettingsDialog::mousePressEvent(QMouseEvent *event) {
    // A press on the dialog's own surface becomes the last press, so a later double-click on a
    // field cannot pair with it.
    lastPressed_ = this;
    // When moveWindowWithPointer takes the press to drag the borderless window, the base handler
    // is skipped.
    if (!moveWindowWithPointer(this))
        QDialog::mousePressEvent(event);
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event) {
    const bool doubleClickField = watched == c_.savepath || watched == c_.selectlogo;
    const auto pressTime = [event] { return static_cast<QMouseEvent *>(event)->timestamp(); };
    // The press is only recorded, not consumed, so the field still handles it as usual.
    if (doubleClickField && event->type() == QEvent::MouseButtonPress) {
        lastPressed_ = watched;
        lastPressTime_ = pressTime();
    }
    // With a 400 ms double-click interval, a field press at 1000 ms and the double-click at 1250
    // ms are 250 ms apart and pair; had the press been on the dialog, lastPressed_ would differ
    // and the double-click is dropped.
    if (doubleClickField && event->type() == QEvent::MouseButtonDblClick) {
        // The double-click stands for the second press; the first must have been here too.
        const bool both =
            lastPressed_ == watched &&
            pressTime() - lastPressTime_ <= static_cast<quint64>(QApplication::doubleClickInterval());
        // Cleared so that a further double-click needs a fresh press on the field first.
        lastPressed_ = nullptr;
        // An unpaired double-click is consumed, so the field does not act on it either.
        if (!both)
            return true;
        if (watched == c_.savepath) {
            openFolder();
            return true;
        }
        if (watched == c_.selectlogo) {
            edit([](Settings &s) { s.selectlogo.clear(); }); // the preview keeps the last logo
            return true;
        }
    }
    // Presses and every other event continue to the base handler unchanged.
    return QDialog::eventFilter(watched, event);
}

} // namespace kodrix
