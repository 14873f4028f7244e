#pragma once

#include <QString>

namespace kodrix {

// What the user is told while a run from the window goes on and when it ends.
namespace run_text {

inline const QString kMaking = QStringLiteral("正在生成二维码图片……");
inline const QString kReadingBack = QStringLiteral("正在逐张识别校验图片……");
inline const QString kDoneOfAll = QStringLiteral("（%1/%2）"); // after kMaking or kReadingBack
inline const QString kCancel = QStringLiteral("取消");
inline const QString kCancelledBeforeStart = QStringLiteral("已取消生成，保存目录中的文件没有改动。");
inline const QString kReportTitle = QStringLiteral("生成结果");
inline const QString kOk = QStringLiteral("确定");
inline const QString kColourPrompt = QStringLiteral("请您拖动条形码，选择条形码颜色，满意后，按回车键，谢谢");
inline const QString kBackgroundPrompt =
    QStringLiteral("请您拖动条形码，选择条形码的位置，满意后，按回车键，谢谢");
inline const QString kPlacementCaption = QStringLiteral("二维码生成");
inline const QString kProgressCaption = QStringLiteral("生成进度");
inline const QString kAlreadyRunning = QStringLiteral("正在生成二维码，请等待本次生成结束");

// The output folder, in the completion message.
inline const QString kLastRunTrashed = QStringLiteral("保存目录里上次生成的%1张图片已移到回收站。");
inline const QString kLastRunDeleted = QStringLiteral("保存目录里上次生成的%1张图片已删除。");
inline const QString kLastRunStuck = QStringLiteral("保存目录里上次生成的%1张图片无法删除，仍然保留。");
inline const QString kOthersKept =
    QStringLiteral("保存目录里另有%1个文件或文件夹不是本软件生成的，已保留，没有删除。");
// A record whose picture would replace a file the program did not write.
inline const QString kNotOursExists =
    QStringLiteral("保存目录里已有同名文件“%1”，它不是本软件生成的，没有覆盖；请移走或删除该文件后重新生成");

// The closing report.
inline const QString kReadBackExact = QStringLiteral("已生成%1张图片，其中%2张已逐张识别校验无误。");
inline const QString kReadBackCancelled = QStringLiteral("识别校验已取消，其余图片没有校验。");
inline const QString kReadBackFailures = QStringLiteral("以下%1张图片未能识别校验通过：");
inline const QString kRecordLine = QStringLiteral("第%1行（文件名：%2）：%3");
// One record's line of a report: kRecordLine with the file name made visible (control
// characters written as "\xNN", see visibleFileName()).
QString recordLine(int row, const QString &fileName, const QString &reason);

// Why a picture did not read back.
inline const QString kPictureMissing = QStringLiteral("图片不存在：%1");
inline const QString kPictureProblem = QStringLiteral("%1：%2"); // path, reason
inline const QString kPictureDiffers = QStringLiteral("%1：二维码内容与记录不一致");

} // namespace run_text

} // namespace kodrix
