/*
 * Builds the three small input boxes of the style list: add (name and type entry), rename (new
 * name) and locate (name, date, time). Add and rename share boxLayout, which puts a form above OK
 * and Cancel and forwards their clicks as confirmed and cancelled, leaving the box open for its
 * caller to close. The locate box instead emits search keys as the user types, or picks a date or
 * a time.
 */
#include "styles/ui/StyleBoxes.h"

#include "styles/StyleLocate.h"
#include "styles/StyleMessages.h"
#include "styles/StyleTypes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kodrix {

namespace t = style_text;

namespace {

// OK and Cancel under a form; OK emits `confirmed` (the box stays open until the command
// succeeds), Cancel emits `cancelled`.
template <typename Box> QFormLayout *boxLayout(Box *box) {
    // Works for any box type that declares confirmed and cancelled signals.
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(8, 4, 8, 4);
    auto *form = new QFormLayout;
    outer->addLayout(form);
    auto *buttons = new QDialogButtonBox(box);
    QPushButton *ok = buttons->addButton(t::kOk, QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(t::kCancel, QDialogButtonBox::RejectRole);
    outer->addWidget(buttons);
    // Wired to clicked rather than to the button box's accepted, so OK does not close or accept
    // anything by itself.
    QObject::connect(ok, &QPushButton::clicked, box, &Box::confirmed);
    QObject::connect(cancel, &QPushButton::clicked, box, &Box::cancelled);
    return form;
}

} // namespace

AddStyleBox::AddStyleBox(QWidget *parent) : QWidget(parent) {
    QFormLayout *form = boxLayout(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Edit1"));
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("ComboBox3"));
    // Items in styleTypes order with entry 0 preselected; type() returns the current text, which
    // StyleRegistry::add checks against the same list.
    type_->addItems(styleTypes());
    type_->setCurrentIndex(0);
    form->addRow(t::kAddNameLabel, name_);
    form->addRow(t::kAddTypeLabel, type_);
}

QString AddStyleBox::name() const {
    return name_->text();
}
QString AddStyleBox::type() const {
    return type_->currentText();
}

RenameStyleBox::RenameStyleBox(QWidget *parent) : QWidget(parent) {
    QFormLayout *form = boxLayout(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("Edit4"));
    form->addRow(t::kRenameLabel, name_);
}

QString RenameStyleBox::newName() const {
    return name_->text();
}

LocateStyleBox::LocateStyleBox(QWidget *parent) : QWidget(parent) {
    // Small enough for the main window's query panel: two rows, the date and time fields
    // without spin buttons.
    QFont small = font();
    small.setPixelSize(13);
    setFont(small);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(6, 2, 6, 2);
    form->setVerticalSpacing(4);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("nameEdt"));
    // Routes the name field's key events through eventFilter below.
    name_->installEventFilter(this);
    // Both fields start at the moment the box is built.
    date_ = new QDateEdit(QDate::currentDate(), this);
    date_->setObjectName(QStringLiteral("lasttime1RzDateTimeEdit"));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    time_ = new QTimeEdit(QTime::currentTime(), this);
    time_->setObjectName(QStringLiteral("lasttime2RzDateTimeEdit"));
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    time_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Narrower than their hints, so that the label keeps its words.
    date_->setMinimumWidth(92);
    time_->setMinimumWidth(44);
    time_->setMaximumWidth(52);
    auto *when = new QHBoxLayout;
    when->setSpacing(4);
    when->addWidget(date_, 3);
    when->addWidget(time_, 2);
    form->addRow(t::kLocateNameLabel, name_);
    form->addRow(t::kLocateTimeLabel, when);
    // A date change emits only the date key; a time change emits the date-and-time key, built with
    // the date field's current date.
    connect(date_, &QDateEdit::dateChanged, this,
            [this](QDate date) { emit dateChosen(styleDateKey(date)); });
    connect(time_, &QTimeEdit::timeChanged, this,
            [this](QTime time) { emit dateTimeChosen(styleDateTimeKey(date_->date(), time)); });
}

bool LocateStyleBox::eventFilter(QObject *watched, QEvent *event) {
    // Emits the field's whole text on every key release, including keys that change nothing; the
    // event then goes on to the base filter, so it is not consumed.
    if (watched == name_ && event->type() == QEvent::KeyRelease)
        emit nameKeyReleased(name_->text());
    return QWidget::eventFilter(watched, event);
}

} // namespace kodrix
