/*
 * Builds the texts the report layer hands back for display: failures to read or save a style file,
 * failures to write a PDF, a layout that passed a work limit, and the note about what a preview
 * could not draw. Fixed reason texts fit the `reason` parameter of the message functions, and the
 * undo-step names are plain constants. Every message is a string with numbered placeholders that
 * `QString::arg` fills.
 */
#pragma once

#include "report/Layout.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace kodrix::report {

// The texts the report layer gives back to be shown to the user.

inline QString styleFileBrokenMessage(const QString &file, qint64 line, qint64 column,
                                      const QString &reason) {
    // The chained `arg` calls fill %1 to %4 in order. Line and column go in as integers, so they
    // appear in decimal.
    return QStringLiteral("样式文件“%1”无法读取（第%2行第%3列）：%4")
        .arg(file)
        .arg(line)
        .arg(column)
        .arg(reason);
}
inline QString styleFileUnreadableMessage(const QString &file, const QString &reason) {
    // The two-argument `arg` fills %1 and %2 in one pass, so a percent sign inside the file name
    // is not taken as a placeholder.
    return QStringLiteral("样式文件“%1”无法读取：%2").arg(file, reason);
}
// Fixed reason texts for the unreadable-file message. Each is built once and shared by every user
// of the header.
inline const QString kReasonTooLarge = QStringLiteral("文件过大");
inline const QString kReasonTooDeep = QStringLiteral("嵌套层次过深");
inline const QString kReasonTooManyObjects = QStringLiteral("对象过多");
inline const QString kReasonDtd = QStringLiteral("文件含有文档类型定义（DTD），出于安全考虑不予读取");
inline const QString kReasonNotAStyle = QStringLiteral("不是报表样式文件（根元素应为 TfrxReport）");
inline const QString kReasonEmpty = QStringLiteral("文件为空");
inline const QString kReasonBadName = QStringLiteral("元素或属性名称含有无法识别的字符");

inline QString styleFileNotSavedMessage(const QString &file, const QString &reason) {
    return QStringLiteral("样式文件“%1”保存失败：%2").arg(file, reason);
}
inline QString pdfNotWrittenMessage(const QString &file, const QString &reason) {
    return QStringLiteral("PDF文件“%1”写入失败：%2").arg(file, reason);
}
// Reasons for `pdfNotWrittenMessage`.
inline const QString kPdfNotCreatedReason = QStringLiteral("无法创建文件");
inline const QString kPdfPageNotStartedReason = QStringLiteral("无法开始新的一页");
inline const QString kPdfNotFinishedReason = QStringLiteral("写入未完成");
inline QString pdfTargetNotRegularMessage(const QString &file) {
    return QStringLiteral("“%1”不是普通文件（可能是文件夹或设备），不能把PDF写到这里，请另选文件名")
        .arg(file);
}

// A style whose layout passed a work limit (WorkLimits): the style, the object and the limit.
inline QString workLimitMessage(const QString &style, const WorkLimitExceeded &over) {
    // The chosen phrase keeps its own %1, which is filled with `over.allowed` only when the phrase
    // goes into the message. For example, ObjectsPerPage with an allowance of 500 yields the
    // per-page phrase holding 500.
    QString limit;
    // Each of the four limits has a case and there is no default, so a limit not listed here would
    // leave the phrase empty.
    switch (over.limit) {
    case WorkLimitExceeded::Limit::ObjectsPerPage:
        limit = QStringLiteral("每页%1个对象");
        break;
    case WorkLimitExceeded::Limit::CharactersPerPage:
        limit = QStringLiteral("每页%1个字");
        break;
    case WorkLimitExceeded::Limit::ObjectsPerSheet:
        limit = QStringLiteral("整份%1个对象");
        break;
    case WorkLimitExceeded::Limit::CharactersPerSheet:
        limit = QStringLiteral("整份%1个字");
        break;
    }
    // Style, object name and the filled limit phrase go in in a single pass.
    return QStringLiteral("样式“%1”的排版工作量过大：排到对象“%2”时超过了%3的上限，无法预览或打印。")
        .arg(style, over.objectName, limit.arg(over.allowed));
}

// What a kind of object the pages show only as a framed box is called; an unknown class by its
// own name.
inline QString undrawnKindName(const QString &objectClass) {
    // The function-local static is built once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const QHash<QString, QString> names = {
        {QStringLiteral("TfrxRichView"), QStringLiteral("富文本")},
        {QStringLiteral("TfrxChartView"), QStringLiteral("图表")},
        {QStringLiteral("TfrxTableObject"), QStringLiteral("表格")},
        {QStringLiteral("TfrxCrossView"), QStringLiteral("交叉表")},
        {QStringLiteral("TfrxDBCrossView"), QStringLiteral("交叉表")},
        {QStringLiteral("TfrxGradientView"), QStringLiteral("渐变")},
        {QStringLiteral("TfrxOLEView"), QStringLiteral("OLE对象")},
        {QStringLiteral("TfrxCheckBoxView"), QStringLiteral("复选框")},
        {QStringLiteral("TfrxMapView"), QStringLiteral("地图")},
        {QStringLiteral("TfrxPictureView"), QStringLiteral("无法读取的图片")},
        {QStringLiteral("TfrxBarCodeView"), QStringLiteral("不支持的条码")},
        {QStringLiteral("TfrxBarcode2DView"), QStringLiteral("不支持的二维条码")},
    };
    // `value` with a default returns the class name itself for any class not in the table.
    return names.value(objectClass, objectClass);
}

// The note under a preview whose pages show something only in part; empty when nothing is.
inline QString undrawnNote(const Undrawn &undrawn) {
    // The parts are joined with no separator, because each part already ends with its own full
    // stop.
    QStringList parts;
    if (!undrawn.classes.empty()) {
        // Distinct display names only, kept in order of first appearance. TfrxCrossView and
        // TfrxDBCrossView share one name, so it is listed once.
        QStringList kinds;
        for (const QString &objectClass : undrawn.classes) {
            const QString name = undrawnKindName(objectClass);
            if (!kinds.contains(name))
                kinds.append(name);
        }
        parts.append(
            QStringLiteral("以下内容无法绘制，只画出了方框：%1。").arg(kinds.join(QStringLiteral("、"))));
    }
    // Scripts are mentioned independently of the object kinds, so either part may appear alone.
    if (undrawn.script)
        parts.append(QStringLiteral("样式中的脚本不会执行。"));
    // When neither part applies, the empty list joins to an empty string.
    return parts.join(QString());
}

// Names of the designer's undo steps.
inline const QString kEditInsert = QStringLiteral("插入对象");
inline const QString kEditMove = QStringLiteral("移动或调整大小");
inline const QString kEditDelete = QStringLiteral("删除对象");
inline const QString kEditProperty = QStringLiteral("修改属性");
inline const QString kEditOrder = QStringLiteral("调整层次");
// The Description of a picture that receives each record's code.
inline const QString kCodeDescription = QStringLiteral("二维码");

} // namespace kodrix::report
