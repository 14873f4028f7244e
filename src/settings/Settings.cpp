/*
 * Describes each "softset" key once, in a table pairing its file name with a kind and a pointer to
 * its Settings member. std::visit on that pointer picks, by the member's type, how a value is
 * checked, stored and turned back into text. applySetting and settingText look keys up
 * case-insensitively in that table. The size and colour-source helpers here are also used by the
 * file loader.
 */
#include "settings/Settings.h"

#include "settings/ColorText.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsMessages.h"

#include <QFileInfo>

namespace kodrix {

namespace {

// The order of settingKeys(), and so the order in which keys are first added to a file.
const SettingKey kKeys[] = {
    {"savepath", SettingKind::Folder, &Settings::savepath},
    {"selectlogo", SettingKind::Picture, &Settings::selectlogo},
    {"height", SettingKind::Digits, &Settings::height},
    {"width", SettingKind::Digits, &Settings::width},
    {"picturetype", SettingKind::PictureType, &Settings::picturetype},
    {"codecolorfrom", SettingKind::ColorSource, &Settings::codecolorfrom},
    {"codecolor", SettingKind::Color, &Settings::codecolor},
    {"codecolorpicture", SettingKind::Picture, &Settings::codecolorpicture},
    {"backcolorfrom", SettingKind::ColorSource, &Settings::backcolorfrom},
    {"backcolor", SettingKind::Color, &Settings::backcolor},
    {"backcolorpicture", SettingKind::Picture, &Settings::backcolorpicture},
    {"logotransparent", SettingKind::Flag, &Settings::logotransparent},
    {"backstretch", SettingKind::Flag, &Settings::backstretch},
    {"codewhitetransparent", SettingKind::Flag, &Settings::codewhitetransparent},
    {"verifypictures", SettingKind::Flag, &Settings::verifypictures},
};

// Returns true for the empty text too; only ASCII 0 to 9 count.
bool allDigits(const QString &text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

Status invalid(const QString &key, const QString &value) {
    return Status::failure(invalidSettingValueMessage(key, value));
}

// Checks `value` as the dialog would and stores it in `target`, or says why it cannot.
Status setChecked(const SettingKey &entry, Settings &s, const QString &value) {
    const QString key = QString::fromLatin1(entry.key);
    return std::visit(
        [&](auto member) -> Status {
            // T, the pointed-to field's type, chooses the branch at compile time. No branch
            // assigns before its check passes, so a refused value leaves the field as it was.
            auto &target = s.*member;
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, QColor>) {
                // Exactly nine ASCII digits, or the value is refused before any conversion.
                if (value.size() != 9 || !allDigits(value))
                    return invalid(key, value);
                target = *rgbTextToColor(value);
            } else if constexpr (std::is_same_v<T, bool>) {
                // Stricter than loading a file, which takes any whole number.
                if (value != u"0" && value != u"1")
                    return invalid(key, value);
                target = value == u"1";
            } else if constexpr (std::is_same_v<T, std::optional<int>>) {
                // The empty text passes this check and sizeFromText turns it into nothing, as it
                // does a number too large for an int; "300" gives 300.
                if (!allDigits(value))
                    return invalid(key, value);
                target = sizeFromText(value);
            } else if constexpr (std::is_same_v<T, std::optional<PictureType>>) {
                const auto type = pictureTypeFromSuffix(value);
                if (!type)
                    return invalid(key, value);
                target = type;
            } else if constexpr (std::is_same_v<T, std::optional<ColourSource>>) {
                const auto source = colourSourceFromName(value);
                if (!source)
                    return invalid(key, value);
                target = source;
            } else if (entry.kind == SettingKind::Folder) {
                if (value.isEmpty())
                    return invalid(key, value);
                target = withTrailingSlash(value);
            } else {
                if (!value.isEmpty() && !QFileInfo(value).isFile())
                    return Status::failure(settingFileMissingMessage(value));
                target = value;
            }
            return {};
        },
        entry.member);
}

} // namespace

std::span<const SettingKey> settingKeys() {
    return kKeys;
}

const SettingKey *findSettingKey(const QString &key) {
    // Case-insensitive, so "SavePath" finds savepath; returns nullptr for a key not in the table.
    for (const SettingKey &entry : kKeys)
        if (key.compare(QLatin1String(entry.key), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

Settings Settings::defaults(const ProgramFolder &folder) {
    Settings settings;
    // Only the folder is set here; every other field keeps its initializer.
    settings.savepath = folder.file(u"二维码/");
    return settings;
}

QString colourSourceName(ColourSource source) {
    return source == ColourSource::Picture ? QStringLiteral("图片颜色") : QStringLiteral("统一颜色");
}

std::optional<ColourSource> colourSourceFromName(const QString &name) {
    // Exact, case-sensitive comparison with each listed name; any other text gives nothing.
    for (ColourSource source : kColourSources)
        if (name == colourSourceName(source))
            return source;
    return std::nullopt;
}

std::optional<int> sizeFromText(const QString &text) {
    if (text.isEmpty() || !allDigits(text))
        return std::nullopt;
    bool ok = false;
    // toInt fails past INT_MAX, so "2147483648" gives nothing rather than a wrapped value.
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString sizeText(const std::optional<int> &size) {
    return size ? QString::number(*size) : QString();
}

QString valueText(const QString &value) {
    return value;
}
QString valueText(const std::optional<int> &value) {
    return sizeText(value);
}
QString valueText(const std::optional<PictureType> &value) {
    return pictureTypeSuffix(value);
}
QString valueText(const std::optional<ColourSource> &value) {
    return value ? colourSourceName(*value) : QString();
}
QString valueText(const QColor &value) {
    return colorToRgbText(value);
}
QString valueText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString settingText(const Settings &s, const QString &key) {
    const SettingKey *entry = findSettingKey(key);
    if (!entry)
        return {};
    // The member's type selects the valueText overload; an unknown key gives the empty text.
    return std::visit([&](auto member) { return valueText(s.*member); }, entry->member);
}

Status applySetting(Settings &s, const QString &key, const QString &value) {
    const SettingKey *entry = findSettingKey(key);
    if (!entry)
        return Status::failure(unknownSettingKeyMessage(key));
    // An unknown key fails with its own message before any value check runs.
    return setChecked(*entry, s, value);
}

} // namespace kodrix
