/*
 * Moves Settings between the program's settings file and memory. Loading starts from the defaults
 * and overlays each "softset" key and the "tempdata" content type found in the file, collecting
 * warnings instead of failing. Each save reloads the file, changes only its own keys and writes it
 * back, so sections written elsewhere, such as the grid widths, are kept.
 */
#include "settings/SettingsFile.h"

#include "settings/ColorText.h"
#include "settings/IniFile.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsMessages.h"

namespace kodrix {

namespace {

const QString kSoftset = QStringLiteral("softset");
const QString kTempdata = QStringLiteral("tempdata");
const QString kDoctype = QStringLiteral("doctype");

QString settingsPath(const ProgramFolder &folder) {
    return folder.file(kSettingsFileName);
}

// Puts the text read for one key into `settings`. A colour or flag that cannot be read keeps
// its default; a size, picture type or colour source that names no choice is kept as nothing,
// for the run to refuse with its own message.
void loadKey(Settings &settings, const SettingKey &entry, const QString &text, QStringList &warnings) {
    std::visit(
        [&](auto member) {
            auto &target = settings.*member;
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, QColor>) {
                if (auto colour = rgbTextToColor(text))
                    target = *colour;
                else
                    warnings << colourSettingUnrecognisedMessage(QLatin1String(entry.key), text);
            } else if constexpr (std::is_same_v<T, bool>) {
                // Any whole number is accepted, with non-zero meaning on; unreadable text keeps
                // the default without a warning.
                bool ok = false;
                const int number = text.trimmed().toInt(&ok);
                if (ok)
                    target = number != 0;
            } else if constexpr (std::is_same_v<T, std::optional<int>>) {
                target = sizeFromText(text);
            } else if constexpr (std::is_same_v<T, std::optional<PictureType>>) {
                target = pictureTypeFromSuffix(text);
            } else if constexpr (std::is_same_v<T, std::optional<ColourSource>>) {
                target = colourSourceFromName(text);
            } else if (entry.kind == SettingKind::Folder && !text.endsWith(QLatin1Char('\\'))) {
                // File names are appended to the folder directly: a hand-edited folder
                // without its separator would put the pictures beside it.
                target = withTrailingSlash(text);
            } else {
                // Pictures are stored as read, without the existence check applySetting makes; a
                // folder already ending in a backslash also lands here unchanged.
                target = text;
            }
        },
        entry.member);
}

} // namespace

LoadedSettings loadSettingsFile(const ProgramFolder &folder) {
    // Keys missing from the file keep these defaults, so verifypictures stays on for a file
    // without it.
    LoadedSettings loaded{Settings::defaults(folder), {}};
    auto ini = IniFile::load(settingsPath(folder));
    if (!ini) {
        // An unreadable file gives the defaults plus a warning.
        loaded.warnings << ini.error();
        return loaded;
    }
    for (const SettingKey &entry : settingKeys())
        if (auto text = ini->value(kSoftset, QString::fromLatin1(entry.key)))
            loadKey(loaded.settings, entry, *text, loaded.warnings);
    if (auto doctype = ini->value(kTempdata, kDoctype)) {
        // An unknown name keeps the current type, which the warning names.
        if (auto type = contentTypeFromName(*doctype))
            loaded.settings.doctype = *type;
        else
            loaded.warnings << contentTypeUnrecognisedMessage(*doctype,
                                                              contentTypeName(loaded.settings.doctype));
    }
    return loaded;
}

Status saveSettingsFile(const Settings &settings, const ProgramFolder &folder) {
    // The file is read first so that its other sections and comments survive; if it cannot be
    // read, nothing is written.
    auto ini = IniFile::load(settingsPath(folder));
    if (!ini)
        return Status::failure(ini.error());
    // Every key is written each time, with sizes and colour sources that hold nothing written as
    // an empty value.
    for (const SettingKey &entry : settingKeys()) {
        const QString key = QString::fromLatin1(entry.key);
        ini->setValue(kSoftset, key, settingText(settings, key));
    }
    return ini->save(settingsPath(folder));
}

Status saveContentType(ContentType doctype, const ProgramFolder &folder) {
    auto ini = IniFile::load(settingsPath(folder));
    if (!ini)
        return Status::failure(ini.error());
    // Only the content type changes; the softset keys stay as the file holds them.
    ini->setValue(kTempdata, kDoctype, contentTypeName(doctype));
    return ini->save(settingsPath(folder));
}

} // namespace kodrix
