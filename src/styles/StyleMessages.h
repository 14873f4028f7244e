#pragma once

#include <QString>

// Every text of the print styles that the user sees: the style list and its boxes, the
// registry's messages and the sheet preview's messages. The commands' hints are the main
// window's.
namespace kodrix::style_text {

// Style list
inline const QString kNameTitle = QStringLiteral("样式名称");
inline const QString kTimeTitle = QStringLiteral("最后修改时间");
inline const QString kTypeTitle = QStringLiteral("样式类型");

// Add box
inline const QString kAddCaption = QStringLiteral("输入样式文件信息");
inline const QString kAddNameLabel = QStringLiteral("样式文件名称：");
inline const QString kAddTypeLabel = QStringLiteral("套用样式类型：");
// Rename box
inline const QString kRenameCaption = QStringLiteral("修改样式文件信息");
inline const QString kRenameLabel = QStringLiteral("新样式文件名称：");
// Locate box
inline const QString kLocateCaption = QStringLiteral("样式文件查询");
inline const QString kLocateNameLabel = QStringLiteral("名称：");
inline const QString kLocateTimeLabel = QStringLiteral("最后修改时间：");
inline const QString kOk = QStringLiteral("确定");
inline const QString kCancel = QStringLiteral("取消");

// Delete question
inline const QString kDeleteQuestion = QStringLiteral("删除将连同样式文件一起删除，确定要删除该记录吗？");
inline const QString kDeleteCaption = QStringLiteral("删除记录提示");

// Registry messages
inline QString templateMissing(const QString &type) {
    return type + QStringLiteral(".fr3文件丢失，重新安装软件可解决此问题");
}
inline const QString kRenameFailed =
    QStringLiteral("重命名样式文件时出错，可能是文件之前已经被删除或已经被占用");
inline const QString kDeleteFailed =
    QStringLiteral("删除样式文件时出错，可能是文件之前已经被删除或已经被占用");
// The bare preview names the style only; the sheet preview gives the whole path.
inline QString styleFileMissing(const QString &nameOrPath) {
    return QStringLiteral("样式文件：") + nameOrPath +
           QStringLiteral(".fr3不存在！请在样式文件文件夹里放入该文件");
}
inline QString styleExists(const QString &name) {
    return QStringLiteral("样式“") + name + QStringLiteral("”已经存在，请换一个样式文件名称");
}
inline QString badStyleName(const QString &name) {
    return QStringLiteral("样式文件名称“") + name +
           QStringLiteral("”不能以“.”开头，也不能包含“..”、“/”、“\\”或控制字符，请换一个名称");
}
inline const QString kEmptyStyleName = QStringLiteral("样式文件名称不能为空，请输入样式文件名称");
inline QString unknownStyleType(const QString &type) {
    return QStringLiteral("没有这种套用样式类型：") + type;
}
inline QString templateCopyFailed(const QString &path) {
    return QStringLiteral("复制样式文件时出错：") + path;
}
inline QString noSuchStyle(const QString &name) {
    return QStringLiteral("样式列表里没有名为“") + name + QStringLiteral("”的样式");
}
inline QString tableFailed(const QString &engineText) {
    return QStringLiteral("样式列表更新时出错：") + engineText;
}

// A PDF may not replace one of the program's own files.
inline QString pdfTargetIsProgramFile(const QString &path) {
    return QStringLiteral("“%1”是本软件自己的文件或在样式文件文件夹里，不能用PDF覆盖，请另选文件名")
        .arg(path);
}

// A sheet longer than the page cap is refused whole.
inline QString sheetTooLong(int maxPages, int fitting, int records) {
    return QStringLiteral("记录太多，一次最多只能排%1页：按这个样式只能排下前%2条记录（共%3条），"
                          "没有生成任何页面，请减少记录后再预览或打印")
        .arg(maxPages)
        .arg(fitting)
        .arg(records);
}

// Design command on an empty list: a design saved there would belong to no style
inline const QString kNoStyleToDesign = QStringLiteral("样式列表是空的，请先增加样式");

// Sheet preview
inline const QString kNotGenerated = QStringLiteral("二维码没有生成，不能预览，请先生成！");
inline const QString kPreviewFailed = QStringLiteral("预览出错！");
// A style that reads but could still not be made into a sheet of records.
inline const QString kSheetNotBuilt = kPreviewFailed + QStringLiteral("\n无法把样式排成记录页面");
inline const QString kNoPage1 =
    QStringLiteral("预览出错！样式文件里没有名为“Page1”的页面，请在设计样式时把放二维码的页面命名为Page1");
inline const QString kHasMasterData1 =
    QStringLiteral("预览出错！样式文件里已经有名为“MasterData1”的对象，请在设计样式时给它改一个名称");

} // namespace kodrix::style_text
