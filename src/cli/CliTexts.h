/*
 * Holds the command-line tool's own user-facing strings as inline constants and small formatting
 * functions, so every file that includes it shares one definition. The per-command lines are plain
 * C strings, matching the const char * usage field of Command, while the per-command usage
 * messages are QStrings printed on stderr when arguments are wrong. The functions fill a fixed
 * template with numbers or names through QString::arg.
 */
#pragma once

#include <QString>
#include <QStringList>

// What the command-line tool prints of its own: the usage lines and its errors. Sentences a
// subsystem also shows come from that subsystem's messages.
namespace kodrix::cli::text {

// The tool's usage.
inline const QString kToolUsage =
    QStringLiteral("用法：kodrix-cli [--program-folder DIR] COMMAND [ARGS]\n"
                   "      kodrix-cli --help | --version\n"
                   "  --program-folder DIR      在程序文件夹 DIR 上工作（默认为本工具所在的文件夹）\n"
                   "  --help                    显示本说明\n"
                   "  --version                 显示版本号");

// One command each, as the tool's usage lists them.
inline constexpr const char *kSettingsCommand = "settings [set KEY VALUE]  显示或修改软件设置";
inline constexpr const char *kListCommand =
    "list                      按列表顺序输出全部记录（每行一个 JSON 对象）";
inline constexpr const char *kPayloadsCommand =
    "payloads                  输出每条记录的二维码内容（每行一个 JSON 字符串）";
inline constexpr const char *kGenerateCommand =
    "generate [--colour-at X,Y] [--background-at X,Y]  生成全部二维码图片";
inline constexpr const char *kVerifyCommand =
    "verify                    识别上次生成的每张图片并与记录内容比较";
// This entry spans two printed lines; the continuation is indented to line up with the description
// column of the other commands.
inline constexpr const char *kImportCommand =
    "import FILE [--append-text]  导入 .xls、.xlsx、.ods 工作簿或 .csv、.tsv 表格（替换列表），或 .txt "
    "文本文件（追加）；\n"
    "                            文本文件的行只填入“文本”，列表类型不使用文本时须加 --append-text";
inline constexpr const char *kStylesCommand =
    "styles                    按最后修改时间列出样式，最新的在前\n"
    "  styles add NAME TYPE      用套用样式类型 TYPE 增加样式 NAME\n"
    "  styles rename OLD NEW     重命名样式\n"
    "  styles delete NAME        删除样式及其样式文件\n"
    "  styles preview NAME --pdf OUT.pdf  把样式本身（不带数据）输出为 PDF";
inline constexpr const char *kSheetCommand =
    "sheet --style NAME --pdf OUT.pdf  用样式 NAME 排版全部记录的二维码，输出为 PDF\n"
    "  sheet --style NAME --print [PRINTER] [--copies N] [--pages A-B]\n"
    "                            同样排版，交给打印机 PRINTER（不写时用默认打印机）打印";
inline constexpr const char *kUpdateCheckCommand =
    "update-check [--base URL] [--download]  检查新版本；--download 下载并校验新版本（不启动）";

// Each command's usage when its arguments are wrong.
inline const QString kSettingsUsage = QStringLiteral("用法：kodrix-cli settings [set KEY VALUE]");
inline const QString kListUsage = QStringLiteral("用法：kodrix-cli list");
inline const QString kPayloadsUsage = QStringLiteral("用法：kodrix-cli payloads");
inline const QString kGenerateUsage =
    QStringLiteral("用法：kodrix-cli generate [--colour-at X,Y] [--background-at X,Y]");
inline const QString kVerifyUsage = QStringLiteral("用法：kodrix-cli verify");
inline const QString kImportUsage = QStringLiteral("用法：kodrix-cli import FILE [--append-text]");
inline const QString kStylesUsage = QStringLiteral(
    "用法：kodrix-cli styles | styles add NAME TYPE | styles rename OLD NEW | styles delete NAME"
    " | styles preview NAME --pdf OUT.pdf");
// Joins the type names with the Chinese enumeration comma; e.g. {"a", "b"} gives "TYPE：a、b", and
// an empty list gives just "TYPE：".
inline QString styleTypesLine(const QStringList &types) {
    return QStringLiteral("TYPE：") + types.join(QStringLiteral("、"));
}
inline const QString kSheetUsage = QStringLiteral(
    "用法：kodrix-cli sheet --style NAME --pdf OUT.pdf | sheet --style NAME --print [PRINTER] [--copies N] "
    "[--pages A-B]");
// Takes the page count of the laid-out sheet; e.g. 3 gives a message saying the result has 3
// pages.
inline QString pagesOutOfRange(int pages) {
    return QStringLiteral("页码超出范围：排版结果共 %1 页。").arg(pages);
}
// An empty printer name stands for the default printer, as when --print is given without a name.
inline QString sheetPrinted(const QString &printer) {
    return printer.isEmpty() ? QStringLiteral("已交给默认打印机打印")
                             : QStringLiteral("已交给打印机“%1”打印").arg(printer);
}
inline const QString kUpdateCheckUsage =
    QStringLiteral("用法：kodrix-cli update-check [--base URL] [--download]");

// Errors and progress.
inline QString unknownCommand(const QString &name) {
    return QStringLiteral("未知命令：") + name;
}
// Both values fill the template in one arg call, %1 with the folder and %2 with the database file
// name.
inline QString notAProgramFolder(const QString &folder, const QString &databaseFile) {
    return QStringLiteral("“%1”不是本软件的程序目录（没有找到%2），请检查 --program-folder 的路径。")
        .arg(folder, databaseFile);
}
inline QString fullToolNotStarted(const QString &tool, const QString &reason) {
    return QStringLiteral("无法启动“%1”（%2），请重新安装本软件。").arg(tool, reason);
}
// Numbers are filled one after the other; e.g. progress(3, 10) gives "已完成 3/10".
inline QString progress(int done, int total) {
    return QStringLiteral("已完成 %1/%2").arg(done).arg(total);
}
inline QString picturesMade(int made) {
    return QStringLiteral("已生成%1张图片。").arg(made);
}

} // namespace kodrix::cli::text
