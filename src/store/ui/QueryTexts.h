#pragma once

#include <QString>
#include <QStringList>

namespace kodrix {

// The texts of the record query panel.
inline const QString kQueryPanelCaption = QStringLiteral("数据查询条件（边输入，软件边查询）");
inline const QStringList kEncryptionItems = {QString(), QStringLiteral("WEP"), QStringLiteral("WPA-AES"),
                                             QStringLiteral("WPA-TKIP"), QStringLiteral("WPA2-AES"),
                                             QStringLiteral("WPA2-TKIP")};

} // namespace kodrix
