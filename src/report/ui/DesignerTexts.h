/*
 * Holds the user-facing strings of the style designer as inline constants, so every translation
 * unit that includes the header shares one instance of each. Besides single labels, it has arrays
 * whose order the panels rely on. Alignment, vertical alignment and orientation rows map to
 * attribute values by index, rotation rows to index times 90 degrees, and frame sides to the bit
 * each check box sets. bandGrewMessage is the one function, formatting a band name and two
 * heights.
 */
#pragma once

#include <QString>

// The texts of the style designer window.
namespace kodrix::report::designer_text {

inline const QString kTitle = QStringLiteral("样式设计");
inline const QString kUnsavedMark = QStringLiteral(" *");
// The status line while an object lies below its band's lower edge: the band's name and its
// heights in millimetres as designed and as it will print.
inline QString bandGrewMessage(const QString &band, double fromMm, double toMm) {
    // Both heights print with one decimal, so 30 and 41.96 give 30.0 and 42.0.
    return QStringLiteral("带区“%1”里有对象超出下边缘，打印时带区会从 %2 毫米变高到 %3 毫米")
        .arg(band)
        .arg(fromMm, 0, 'f', 1)
        .arg(toMm, 0, 'f', 1);
}
inline const QString kSave = QStringLiteral("保存");
inline const QString kUndo = QStringLiteral("撤销");
inline const QString kRedo = QStringLiteral("重做");
inline const QString kPreview = QStringLiteral("预览");
inline const QString kInsertCode = QStringLiteral("二维码");
inline const QString kInsertField = QStringLiteral("字段");
inline const QString kInsertMemo = QStringLiteral("文本");
inline const QString kInsertPicture = QStringLiteral("图片");
inline const QString kInsertLine = QStringLiteral("直线");
inline const QString kInsertShape = QStringLiteral("方框");
inline const QString kDelete = QStringLiteral("删除");
inline const QString kCopy = QStringLiteral("复制");
inline const QString kPaste = QStringLiteral("粘贴");
inline const QString kToFront = QStringLiteral("置于顶层");
inline const QString kToBack = QStringLiteral("置于底层");
inline const QString kAlign = QStringLiteral("对齐");
inline const QString kAlignLeft = QStringLiteral("左对齐");
inline const QString kAlignTop = QStringLiteral("顶端对齐");
inline const QString kAlignRight = QStringLiteral("右对齐");
inline const QString kAlignBottom = QStringLiteral("底端对齐");
inline const QString kSameWidth = QStringLiteral("等宽");
inline const QString kSameHeight = QStringLiteral("等高");
inline const QString kFitWidth = QStringLiteral("页宽");
inline const QString kFitPage = QStringLiteral("整页");
inline const QString kZoomIn = QStringLiteral("放大");
inline const QString kZoomOut = QStringLiteral("缩小");
// Painted on a code picture in the designer.
inline const QString kCodePlaceholder = QStringLiteral("二维码");

inline const QString kCloseQuestion = QStringLiteral("样式已修改，是否保存？");
inline const QString kSaveButton = QStringLiteral("保存");
inline const QString kDiscardButton = QStringLiteral("不保存");
inline const QString kBackButton = QStringLiteral("返回");

// Property panel
inline const QString kObjectName = QStringLiteral("名称：");
// Labels for the millimetre spin boxes; the values they head are pixel geometry divided by
// kPixelsPerMm.
inline const QString kLeft = QStringLiteral("左(mm)：");
inline const QString kTop = QStringLiteral("上(mm)：");
inline const QString kWidth = QStringLiteral("宽(mm)：");
inline const QString kHeight = QStringLiteral("高(mm)：");
inline const QString kText = QStringLiteral("文本：");
inline const QString kApplyText = QStringLiteral("应用文本");
inline const QString kDescription = QStringLiteral("描述：");
// The size field is in points; the panel converts to pixel heights at 96 per 72.
inline const QString kFontSize = QStringLiteral("字号(磅)：");
inline const QString kBold = QStringLiteral("粗体");
inline const QString kItalic = QStringLiteral("斜体");
inline const QString kAlignment = QStringLiteral("对齐：");
// Order must match kAlignValues in the property panel: left, center, right.
inline const QString kAlignmentNames[3] = {QStringLiteral("左"), QStringLiteral("居中"),
                                           QStringLiteral("右")};
inline const QString kWordWrap = QStringLiteral("自动换行");
inline const QString kFrame = QStringLiteral("四边框线");
inline const QString kPictureFile = QStringLiteral("选择图片…");
// A QFileDialog filter: a caption followed by patterns in parentheses.
inline const QString kPictureFilter = QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)");
inline const QString kPictureUnreadable = QStringLiteral("无法读取该图片文件");
inline const QString kPaperWidth = QStringLiteral("纸宽(mm)：");
inline const QString kPaperHeight = QStringLiteral("纸高(mm)：");
inline const QString kLeftMargin = QStringLiteral("左边距(mm)：");
inline const QString kTopMargin = QStringLiteral("上边距(mm)：");
inline const QString kRightMargin = QStringLiteral("右边距(mm)：");
inline const QString kBottomMargin = QStringLiteral("下边距(mm)：");
inline const QString kFontFamily = QStringLiteral("字体：");
inline const QString kFontColor = QStringLiteral("字体颜色：");
inline const QString kFillColor = QStringLiteral("填充颜色：");
inline const QString kNoFill = QStringLiteral("无填充");
inline const QString kNoColor = QStringLiteral("无");
inline const QString kRotation = QStringLiteral("旋转：");
// Row i means i times 90 degrees, both when written and when loaded.
inline const QString kRotationNames[4] = {QStringLiteral("0°"), QStringLiteral("90°"), QStringLiteral("180°"),
                                          QStringLiteral("270°")};
// Index i is the check box whose bit 1 << i the frame sides use.
inline const QString kFrameSides[4] = {QStringLiteral("左框线"), QStringLiteral("右框线"),
                                       QStringLiteral("上框线"), QStringLiteral("下框线")};
inline const QString kFrameWidth = QStringLiteral("框线宽度：");
inline const QString kFrameColor = QStringLiteral("框线颜色：");
inline const QString kTagStr = QStringLiteral("标记：");
inline const QString kVAlignment = QStringLiteral("垂直对齐：");
// Order matches kVAlignValues: top, center, bottom.
inline const QString kVAlignmentNames[3] = {QStringLiteral("顶端"), QStringLiteral("居中"),
                                            QStringLiteral("底端")};
inline const QString kPictureStretched = QStringLiteral("拉伸图片");
inline const QString kKeepAspect = QStringLiteral("保持比例");
inline const QString kPaperSize = QStringLiteral("纸张：");
inline const QString kPaperCustom = QStringLiteral("自定义");
inline const QString kOrientation = QStringLiteral("方向：");
// Row 1 is landscape for both load and applyOrientation.
inline const QString kOrientationNames[2] = {QStringLiteral("纵向"), QStringLiteral("横向")};
inline const QString kColumns = QStringLiteral("栏数：");
inline const QString kObjectGroup = QStringLiteral("对象属性");
inline const QString kPageGroup = QStringLiteral("页面属性");

} // namespace kodrix::report::designer_text
