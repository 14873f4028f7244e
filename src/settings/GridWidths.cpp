/*
 * Stores the user's column widths for each content type as one line of the shared settings file,
 * keyed by the type's name. The map becomes "title:width" parts joined by commas, and it comes
 * back through a parser that drops malformed or out-of-range parts.
 */
#include "settings/GridWidths.h"

#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

namespace kodrix {

namespace {
const QString kSection = QStringLiteral("gridwidths");
// Widest width accepted when reading back; parts above it are dropped.
constexpr int kWidestColumn = 4000;
} // namespace

QString gridWidthsText(const ColumnWidths &widths) {
    QStringList parts;
    for (auto it = widths.cbegin(); it != widths.cend(); ++it)
        parts << it.key() + QLatin1Char(':') + QString::number(it.value());
    return parts.join(QLatin1Char(','));
}

ColumnWidths gridWidthsFromText(const QString &text) {
    ColumnWidths widths;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int width = colon > 0 ? part.mid(colon + 1).trimmed().toInt(&ok) : 0;
        // Example: "a:b:120" splits at the last colon into title "a:b" and 120, "x:0" and "x:5000"
        // are left out, and a repeated title keeps its last width.
        if (ok && width > 0 && width <= kWidestColumn)
            widths.insert(part.left(colon).trimmed(), width);
    }
    return widths;
}

ColumnWidths loadGridWidths(ContentType type, const ProgramFolder &folder) {
    const auto ini = IniFile::load(folder.file(kSettingsFileName));
    if (!ini)
        return {};
    return gridWidthsFromText(ini->value(kSection, contentTypeName(type)).value_or(QString()));
}

Status saveGridWidths(ContentType type, const ColumnWidths &widths, const ProgramFolder &folder) {
    const QString path = folder.file(kSettingsFileName);
    auto ini = IniFile::load(path);
    if (!ini)
        return Status::failure(ini.error());
    ini->setValue(kSection, contentTypeName(type), gridWidthsText(widths));
    return ini->save(path);
}

} // namespace kodrix
