/*
 * Refuses style names that could reach outside the style folder or that carry control characters,
 * and spells such characters out for the refusal message.
 */
#include "styles/StyleName.h"

#include "styles/StyleMessages.h"

#include <algorithm>

namespace kodrix {

namespace {

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

} // namespace

Status checkStyleName(const QString &name) {
    if (name.isEmpty())
        return Status::failure(style_text::kEmptyStyleName);
    const bool bad = name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral("..")) ||
                     name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                     std::any_of(name.begin(), name.end(), isControl);
    if (bad)
        return Status::failure(style_text::badStyleName(visibleStyleName(name)));
    return {};
}

QString visibleStyleName(const QString &name) {
    QString visible;
    for (QChar c : name)
        visible +=
            isControl(c) ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return visible;
}

} // namespace kodrix
