/*
 * Builds the sub-panel for one object's fill, rotation, vertical alignment, frame sides, width and
 * colour, TagStr and picture scaling, and turns each user edit into one DesignModel change through
 * apply. load fills the widgets with loading_ set. apply drops changes while loading, with no
 * object name, or when the document no longer holds the object, so setters whose signals fire on
 * programmatic changes write nothing back. Colour edits pass through chooseInto, which asks the
 * replaceable ColorChooser.
 */
#include "report/ui/DesignStyleFields.h"

#include "report/ObjectStyle.h"
#include "report/ui/DesignerTexts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kodrix::report {

namespace t = designer_text;

namespace {
// VAlign values by combo row, row 1 being vaCenter; load maps back in this order.
const char *const kVAlignValues[3] = {"vaTop", "vaCenter", "vaBottom"};
} // namespace

ColorChooser dialogColorChooser(QWidget *parent) {
    return [parent](const QColor &current) {
        // An invalid current colour starts the dialog at white; QColorDialog returns an invalid
        // colour on cancel, which callers treat as cancelled.
        return QColorDialog::getColor(current.isValid() ? current : QColor(Qt::white), parent);
    };
}

void showColor(QPushButton *button, const QColor &color) {
    // An invalid colour shows the no-colour text and clears the stylesheet, so the button falls
    // back to its default look.
    button->setText(color.isValid() ? color.name() : t::kNoColor);
    button->setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1").arg(color.name())
                                          : QString());
}

DesignStyleFields::DesignStyleFields(DesignModel &model, QWidget *parent)
    : QWidget(parent), model_(model), chooseColor_(dialogColorChooser(this)) {
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);

    fill_ = new QPushButton(this);
    noFill_ = new QPushButton(t::kNoFill, this);
    form->addRow(t::kFillColor, fill_);
    form->addRow(QString(), noFill_);
    // The fill is "Color"; files that carry a Fill.BackColor paint with that one, so it follows.
    auto fillAttributes = [this] {
        QStringList names = {QStringLiteral("Color")};
        if (const Node *node = model_.document().find(name_);
            node && node->attributes().has(QStringLiteral("Fill.BackColor")))
            names.append(QStringLiteral("Fill.BackColor"));
        return names;
    };
    connect(fill_, &QPushButton::clicked, this, [this, fillAttributes] {
        chooseInto(objectSetup(*model_.document().find(name_)).fill, fillAttributes());
    });
    connect(noFill_, &QPushButton::clicked, this, [this, fillAttributes] {
        // Writes an invalid colour to Color and, when present, Fill.BackColor, so both say there
        // is no fill.
        QList<AttributeChange> changes;
        for (const QString &attribute : fillAttributes())
            changes.append({attribute, formatColor(QColor())});
        apply(changes);
    });

    rotation_ = new QComboBox(this);
    for (const QString &name : t::kRotationNames)
        rotation_->addItem(name);
    form->addRow(t::kRotation, rotation_);
    connect(rotation_, &QComboBox::activated, this, [this](int index) {
        // Row times 90 degrees: row 3 writes 270.
        apply({{QStringLiteral("Rotation"), QString::number(index * 90)}});
    });

    vAlign_ = new QComboBox(this);
    for (const QString &name : t::kVAlignmentNames)
        vAlign_->addItem(name);
    form->addRow(t::kVAlignment, vAlign_);
    connect(vAlign_, &QComboBox::activated, this, [this](int index) {
        apply({{QStringLiteral("VAlign"), QString::fromLatin1(kVAlignValues[index])}});
    });

    // Two sides a row: four in one row do not fit the panel's width.
    auto *sidesGrid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        sides_[i] = new QCheckBox(t::kFrameSides[i], this);
        // Box i sits at row i/2, column i%2: boxes 0 and 1 on the first row, 2 and 3 on the
        // second.
        sidesGrid->addWidget(sides_[i], i / 2, i % 2);
        connect(sides_[i], &QCheckBox::clicked, this, &DesignStyleFields::applySides);
    }
    form->addRow(QString(), sidesGrid);
    frameWidth_ = new QDoubleSpinBox(this);
    // A loaded width below 0.1 shows as 0.1 without being written, because apply ignores changes
    // while loading.
    frameWidth_->setRange(0.1, 100);
    frameWidth_->setDecimals(1);
    frameWidth_->setSingleStep(0.5);
    frameWidth_->setKeyboardTracking(false);
    form->addRow(t::kFrameWidth, frameWidth_);
    connect(frameWidth_, &QDoubleSpinBox::valueChanged, this, [this](double width) {
        apply({{QStringLiteral("Frame.Width"), formatNumber(width)}});
    });
    frameColor_ = new QPushButton(this);
    form->addRow(t::kFrameColor, frameColor_);
    connect(frameColor_, &QPushButton::clicked, this, [this] {
        chooseInto(objectSetup(*model_.document().find(name_)).frame.color, {QStringLiteral("Frame.Color")});
    });

    tagStr_ = new QLineEdit(this);
    form->addRow(t::kTagStr, tagStr_);
    connect(tagStr_, &QLineEdit::editingFinished, this, [this] {
        // Only a changed text is written, so leaving the field untouched adds no command.
        if (!loading_ && !name_.isEmpty() &&
            model_.document().find(name_)->attribute(QStringLiteral("TagStr")) != tagStr_->text())
            apply({{QStringLiteral("TagStr"), tagStr_->text()}});
    });

    stretched_ = new QCheckBox(t::kPictureStretched, this);
    keepAspect_ = new QCheckBox(t::kKeepAspect, this);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(stretched_);
    pictureRow->addWidget(keepAspect_);
    form->addRow(QString(), pictureRow);
    connect(stretched_, &QCheckBox::clicked, this, [this](bool on) {
        apply({{QStringLiteral("Stretched"), formatBoolean(on)}});
    });
    connect(keepAspect_, &QCheckBox::clicked, this, [this](bool on) {
        apply({{QStringLiteral("KeepAspectRatio"), formatBoolean(on)}});
    });
}

void DesignStyleFields::load(const QString &name) {
    name_ = name;
    const Node *node = model_.document().find(name);
    // A missing object leaves the widgets as they were, with name_ already set; apply then drops
    // every edit.
    if (!node)
        return;
    loading_ = true;
    const ObjectSetup setup = objectSetup(*node);
    const bool memo = node->kind() == NodeKind::Memo;
    const bool picture = node->kind() == NodeKind::Picture;
    const bool line = node->kind() == NodeKind::Line;
    showColor(fill_, setup.fill);
    showColor(frameColor_, setup.frame.color);
    // Degrees to combo row: 270 gives 3, and 450 wraps to 1.
    rotation_->setCurrentIndex(setup.rotation / 90 % 4);
    vAlign_->setCurrentIndex(setup.vAlign == VAlign::Center ? 1 : setup.vAlign == VAlign::Bottom ? 2 : 0);
    for (int i = 0; i < 4; ++i) {
        // Bit 1 << i of the frame sides ticks box i, the same bits applySides writes.
        sides_[i]->setChecked(setup.frame.sides & (1 << i));
        sides_[i]->setEnabled(!line);
    }
    frameWidth_->setValue(setup.frame.width);
    tagStr_->setText(setup.tagStr);
    stretched_->setChecked(setup.pictureStretched);
    keepAspect_->setChecked(setup.keepAspectRatio);
    // Rotation and vertical alignment apply to memos only, fill to all kinds but lines, and
    // stretching to pictures only.
    for (QWidget *w : std::initializer_list<QWidget *>{rotation_, vAlign_})
        w->setEnabled(memo);
    for (QWidget *w : std::initializer_list<QWidget *>{fill_, noFill_})
        w->setEnabled(!line);
    stretched_->setEnabled(picture);
    keepAspect_->setEnabled(picture);
    loading_ = false;
}

void DesignStyleFields::apply(const QList<AttributeChange> &changes) {
    if (!loading_ && !name_.isEmpty() && model_.document().find(name_))
        model_.change(name_, changes);
}

void DesignStyleFields::applySides() {
    int sides = 0;
    for (int i = 0; i < 4; ++i)
        sides |= sides_[i]->isChecked() ? 1 << i : 0;
    apply({{QStringLiteral("Frame.Typ"), QString::number(sides)}});
}

void DesignStyleFields::chooseInto(const QColor &current, const QStringList &attributes) {
    const QColor color = chooseColor_(current);
    if (!color.isValid())
        return;
    QList<AttributeChange> changes;
    // The one chosen colour goes to every listed attribute, so the fill's two attributes agree
    // after a choice.
    for (const QString &attribute : attributes)
        changes.append({attribute, formatColor(color)});
    apply(changes);
}

} // namespace kodrix::report
