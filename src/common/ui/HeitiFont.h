#pragma once

#include <QFont>
#include <QStringList>

namespace kodrix {

// The windows' font "黑体" at a pixel size. The name is mapped once to the CJK fonts a Linux
// desktop has, so the family the windows ask for is the one they were designed with.
inline QFont heitiFont(int pixelSize, bool bold = false) {
    static const bool mapped = [] {
        QFont::insertSubstitutions(QStringLiteral("黑体"),
                                   {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                    QStringLiteral("Source Han Sans SC"),
                                    QStringLiteral("Droid Sans Fallback")});
        return true;
    }();
    (void)mapped;
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace kodrix
