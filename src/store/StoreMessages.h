#pragma once

#include <QString>

namespace kodrix {

// The record store's texts shown to the user.
inline const QString kNoCurrentRecordMessage = QStringLiteral("列表中没有记录，无法删除。");
inline const QString kListNotOpenMessage = QStringLiteral("数据库没有打开，无法操作记录列表。");
inline const QString kConnectionUnavailableMessage = QStringLiteral("数据库连接不可用");

// The message shown when the database cannot be opened: file name and the engine's text.
inline QString databaseOpenFailedMessage(const QString &file, const QString &engineText) {
    return file + QStringLiteral("无法打开：") + engineText;
}
inline const QString kDatabaseMissingReason = QStringLiteral("文件不存在");

// The line under the record grid: how many records the list holds and its content type.
inline QString listStatusText(int count, const QString &contentTypeName) {
    return QStringLiteral("共 %1 条记录 · %2").arg(count).arg(contentTypeName);
}

} // namespace kodrix
