#pragma once

#include <QString>
#include <QStringList>

namespace kodrix {

// The texts of the record query panel.
inline const QString kQueryPanelCaption = QStringLiteral("数据查询条件（边输入，软件边查询）");
// The caption while the last search found no record.
inline const QString kNothingFoundCaption = QStringLiteral("数据查询条件（没有找到）");
// The grid's one level of undo for 删除记录 and 清空数据.
inline const QString kUndoEntry = QStringLiteral("撤销");
inline const QStringList kEncryptionItems = {QString(),
                                             QStringLiteral("WEP"),
                                             QStringLiteral("WPA-AES"),
                                             QStringLiteral("WPA-TKIP"),
                                             QStringLiteral("WPA2-AES"),
                                             QStringLiteral("WPA2-TKIP")};

// The texts of the grid's find box (Ctrl+F on the grid).
inline const QString kFindCaption = QStringLiteral("查找");
inline const QString kFindLabel = QStringLiteral("查找内容：");
inline const QString kFindCaseSensitive = QStringLiteral("区分大小写");
inline const QString kFindNext = QStringLiteral("查找下一个");
inline const QString kFindClose = QStringLiteral("关闭");
inline QString findNothingMessage(const QString &text) {
    return QStringLiteral("没有找到“%1”。").arg(text);
}

} // namespace kodrix
