#pragma once

#include <QString>

namespace kodrix {

// The texts the settings give back to be shown to the user.
inline const QString kSettingsSavedMessage = QStringLiteral("保存成功！");
// SVG codes are drawn in uniform colours only; said by the dialog and by the run's checks.
inline const QString kSvgUniformColoursOnly =
    QStringLiteral("SVG图片只能使用统一颜色：二维码颜色和背景颜色请选择“统一颜色”，或者选择其他图片类型。");

inline QString invalidSettingValueMessage(const QString &key, const QString &value) {
    return QStringLiteral("设置项 %1 的值“%2”无效").arg(key, value);
}
inline QString settingFileMissingMessage(const QString &file) {
    return file + QStringLiteral("文件不存在");
}
inline QString unknownSettingKeyMessage(const QString &key) {
    return QStringLiteral("没有这个设置项：") + key;
}

// Warnings about a settings file whose values were not understood.
inline QString colourSettingUnrecognisedMessage(const QString &key, const QString &value) {
    return QStringLiteral("颜色设置 %1 的值“%2”无法识别，已使用默认颜色").arg(key, value);
}
inline QString contentTypeUnrecognisedMessage(const QString &name, const QString &fallback) {
    return QStringLiteral("内容类型“%1”无法识别，已使用%2").arg(name, fallback);
}
inline QString settingsFileUnreadableMessage(const QString &path, const QString &reason) {
    return path + QStringLiteral("无法读取：") + reason;
}

} // namespace kodrix
