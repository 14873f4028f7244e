#pragma once

#include <QString>

namespace kodrix {

// The texts the import gives back to be shown to the user.
inline const QString kImportDoneMessage = QStringLiteral("导入完毕！");
inline const QString kWrongFileMessage = QStringLiteral("错误的文件！");

inline QString repeatedFileNameMessage(const QString &name) {
    return QStringLiteral("文件名：") + name +
           QStringLiteral("重复！请在保证所有文件名都不重复的情况下再导入，谢谢！");
}

// A "多项文本" sheet needs, after the file name column, the item headers and then the ten
// pass-through headers in row 2; with fewer than nine headers a pass-through column would lie
// left of the first column.
inline QString multiTextTooFewHeadersMessage(int headers) {
    return QStringLiteral("多项文本的第2行从第2列起只有%1个标题，不足9个，无法确定传值列。"
                          "请按多项文本模板整理（各项名称之后是传值1至传值10）后再导入。")
        .arg(headers);
}

inline QString listNotStoredMessage(const QString &engineText) {
    return QStringLiteral("导入的数据无法保存到数据库，列表没有改变：") + engineText;
}

// The reason a text file's bytes are refused: they are not text in `encoding`.
inline QString invalidTextEncodingReason(const QString &encoding) {
    return QStringLiteral("文件内容不是有效的%1文本，请另存为UTF-8或带BOM的Unicode文本后再导入")
        .arg(encoding);
}

inline QString notARegularFileReason() {
    return QStringLiteral("不是普通文件");
}

inline QString textFileUnreadableMessage(const QString &file, const QString &reason) {
    return QStringLiteral("无法读取文件：") + file + QStringLiteral("（") + reason + QStringLiteral("）");
}

// A text import into a list whose content type does not use 文本.
inline QString textLinesFillOnlyTextMessage(const QString &contentType) {
    return QStringLiteral("文本文件的每一行只填入“文本”，而当前列表的类型“") + contentType +
           QStringLiteral("”不使用文本，导入的记录将生成空的“") + contentType + QStringLiteral("”二维码。");
}
inline const QString kAppendTextHint = QStringLiteral("确实要追加时，请加上 --append-text 再导入。");

} // namespace kodrix
