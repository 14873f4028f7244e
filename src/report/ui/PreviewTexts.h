/*
 * Holds the fixed user-facing texts of the preview window, plus two helpers that format the page
 * counter and the zoom percentage.
 */
#pragma once

#include <QString>

// The texts of the report preview window.
namespace kodrix::report::preview_text {

inline const QString kTitle = QStringLiteral("预览");
inline const QString kPrint = QStringLiteral("打印");
inline const QString kPageSetup = QStringLiteral("页面设置");
inline const QString kExportPdf = QStringLiteral("导出PDF");
inline const QString kClose = QStringLiteral("关闭");
inline const QString kFirst = QStringLiteral("首页");
inline const QString kPrevious = QStringLiteral("上一页");
inline const QString kNext = QStringLiteral("下一页");
inline const QString kLast = QStringLiteral("末页");
inline const QString kZoomIn = QStringLiteral("放大");
inline const QString kZoomOut = QStringLiteral("缩小");
inline const QString kPageWidth = QStringLiteral("页宽");
inline const QString kWholePage = QStringLiteral("整页");
inline const QString kPreparing = QStringLiteral("正在准备页面……");
inline const QString kPrinting = QStringLiteral("正在打印……");
inline const QString kExporting = QStringLiteral("正在导出PDF……");
// Both numbers are shown 1-based; PreviewWindow passes currentPage() + 1 and the page count.
inline QString pageOf(int page, int pages) {
    return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages);
}
// The factor is rounded to a whole percent: 0.75 gives "75%", 1.5625 gives "156%".
inline QString zoomPercent(double zoom) {
    return QStringLiteral("%1%").arg(qRound(zoom * 100));
}
// Shown when no printer exists at all, together with a button to export a PDF instead.
inline const QString kNoPrinter = QStringLiteral("没有安装打印机，不能打印。可以把页面导出为PDF文件。");
inline const QString kNoPrinterInstalled = QStringLiteral("没有安装打印机，不能打印。");
inline const QString kNoDefaultPrinter = QStringLiteral("没有设置默认打印机，请指定打印机。");
inline QString noSuchPrinter(const QString &name) {
    return QStringLiteral("没有找到打印机：") + name;
}
inline const QString kNoPages = QStringLiteral("没有可以显示的页面");
inline const QString kPdfFilter = QStringLiteral("PDF文件 (*.pdf)");
inline const QString kPrinterNotStarted = QStringLiteral("打印机无法开始打印");
inline const QString kPrintFailed = QStringLiteral("打印时出错");

} // namespace kodrix::report::preview_text
