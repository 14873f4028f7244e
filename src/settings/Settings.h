#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"
#include "picture/PictureType.h"
#include "store/ContentType.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace kodrix {

// Where a code's colour (or its background) comes from.
enum class ColourSource { Uniform, Picture };

// The names the settings file and the dialog's pick lists use: "统一颜色", "图片颜色".
QString colourSourceName(ColourSource source);
std::optional<ColourSource> colourSourceFromName(const QString &name); // exact match

// The live output settings and the current content type. One object of this kind lives for
// the whole program; the settings dialog edits it and every consumer reads it when it runs.
// A generation run copies it once at its start.
//
// A value the settings file holds but no choice of the dialog matches (a size that is no
// whole number, an unknown picture type or colour source) is kept as nothing, so that the
// run refuses it with its own message, as it would refuse the same value typed in.
struct Settings {
    QString savepath;   // output folder, ends in "/"
    QString selectlogo; // logo picture; empty for none
    std::optional<int> height = 300;
    std::optional<int> width = 300;
    std::optional<PictureType> picturetype = PictureType::Jpeg;
    std::optional<ColourSource> codecolorfrom = ColourSource::Uniform;
    QColor codecolor = Qt::black;
    QString codecolorpicture;
    std::optional<ColourSource> backcolorfrom = ColourSource::Uniform;
    QColor backcolor = Qt::white;
    QString backcolorpicture;
    bool logotransparent = false;
    bool backstretch = false;
    bool codewhitetransparent = false;
    bool verifypictures = true; // read every picture back after a run; on when the file lacks it

    ContentType doctype = ContentType::SingleText; // current content type

    // The defaults, with the output folder inside the program folder.
    static Settings defaults(const ProgramFolder &folder);
    bool operator==(const Settings &) const = default;
};

// The items of the dialog's two kinds of pick list, in their order.
inline constexpr PictureType kPictureTypes[] = {PictureType::Jpeg, PictureType::Bitmap, PictureType::Png,
                                                PictureType::Svg};
inline constexpr ColourSource kColourSources[] = {ColourSource::Uniform, ColourSource::Picture};

// A size as the dialog and the file write it: decimal digits only; nothing for any other
// text, for an empty text and for a number too large to hold.
std::optional<int> sizeFromText(const QString &text);
QString sizeText(const std::optional<int> &size);

// The text form of a key's value, as the file stores it.
QString settingText(const Settings &settings, const QString &key);

// Sets one key from its text with the checks the dialog makes (digits only for the sizes,
// a listed item for the pick lists, nine digits for a colour, 0 or 1 for a flag).
Status applySetting(Settings &settings, const QString &key, const QString &value);

} // namespace kodrix
