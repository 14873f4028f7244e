/*
 * Shows the report text in a read-only field that wraps at the widget's width, above a single OK
 * button that accepts the dialog. 620 × 420 is only its starting size.
 */
#include "qr/ui/RunReportDialog.h"

#include "qr/RunReport.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kodrix {

RunReportDialog::RunReportDialog(const QString &text, QWidget *parent)
    : QDialog(parent), text_(new QPlainTextEdit(text, this)) {
    setWindowTitle(run_text::kReportTitle);
    setModal(true);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(run_text::kOk);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    resize(620, 420);
}

} // namespace kodrix
