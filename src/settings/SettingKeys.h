#pragma once

#include "settings/Settings.h"

#include <span>
#include <variant>

namespace kodrix {

// How the value of a "softset" key is held and checked.
enum class SettingKind { Folder, Picture, Digits, PictureType, ColorSource, Color, Flag };

struct SettingKey {
    const char *key;
    SettingKind kind;
    std::variant<QString Settings::*, std::optional<int> Settings::*, std::optional<PictureType> Settings::*,
                 std::optional<ColourSource> Settings::*, QColor Settings::*, bool Settings::*>
        member;
};

// The keys of "softset", in file order: the fourteen output settings, then the read-back
// check after a run.
std::span<const SettingKey> settingKeys();
const SettingKey *findSettingKey(const QString &key);

// The text of a value as the file stores it, and the value a text stands for. `fromText`
// is lenient the way loading a file is: it returns whether the text named a value.
QString valueText(const QString &value);
QString valueText(const std::optional<int> &value);
QString valueText(const std::optional<PictureType> &value);
QString valueText(const std::optional<ColourSource> &value);
QString valueText(const QColor &value);
QString valueText(bool value);

} // namespace kodrix
