/*
 * Builds the template chooser as a floating panel and opens the chosen template through the shared
 * opener. A failure because no program can open it goes to reportDocumentFailure, with its offer
 * to open the folder. Any other failure is emitted through failed(). Either way the panel stays
 * open; only a successful open hides it.
 */
#include "import/ui/TemplatePanel.h"

#include "import/ui/DocumentFailure.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kodrix {

TemplatePanel::TemplatePanel(const ProgramFolder &folder, DocumentOpener &opener, QWidget *parent)
    : FloatingPanel(QStringLiteral("ckmblxGroupBox"), kTemplatePanelCaption, QSize(377, 117), Drag::Movable,
                    parent),
      folder_(folder), opener_(opener), list_(new QComboBox(this)) {
    list_->setObjectName(QStringLiteral("ComboBox4"));
    // Items are added in importTemplates() order, so a list index is an index into that sequence,
    // which startOn relies on.
    for (const ImportTemplate &entry : importTemplates())
        list_->addItem(QString::fromUtf8(entry.item));

    auto *label = new QLabel(QStringLiteral("模板名称："), this);
    label->setGeometry(18, 40, 90, 26);
    list_->setGeometry(108, 40, 250, 26);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn22"));
    ok->setGeometry(108, 78, 90, 28);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtn29"));
    cancel->setGeometry(230, 78, 90, 28);

    connect(ok, &QPushButton::clicked, this, &TemplatePanel::openChosen);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void TemplatePanel::startOn(ContentType type) {
    const auto entries = importTemplates();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Each entry of the type is selected in turn, so the last match wins; with no match the
        // current choice stays as it was.
        if (entries[i].type == type)
            list_->setCurrentIndex(static_cast<int>(i));
    }
}

void TemplatePanel::openChosen() {
    // The combo's text, not its index, names the template to open.
    if (Status opened = openTemplate(folder_, list_->currentText(), opener_); !opened) {
        if (opened.kind() == ErrorKind::NoProgram)
            reportDocumentFailure(opened, opener_, window());
        else
            emit failed(opened.error());
        return;
    }
    hide();
}

} // namespace kodrix
