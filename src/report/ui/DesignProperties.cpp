/*
 * Builds the property panel that shows either the selected object or, when the name is empty or
 * not found, the first page's setup. Each user edit goes back to the model as a DesignModel
 * change, setGeometry or setMemoText call. Every model changed signal reloads the panel. load sets
 * loading_ while it runs, so valueChanged and toggled signals fired by its own setters write
 * nothing back. Activated and clicked handlers fire only on user actions. Style beyond font and
 * geometry lives in a DesignStyleFields child, which setColorChooser gives the same chooser.
 */
#include "report/ui/DesignProperties.h"

#include "report/ObjectStyle.h"
#include "report/PictureData.h"
#include "report/ui/DesignerTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace kodrix::report {

// Chinese-capable families come first, in the database's order, then every other family. Private
// families are dropped from both lists, and the contains check keeps a family in both lists from
// appearing twice.
QStringList systemFontFamilies() {
    QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    QStringList others;
    for (const QString &family : QFontDatabase::families())
        if (!chinese.contains(family) && !QFontDatabase::isPrivateFamily(family))
            others << family;
    chinese.removeIf([](const QString &family) { return QFontDatabase::isPrivateFamily(family); });
    return chinese + others;
}

namespace t = designer_text;

namespace {
// HAlign attribute values indexed by the alignment combo's row, so row 1 writes haCenter; load
// maps back in this same order.
const char *const kAlignValues[3] = {"haLeft", "haCenter", "haRight"};
// The paper presets offered, portrait sizes in mm with their Windows paper numbers; the
// entry after them is a size of the user's own.
struct Paper {
    const char *name;
    int number;
    double width, height;
};
// Their order gives paper combo rows 0 to 3; the constructor appends the custom row after them.
const Paper kPapers[] = {
    {"A4", 9, 210, 297}, {"A5", 11, 148, 210}, {"B5", 13, 182, 257}, {"Letter", 1, 215.9, 279.4}};
// Index of the custom row, 4 with four presets; paperPreset also returns it when no preset
// matches.
constexpr int kCustomPaper = std::size(kPapers);
// PaperSize written whenever the page gets a size of its own, by picking the custom row or by
// editing paper width or height.
constexpr int kCustomPaperNumber = 256;

// Returns the preset whose paper number matches and whose size is within half a millimetre either
// way round, so landscape counts. PaperSize 9 at 297 by 210 gives 0, while PaperSize 9 at 200 by
// 297 matches nothing and gives kCustomPaper.
int paperPreset(const PageSetup &page) {
    for (int i = 0; i < kCustomPaper; ++i) {
        const Paper &p = kPapers[i];
        const auto near = [](double a, double b) { return std::abs(a - b) < 0.5; };
        const bool portrait = near(page.paperWidthMm, p.width) && near(page.paperHeightMm, p.height);
        const bool landscape = near(page.paperWidthMm, p.height) && near(page.paperHeightMm, p.width);
        if (page.paperSize == p.number && (portrait || landscape))
            return i;
    }
    return kCustomPaper;
}

// Page attribute names in the same left, top, right, bottom order as margins_ and the margin
// labels.
const char *const kMarginAttributes[4] = {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin"};

// The font the object prints with, its parents' where it takes theirs.
FontSetup resolvedFont(const Document &document, const QString &name) {
    const Node *node = document.find(name);
    const auto path = document.findPath(name);
    std::vector<const Node *> ancestors;
    // The path's proper prefixes, shortest first, are the ancestors; a missing path gives none,
    // and a missing node gives a default FontSetup.
    for (qsizetype depth = 1; path && depth < path->size(); ++depth)
        ancestors.push_back(document.at(path->first(depth)));
    return node ? fontSetup(*node, ancestors) : FontSetup{};
}
} // namespace

// Without keyboard tracking, valueChanged fires once on Enter or focus loss rather than per
// keystroke, so each finished entry makes one model command. The range also admits negatives down
// to -maximum.
QDoubleSpinBox *DesignProperties::millimetres(double maximum) {
    auto *box = new QDoubleSpinBox(this);
    box->setRange(-maximum, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setKeyboardTracking(false);
    return box;
}

// Both groups are always built; load decides which one is visible.
DesignProperties::DesignProperties(DesignModel &model, const QStringList &descriptions, QWidget *parent)
    : QWidget(parent), model_(model), chooseColor_(dialogColorChooser(this)) {
    auto *layout = new QVBoxLayout(this);
    objectGroup_ = new QGroupBox(t::kObjectGroup, this);
    auto *form = new QFormLayout(objectGroup_);
    objectName_ = new QLabel(this);
    form->addRow(t::kObjectName, objectName_);
    left_ = millimetres(2000);
    top_ = millimetres(2000);
    width_ = millimetres(2000);
    height_ = millimetres(2000);
    form->addRow(t::kLeft, left_);
    form->addRow(t::kTop, top_);
    form->addRow(t::kWidth, width_);
    form->addRow(t::kHeight, height_);
    // Any of the four boxes sends the whole rectangle, so editing the width alone keeps the
    // current left, top and height.
    for (QDoubleSpinBox *box : {left_, top_, width_, height_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignProperties::applyGeometry);
    text_ = new QPlainTextEdit(this);
    text_->setMaximumHeight(70);
    form->addRow(t::kText, text_);
    auto *applyText = new QPushButton(t::kApplyText, this);
    form->addRow(QString(), applyText);
    // Memo text is written only by this button, never while typing.
    connect(applyText, &QPushButton::clicked, this,
            [this] { model_.setMemoText(name_, text_->toPlainText()); });
    description_ = new QComboBox(this);
    description_->setEditable(true);
    description_->addItems(descriptions);
    form->addRow(t::kDescription, description_);
    // A typed description is written when editing finishes, unless a load is running; picking a
    // list entry goes through activated instead.
    connect(description_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!loading_)
            model_.change(name_, {{QStringLiteral("Description"), description_->currentText()}});
    });
    connect(description_, &QComboBox::activated, this, [this] {
        model_.change(name_, {{QStringLiteral("Description"), description_->currentText()}});
    });
    fontFamily_ = new QComboBox(this);
    fontFamily_->setEditable(true);
    fontFamily_->addItems(systemFontFamilies());
    form->addRow(t::kFontFamily, fontFamily_);
    connect(fontFamily_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Leaving the field unchanged must not give the object a font of its own.
        if (fontFamily_->currentText().trimmed() != resolvedFont(model_.document(), name_).family)
            applyFont();
    });
    connect(fontFamily_, &QComboBox::activated, this, &DesignProperties::applyFont);
    fontColor_ = new QPushButton(this);
    form->addRow(t::kFontColor, fontColor_);
    connect(fontColor_, &QPushButton::clicked, this, [this] {
        // A cancelled chooser returns an invalid colour and leaves the font untouched.
        const QColor color = chooseColor_(fontColorValue_);
        if (!color.isValid())
            return;
        fontColorValue_ = color;
        applyFont();
    });
    fontSize_ = new QSpinBox(this);
    // Points; applyFont converts to pixel heights at 96 per 72.
    fontSize_->setRange(1, 200);
    fontSize_->setKeyboardTracking(false);
    bold_ = new QCheckBox(t::kBold, this);
    form->addRow(t::kFontSize, fontSize_);
    italic_ = new QCheckBox(t::kItalic, this);
    auto *styleRow = new QHBoxLayout;
    styleRow->addWidget(bold_);
    styleRow->addWidget(italic_);
    form->addRow(QString(), styleRow);
    connect(fontSize_, &QSpinBox::valueChanged, this, &DesignProperties::applyFont);
    connect(bold_, &QCheckBox::toggled, this, &DesignProperties::applyFont);
    connect(italic_, &QCheckBox::toggled, this, &DesignProperties::applyFont);
    alignment_ = new QComboBox(this);
    for (const QString &name : t::kAlignmentNames)
        alignment_->addItem(name);
    form->addRow(t::kAlignment, alignment_);
    // activated is emitted only for user choices, so load's setCurrentIndex writes nothing back.
    connect(alignment_, &QComboBox::activated, this, [this](int index) {
        model_.change(name_, {{QStringLiteral("HAlign"), QString::fromLatin1(kAlignValues[index])}});
    });
    wordWrap_ = new QCheckBox(t::kWordWrap, this);
    frame_ = new QCheckBox(t::kFrame, this);
    form->addRow(QString(), wordWrap_);
    form->addRow(QString(), frame_);
    connect(wordWrap_, &QCheckBox::clicked, this, [this](bool on) {
        model_.change(name_, {{QStringLiteral("WordWrap"), formatBoolean(on)}});
    });
    connect(frame_, &QCheckBox::clicked, this, [this](bool on) {
        // 15 is the value applySides produces with all four side boxes ticked, and 0 clears every
        // side.
        model_.change(name_, {{QStringLiteral("Frame.Typ"), QString::number(on ? 15 : 0)}});
    });
    // load passes it the same object name; it writes its own changes to the model.
    styleFields_ = new DesignStyleFields(model_, this);
    form->addRow(styleFields_);
    pictureFile_ = new QPushButton(t::kPictureFile, this);
    form->addRow(QString(), pictureFile_);
    connect(pictureFile_, &QPushButton::clicked, this, &DesignProperties::choosePicture);

    pageGroup_ = new QGroupBox(t::kPageGroup, this);
    auto *pageForm = new QFormLayout(pageGroup_);
    paperSize_ = new QComboBox(this);
    for (const Paper &paper : kPapers)
        paperSize_->addItem(QString::fromLatin1(paper.name));
    paperSize_->addItem(t::kPaperCustom);
    pageForm->addRow(t::kPaperSize, paperSize_);
    connect(paperSize_, &QComboBox::activated, this, &DesignProperties::applyPaper);
    orientation_ = new QComboBox(this);
    for (const QString &name : t::kOrientationNames)
        orientation_->addItem(name);
    pageForm->addRow(t::kOrientation, orientation_);
    // Row 1 of the orientation combo is landscape, matching load.
    connect(orientation_, &QComboBox::activated, this, [this](int index) { applyOrientation(index == 1); });
    paperWidth_ = millimetres(2000);
    paperHeight_ = millimetres(2000);
    pageForm->addRow(t::kPaperWidth, paperWidth_);
    pageForm->addRow(t::kPaperHeight, paperHeight_);
    const QString marginLabels[4] = {t::kLeftMargin, t::kTopMargin, t::kRightMargin, t::kBottomMargin};
    for (int i = 0; i < 4; ++i) {
        margins_[i] = millimetres(500);
        pageForm->addRow(marginLabels[i], margins_[i]);
    }
    // Each field is bound to its attribute name; applyPage marks width and height edits as a
    // custom paper.
    const std::pair<QDoubleSpinBox *, const char *> pageFields[] = {
        {paperWidth_, "PaperWidth"},         {paperHeight_, "PaperHeight"},
        {margins_[0], kMarginAttributes[0]}, {margins_[1], kMarginAttributes[1]},
        {margins_[2], kMarginAttributes[2]}, {margins_[3], kMarginAttributes[3]}};
    for (const auto &[box, attribute] : pageFields) {
        const QString name = QString::fromLatin1(attribute);
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, name](double value) { applyPage(name, value); });
    }

    columns_ = new QSpinBox(this);
    columns_->setRange(1, 100);
    columns_->setKeyboardTracking(false);
    pageForm->addRow(t::kColumns, columns_);
    connect(columns_, &QSpinBox::valueChanged, this, [this](int columns) {
        // load's setValue emits valueChanged too; without this guard every reload would clear the
        // column widths and positions.
        if (loading_)
            return;
        // Column widths and positions set for another count no longer fit: the columns share
        // the printable width again.
        model_.change(model_.pageName(), {{QStringLiteral("Columns"), QString::number(columns)},
                                          {QStringLiteral("ColumnWidth"), std::nullopt},
                                          {QStringLiteral("ColumnPositions.Text"), std::nullopt}});
    });

    layout->addWidget(objectGroup_);
    layout->addWidget(pageGroup_);
    layout->addStretch();
    // Every model change reloads the panel, including those the panel itself causes, so the
    // widgets follow the document.
    connect(&model_, &DesignModel::changed, this, &DesignProperties::load);
    // Starts on the page view until an object is shown.
    showObject({});
}

void DesignProperties::showObject(const QString &name) {
    name_ = name;
    load();
}

void DesignProperties::setColorChooser(ColorChooser chooser) {
    chooseColor_ = chooser;
    styleFields_->setColorChooser(std::move(chooser));
}

void DesignProperties::load() {
    loading_ = true;
    // With no node the page group shows; if the document has no pages either, the page fields keep
    // their previous values.
    const Node *node = name_.isEmpty() ? nullptr : model_.document().find(name_);
    objectGroup_->setVisible(node);
    pageGroup_->setVisible(!node);
    if (node) {
        const ObjectSetup setup = objectSetup(*node);
        const FontSetup font = resolvedFont(model_.document(), name_);
        objectName_->setText(node->name());
        const QRectF rect = model_.geometry(name_);
        // The model gives geometry in pixels; dividing by kPixelsPerMm gives millimetres.
        left_->setValue(rect.left() / kPixelsPerMm);
        top_->setValue(rect.top() / kPixelsPerMm);
        width_->setValue(rect.width() / kPixelsPerMm);
        height_->setValue(rect.height() / kPixelsPerMm);
        const bool memo = node->kind() == NodeKind::Memo;
        text_->setEnabled(memo);
        // Rewritten only when different, since setPlainText resets the cursor and undo history.
        // Objects that are not memos get an empty, disabled editor.
        if (text_->toPlainText() != setup.text)
            text_->setPlainText(memo ? setup.text : QString());
        description_->setEditText(setup.description);
        fontFamily_->setEditText(font.family);
        fontColorValue_ = font.color;
        showColor(fontColor_, font.color);
        styleFields_->load(name_);
        // Font, alignment and word wrap apply to memos only; other kinds show them disabled.
        for (QWidget *w : std::initializer_list<QWidget *>{fontFamily_, fontColor_, fontSize_, bold_, italic_,
                                                           alignment_, wordWrap_})
            w->setEnabled(memo);
        pictureFile_->setEnabled(node->kind() == NodeKind::Picture);
        // Lines take no four-side frame.
        frame_->setEnabled(node->kind() != NodeKind::Line);
        italic_->setChecked(font.italic);
        alignment_->setCurrentIndex(setup.hAlign == HAlign::Center  ? 1
                                    : setup.hAlign == HAlign::Right ? 2
                                                                    : 0);
        wordWrap_->setChecked(setup.wordWrap);
        // The box is ticked only when all four sides are set, so a frame with some sides shows
        // unticked.
        frame_->setChecked(setup.frame.sides == (FrameLeft | FrameRight | FrameTop | FrameBottom));
        // Pixel height to points at 72 per 96: a 16 px font shows as 12.
        fontSize_->setValue(int(std::lround(font.pixelHeight * 72 / 96)));
        bold_->setChecked(font.bold);
    } else if (const auto pages = model_.document().pages(); !pages.empty()) {
        // Only the first page's setup is shown.
        const PageSetup page = pageSetup(*pages.front());
        paperWidth_->setValue(page.paperWidthMm);
        paperHeight_->setValue(page.paperHeightMm);
        paperSize_->setCurrentIndex(paperPreset(page));
        orientation_->setCurrentIndex(page.landscape ? 1 : 0);
        columns_->setValue(page.columns);
        const double margins[4] = {page.leftMarginMm, page.topMarginMm, page.rightMarginMm,
                                   page.bottomMarginMm};
        for (int i = 0; i < 4; ++i)
            margins_[i]->setValue(margins[i]);
    }
    loading_ = false;
}

void DesignProperties::applyGeometry() {
    if (loading_ || name_.isEmpty())
        return;
    // Millimetres back to pixels, the inverse of load.
    const QRectF rect(left_->value() * kPixelsPerMm, top_->value() * kPixelsPerMm,
                      width_->value() * kPixelsPerMm, height_->value() * kPixelsPerMm);
    model_.setGeometry(name_, rect, false);
}

void DesignProperties::applyFont() {
    if (loading_ || name_.isEmpty())
        return;
    const Node *node = model_.document().find(name_);
    if (!node)
        return;
    const FontSetup font = resolvedFont(model_.document(), name_);
    // An empty family field keeps the resolved family. A size of 12 points is written as
    // Font.Height -16, the pixel height rounded and negated.
    const QString family = fontFamily_->currentText().trimmed();
    // Bold 1 and italic 2 come from the boxes; underline 4 and strike-out 8 have no widgets and
    // are kept from the resolved font.
    const int style = (bold_->isChecked() ? 1 : 0) | (italic_->isChecked() ? 2 : 0) |
                      (font.underline ? 4 : 0) | (font.strikeOut ? 8 : 0);
    // The object's own font from now on, as a label program does once one changes it.
    model_.change(name_, {{QStringLiteral("ParentFont"), QStringLiteral("False")},
                          {QStringLiteral("Font.Name"), family.isEmpty() ? font.family : family},
                          {QStringLiteral("Font.Color"), formatColor(fontColorValue_)},
                          {QStringLiteral("Font.Height"),
                           QString::number(-std::lround(fontSize_->value() * 96.0 / 72))},
                          {QStringLiteral("Font.Style"), QString::number(style)}});
}

void DesignProperties::choosePicture() {
    // Cancelling gives an empty name and changes nothing; a file QImage cannot read only shows a
    // warning.
    const QString file = QFileDialog::getOpenFileName(this, t::kPictureFile, {}, t::kPictureFilter);
    if (file.isEmpty())
        return;
    const QImage picture(file);
    if (picture.isNull()) {
        QMessageBox::warning(this, t::kTitle, t::kPictureUnreadable);
        return;
    }
    // Kept inside the style, as the format keeps pictures.
    model_.change(name_, {{QStringLiteral("Picture.PropData"), encodePictureData(picture)}});
}

void DesignProperties::applyPaper(int preset) {
    if (loading_)
        return;
    // The custom row only sets the paper number and keeps the current width and height.
    if (preset >= kCustomPaper) {
        model_.change(model_.pageName(),
                      {{QStringLiteral("PaperSize"), QString::number(kCustomPaperNumber)}});
        return;
    }
    const Paper &paper = kPapers[preset];
    // Preset sizes are portrait, so landscape swaps them: A5 is written as 210 by 148 mm.
    const bool landscape = orientation_->currentIndex() == 1;
    model_.change(model_.pageName(),
                  {{QStringLiteral("PaperSize"), QString::number(paper.number)},
                   {QStringLiteral("PaperWidth"), formatNumber(landscape ? paper.height : paper.width)},
                   {QStringLiteral("PaperHeight"), formatNumber(landscape ? paper.width : paper.height)}});
}

void DesignProperties::applyOrientation(bool landscape) {
    const auto pages = model_.document().pages();
    if (loading_ || pages.empty())
        return;
    const PageSetup page = pageSetup(*pages.front());
    // Nothing is written when the orientation is unchanged. Otherwise the current dimensions swap,
    // so a custom size keeps its measurements.
    if (page.landscape == landscape)
        return;
    model_.change(model_.pageName(),
                  {{QStringLiteral("Orientation"),
                    landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait")},
                   {QStringLiteral("PaperWidth"), formatNumber(page.paperHeightMm)},
                   {QStringLiteral("PaperHeight"), formatNumber(page.paperWidthMm)}});
}

void DesignProperties::applyPage(const QString &attribute, double value) {
    if (loading_)
        return;
    QList<AttributeChange> changes = {{attribute, formatNumber(value)}};
    // PaperWidth and PaperHeight edits give the page a size of its own; margin edits keep the
    // paper number.
    if (attribute.startsWith(QLatin1String("Paper")))
        changes.append(
            {QStringLiteral("PaperSize"), QString::number(kCustomPaperNumber)}); // a size of its own
    model_.change(model_.pageName(), changes);
}

} // namespace kodrix::report
