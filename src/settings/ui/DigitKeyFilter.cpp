/*
 * Filters key presses on the size fields: the pure test keyPassesDigitFilter decides, and
 * DigitKeyFilter applies it as an event filter.
 */
#include "settings/ui/DigitKeyFilter.h"

#include <QKeyEvent>

namespace kodrix {

bool keyPassesDigitFilter(int key, const QString &typed) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    if (typed.isEmpty())
        return true;
    // A press that commits several characters at once, such as "12", is discarded whole.
    if (typed.size() != 1)
        return false;
    const QChar c = typed.front();
    return c == QChar(8) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool DigitKeyFilter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true consumes the press, so the field never sees it.
        if (!keyPassesDigitFilter(key->key(), key->text()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kodrix
