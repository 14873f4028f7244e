#pragma once

#include "qr/GenerationController.h"

#include <QString>

namespace kodrix {

// What the user is told when a run from the window ends.
namespace run_text {

inline const QString kMaking = QStringLiteral("正在生成二维码图片……");
inline const QString kReadingBack = QStringLiteral("正在逐张识别校验图片……");
inline const QString kDoneOfAll = QStringLiteral("（%1/%2）"); // after kMaking or kReadingBack
inline const QString kCancel = QStringLiteral("取消");
inline const QString kCancelledBeforeStart = QStringLiteral("已取消生成，保存目录中的文件没有改动。");
inline const QString kReportTitle = QStringLiteral("生成结果");
inline const QString kOk = QStringLiteral("确定");
inline const QString kColourPrompt = QStringLiteral("请您拖动条形码，选择条形码颜色，满意后，按回车键，谢谢");
inline const QString kBackgroundPrompt = QStringLiteral("请您拖动条形码，选择条形码的位置，满意后，按回车键，谢谢");
inline const QString kPlacementCaption = QStringLiteral("二维码生成");
inline const QString kProgressCaption = QStringLiteral("生成进度");

} // namespace run_text

struct ClosingReport {
    QString text;
    bool problems = false; // records without a picture, or pictures that did not read back
};

// The completion message, then how many pictures read back exactly, the records without a
// picture and the pictures that did not read back, one line each with row, file name and
// reason.
ClosingReport closingReport(const RunOutcome &outcome);

} // namespace kodrix
