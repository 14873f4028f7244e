/*
 * Maps the four picture types to their three-letter endings through one table. Type-to-ending
 * lookups and both ending-to-type lookups go through it, ignoring letter case. Suffixes must start
 * with a dot, while file names are judged by their last three characters only, so "a.jpeg" gives
 * no type.
 */
#include "picture/PictureType.h"

namespace kodrix {

namespace {

struct TypeName {
    PictureType type;
    QLatin1StringView letters; // the ending without its dot, upper case
};

constexpr TypeName kTypes[] = {{PictureType::Jpeg, QLatin1StringView("JPG")},
                               {PictureType::Bitmap, QLatin1StringView("BMP")},
                               {PictureType::Png, QLatin1StringView("PNG")},
                               {PictureType::Svg, QLatin1StringView("SVG")}};

std::optional<PictureType> typeOfLetters(QStringView letters) {
    for (const TypeName &entry : kTypes)
        if (letters.compare(entry.letters, Qt::CaseInsensitive) == 0)
            return entry.type;
    return std::nullopt;
}

} // namespace

QString pictureTypeSuffix(PictureType type) {
    for (const TypeName &entry : kTypes)
        if (entry.type == type)
            return QLatin1Char('.') + QString(entry.letters);
    // Reached only for a type missing from kTypes.
    return {};
}

QString pictureTypeSuffix(std::optional<PictureType> type) {
    return type ? pictureTypeSuffix(*type) : QString();
}

std::optional<PictureType> pictureTypeFromSuffix(const QString &suffix) {
    if (!suffix.startsWith(QLatin1Char('.')))
        return std::nullopt;
    // ".bmp" gives Bitmap, while "bmp" without its dot gives nothing.
    return typeOfLetters(QStringView(suffix).mid(1));
}

std::optional<PictureType> pictureTypeOfFile(const QString &path) {
    return typeOfLetters(QStringView(path).right(3));
}

} // namespace kodrix
