#pragma once

#include <QFileInfo>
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

// Why an .xls file cannot be read; `file` is its path.
inline QString notXlsWorkbookMessage(const QString &file) {
    return file + QStringLiteral("不是Excel 97-2003工作簿（.xls），无法导入。"
                                 "请在Excel中把它另存为“Excel 97-2003 工作簿”后再导入。");
}

// A file whose content is no workbook or table the import reads.
inline QString notAWorkbookMessage(const QString &file) {
    return file + QStringLiteral(
                      "不是能导入的表格文件（Excel工作簿 .xls/.xlsx、OpenDocument表格 .ods 或 .csv 文件），"
                      "无法导入。");
}

inline QString workbookNotOpenedMessage(const QString &file) {
    return QStringLiteral("无法打开文件：") + file;
}

inline QString workbookTooLargeMessage(const QString &file) {
    return file + QStringLiteral("太大，内存不足，无法读取。");
}

inline QString workbookCharsetMessage(const QString &file) {
    return file + QStringLiteral("使用了无法识别的字符集，无法读取。");
}

// `code` is the reader's error code.
inline QString workbookDamagedMessage(const QString &file, int code) {
    return file + QStringLiteral("已损坏或不完整，无法读取（错误代码 %1）。").arg(code);
}

inline QString workbookLongTextMessage(const QString &file) {
    return file + QStringLiteral(
                      "中有单元格的文字太长（约8000个字符以上），无法可靠读取，二维码也容纳不下这么多内容。"
                      "请缩短这样的单元格（也包括其他工作表中的）后再导入。");
}

// `limit` is the most distinct texts a workbook may hold.
inline QString workbookTooManyTextsMessage(const QString &file, unsigned limit) {
    return file + QStringLiteral("中不同的文字超过%1个，超出了读取能力，无法导入。"
                                 "请删去不需要的内容（例如不用的传值列或其他工作表）后再导入。")
                      .arg(limit);
}

inline QString workbookEncryptedMessage(const QString &file) {
    return file + QStringLiteral("设置了打开密码，无法读取。请在Excel中取消密码并保存后再导入。");
}

// Why a zipped workbook (.xlsx, .ods) cannot be read; `part` is a part inside it.
inline QString workbookPartMissingMessage(const QString &file, const QString &part) {
    return file + QStringLiteral("中缺少") + part + QStringLiteral("，工作簿不完整，无法导入。");
}

inline const QString kSharedStringTablePart = QStringLiteral("共享字符串表");
inline QString sharedStringMissingReason(const QString &index) {
    return QStringLiteral("共享字符串表中没有第%1项").arg(index);
}

inline QString workbookInflatesTooMuchMessage(const QString &file) {
    return file + QStringLiteral("解压后的内容过大或压缩比异常（可能是恶意构造的文件），无法导入。");
}

// `line` is a line of `part`, `reason` the XML reader's words.
inline QString workbookXmlDamagedMessage(const QString &file, const QString &part, qint64 line,
                                         const QString &reason) {
    return file + QStringLiteral("已损坏，无法读取（%1第%2行：%3）。").arg(part).arg(line).arg(reason);
}

inline QString workbookDtdMessage(const QString &file, const QString &part) {
    return file + QStringLiteral("的") + part +
           QStringLiteral("含有文档类型定义（DTD），出于安全考虑不予读取，无法导入。");
}

// `limit` is the most rows with values a sheet may hold.
inline QString sheetTooManyRowsMessage(const QString &file, int limit) {
    return file + QStringLiteral("的第一个工作表超过%1行，超出了读取能力，无法导入。"
                                 "请删去不需要的行或分成几个文件后再导入。")
                      .arg(limit);
}

inline QString workbookWithoutSheetsMessage(const QString &file) {
    return file + QStringLiteral("中没有工作表，无法导入。");
}

// The file chooser's filters: every kind the import reads, then each kind on its own.
inline const QString kImportFileFilter = QStringLiteral(
    "表格文件 (*.xls *.xlsx *.ods *.csv *.txt);;Excel 97-2003 工作簿 (*.xls);;Excel 工作簿 (*.xlsx);;"
    "OpenDocument 表格 (*.ods);;CSV 文件 (*.csv);;TSV 文件 (*.tsv);;文本文件 (*.txt)");

// A file of no kind the import reads.
inline QString unsupportedFileMessage(const QString &file) {
    return QStringLiteral("不支持这种文件：") + file +
           QStringLiteral("，请选择 .xls、.xlsx、.ods、.csv、.tsv 或 .txt 文件");
}

// Why a .csv or .tsv table cannot be read; `file` is its path and `line` a line of it.
inline QString csvTooLargeMessage(const QString &file, int megabytes) {
    return file + QStringLiteral("太大（超过%1 MB），无法导入。请删去不需要的内容，或分成几个文件后再导入。")
                      .arg(megabytes);
}

inline QString csvUnterminatedQuoteMessage(const QString &file, int line) {
    return file +
           QStringLiteral("第%1行的双引号没有配对的结束引号，无法导入。请检查这一行后再导入。").arg(line);
}

inline QString csvZeroCharacterMessage(const QString &file, int line) {
    return file + QStringLiteral("第%1行含有空字符（NUL），不是文本表格，无法导入。").arg(line);
}

// `limit` is the most characters a field may hold.
inline QString csvFieldTooLongMessage(const QString &file, int line, int limit) {
    return file + QStringLiteral("第%1行有字段超过%2个字符，二维码也容纳不下这么多内容，无法导入。"
                                 "请缩短这样的字段后再导入。")
                      .arg(line)
                      .arg(limit);
}

// `limit` is the most fields a table may hold.
inline QString csvTooManyFieldsMessage(const QString &file, int limit) {
    return file + QStringLiteral("中的字段超过%1个，超出了读取能力，无法导入。请删去不需要的行或列后再导入。")
                      .arg(limit);
}

inline QString listNotStoredMessage(const QString &engineText) {
    return QStringLiteral("导入的数据无法保存到数据库，列表没有改变：") + engineText;
}

// The reason a text file's bytes are refused: they are not text in `encoding`.
inline QString invalidTextEncodingReason(const QString &encoding) {
    return QStringLiteral("文件内容不是有效的%1文本，请另存为UTF-8或带BOM的Unicode文本后再导入")
        .arg(encoding);
}

inline const QString kUtf8OrGbkEncoding = QStringLiteral("UTF-8或GBK");

inline QString notARegularFileReason() {
    return QStringLiteral("不是普通文件");
}

inline const QString kIsAFolderReason = QStringLiteral("这是一个文件夹");

inline QString textFileUnreadableMessage(const QString &file, const QString &reason) {
    return QStringLiteral("无法读取文件：") + file + QStringLiteral("（") + reason + QStringLiteral("）");
}

// A text import into a list whose content type does not use 文本.
inline QString textLinesFillOnlyTextMessage(const QString &contentType) {
    return QStringLiteral("文本文件的每一行只填入“文本”，而当前列表的类型“") + contentType +
           QStringLiteral("”不使用文本，导入的记录将生成空的“") + contentType + QStringLiteral("”二维码。");
}
inline const QString kAppendTextHint = QStringLiteral("确实要追加时，请加上 --append-text 再导入。");
inline const QString kTextImportCaption = QStringLiteral("导入数据");
inline const QString kAppendTextQuestion = QStringLiteral("\n仍要把这些行追加到列表中吗？");

// The import templates and the manual, opened for the user to read.
inline QString templateMissingMessage(const QString &file) {
    return file + QStringLiteral("文件丢失，重新安装软件可以解决此问题。");
}
inline QString manualMissingMessage(const QString &file) {
    return file + QStringLiteral("文件丢失，重新安装软件可解决此问题");
}
inline QString noProgramMessage(const QString &file) {
    return QStringLiteral("这台电脑上没有可以打开“") + QFileInfo(file).fileName() +
           QStringLiteral("”的程序。");
}
inline const QString kOpenFolderQuestion = QStringLiteral("\n要打开它所在的文件夹吗？");
inline const QString kViewDocumentCaption = QStringLiteral("查看文件");
inline QString documentUnreadableMessage(const QString &file, const QString &reason) {
    return file + QStringLiteral("无法读取：") + reason;
}

} // namespace kodrix
