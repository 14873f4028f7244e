#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kodrix {

// The closing report of a run with problems: the whole text in a read-only, scrollable
// field, and one OK button.
class RunReportDialog final : public QDialog {
    Q_OBJECT
  public:
    RunReportDialog(const QString &text, QWidget *parent = nullptr);
    QPlainTextEdit *textField() const { return text_; }

  private:
    QPlainTextEdit *text_;
};

} // namespace kodrix
