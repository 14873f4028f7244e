/*
 * Holds the fixed list of template type entries and builds, from the program folder, the paths of
 * a template file, the style folder and a style's file.
 */
#include "styles/StyleTypes.h"

#include "store/StyleTable.h"

namespace kodrix {

const QStringList &styleTypes() {
    // Built once on first call; the first eight entries are the row types counted by
    // kRowStyleTypes.
    static const QStringList types = {
        QStringLiteral("文本样式"),
        QStringLiteral("MECARD格式名片样式"),
        QStringLiteral("VCARD格式名片样式"),
        QStringLiteral("电话样式"),
        QStringLiteral("网址样式"),
        QStringLiteral("邮箱样式"),
        QStringLiteral("短信样式"),
        QStringLiteral("WIFI样式"),
        QStringLiteral("文本标签样式（A4每行三个）"),
        QStringLiteral("电话标签样式（A4每行三个）"),
        QStringLiteral("网址标签样式（A4每行三个）"),
        QStringLiteral("MECARD名片卡片样式（A4每页十张）"),
        QStringLiteral("VCARD名片卡片样式（A4每页十张）"),
    };
    return types;
}

QString styleTemplatePath(const ProgramFolder &folder, const QString &type) {
    return folder.file(type + QStringLiteral(".fr3"));
}

QString styleFolderPath(const ProgramFolder &folder) {
    return folder.file(kStyleFolderName);
}

QString stylePath(const ProgramFolder &folder, const QString &name) {
    // The name is appended straight to the folder path: name "a" gives the folder path followed by
    // "a.fr3".
    return styleFolderPath(folder) + name + QStringLiteral(".fr3");
}

} // namespace kodrix
