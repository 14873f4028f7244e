#pragma once

#include <QObject>

namespace kodrix {

// Whether a key press may reach a size field: one that types a digit or backspace. Every
// other typed character, control characters included (so Ctrl+V too), is discarded; keys
// that type no character of their own (arrows, Home, Delete, Tab, Escape) pass. Pasting
// through the context menu still works, so the run checks the sizes itself.
bool keyPassesDigitFilter(int key, const QString &typed);

// Applies keyPassesDigitFilter to the key presses of the fields it is installed on.
class DigitKeyFilter final : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kodrix
