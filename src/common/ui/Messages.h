#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kodrix {

// A notice in a plain modal box with one OK button. With KODRIX_MESSAGES=stderr (used by
// the tests that drive the real program) the text goes to standard error instead.
void showMessage(const QString &text, QWidget *parent = nullptr);

// A question in a modal box with OK and Cancel; true for OK. With KODRIX_MESSAGES=stderr the
// caption and text go to standard error, and while a MessageCapture lives the text goes to its
// sink; both answer Cancel, as a test that cannot click would want.
bool askOkCancel(const QString &caption, const QString &text, QWidget *parent = nullptr);

// While one of these lives, notices and questions go to `sink` instead of a box (for window
// tests).
class MessageCapture {
  public:
    explicit MessageCapture(std::function<void(const QString &)> sink);
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

  private:
    std::function<void(const QString &)> previous_;
};

} // namespace kodrix
