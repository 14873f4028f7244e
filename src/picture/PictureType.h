#pragma once

#include <QString>

#include <optional>

namespace kodrix {

// The file types the program reads pictures from and writes its code pictures in. The
// settings file and the dialog name them by their file ending (".JPG", ".BMP", ".PNG",
// ".SVG"); everything else holds the enum. An SVG code is drawn as vectors from the symbol's
// modules, never from a picture's pixels.
enum class PictureType { Jpeg, Bitmap, Png, Svg };

// The ending, with its dot, as the settings file stores it and as picture files are named.
QString pictureTypeSuffix(PictureType type);
// The same, empty for no type (a settings file that named none the program knows).
QString pictureTypeSuffix(std::optional<PictureType> type);

// The type of an ending such as ".JPG" or ".bmp" (letter case ignored); nothing for any
// other text.
std::optional<PictureType> pictureTypeFromSuffix(const QString &suffix);

// The type of a picture file, judged only by the last three letters of its name.
std::optional<PictureType> pictureTypeOfFile(const QString &path);

} // namespace kodrix
