// kodrix-cli: the program's work without its windows, on one program folder.
#include "cli/CliContext.h"
#include "common/ProductInfo.h"
#include "common/SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

using namespace kodrix;
using namespace kodrix::cli;

namespace {

// The picture, style, sheet and update commands are built into kodrix-cli-full only; the
// list tool hands them over to it (see handOver).
#ifdef KODRIX_CLI_FULL
#define FULL_TOOL_COMMAND(run) &run
#else
#define FULL_TOOL_COMMAND(run) nullptr
#endif

constexpr std::array kCommands = {
    Command{"settings", "settings [set KEY VALUE]  显示或修改软件设置", &runSettings},
    Command{"list", "list                      按列表顺序输出全部记录（每行一个 JSON 对象）", &runList},
    Command{"payloads", "payloads                  输出每条记录的二维码内容（每行一个 JSON 字符串）",
            &runPayloads},
    Command{"generate", "generate [--colour-at X,Y] [--background-at X,Y]  生成全部二维码图片",
            FULL_TOOL_COMMAND(runGenerate)},
    Command{"verify", "verify                    识别上次生成的每张图片并与记录内容比较",
            FULL_TOOL_COMMAND(runVerify)},
    Command{"import",
            "import FILE [--append-text]  导入 .xls 工作簿或 .csv、.tsv 表格（替换列表），或 .txt "
            "文本文件（追加）；\n"
            "                            文本文件的行只填入“文本”，列表类型不使用文本时须加 --append-text",
            &runImport},
    Command{"styles",
            "styles                    按最后修改时间列出样式，最新的在前\n"
            "  styles add NAME TYPE      用套用样式类型 TYPE 增加样式 NAME\n"
            "  styles rename OLD NEW     重命名样式\n"
            "  styles delete NAME        删除样式及其样式文件\n"
            "  styles preview NAME --pdf OUT.pdf  把样式本身（不带数据）输出为 PDF",
            FULL_TOOL_COMMAND(runStyles)},
    Command{"sheet", "sheet --style NAME --pdf OUT.pdf  用样式 NAME 排版全部记录的二维码，输出为 PDF",
            FULL_TOOL_COMMAND(runSheet)},
    Command{"update-check",
            "update-check [--base URL] [--download]  检查新版本；--download 下载并校验新版本（不启动）",
            FULL_TOOL_COMMAND(runUpdateCheck)},
};

#undef FULL_TOOL_COMMAND

// Runs kodrix-cli-full, which sits beside this tool, in this process's place with the same
// command line; comes back only when it cannot be started.
int handOver(char **argv) {
    const QString full =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/kodrix-cli-full");
    QByteArray path = QFile::encodeName(full);
    argv[0] = path.data();
    execv(path.constData(), argv);
    printError(QStringLiteral("无法启动“%1”（%2），请重新安装本软件。")
                   .arg(full, QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

// Where the command's name stands: after "--program-folder DIR" when that is given.
qsizetype commandAt(const QStringList &arguments) {
    return arguments.size() > 1 && arguments[0] == u"--program-folder" ? 2 : 0;
}

const Command *findCommand(const QString &name) {
    for (const Command &candidate : kCommands)
        if (name == QLatin1String(candidate.name))
            return &candidate;
    return nullptr;
}

// The command named on the whole command line, when it is one of ours.
const Command *namedCommand(const QStringList &arguments) {
    const qsizetype at = commandAt(arguments);
    return at < arguments.size() ? findCommand(arguments[at]) : nullptr;
}

// Commands that draw or read pictures run on the GUI application (offscreen); the others
// run on the core one, which loads less and so keeps a large list's run smaller.
bool needsPictures(const QStringList &arguments) {
    const qsizetype at = commandAt(arguments);
    if (at >= arguments.size())
        return true;
    const QString &command = arguments[at];
    return command == u"generate" || command == u"verify" || command == u"styles" || command == u"sheet";
}

void printUsage(void (*print)(const QString &)) {
    print(QStringLiteral("用法：kodrix-cli [--program-folder DIR] COMMAND [ARGS]\n"
                         "      kodrix-cli --help | --version\n"
                         "  --program-folder DIR      在程序文件夹 DIR 上工作（默认为本工具所在的文件夹）\n"
                         "  --help                    显示本说明\n"
                         "  --version                 显示版本号"));
    for (const Command &command : kCommands)
        print(QStringLiteral("  ") + QString::fromUtf8(command.usage));
}

int usage() {
    printUsage(&printError);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Pictures are drawn without a display; the offscreen platform needs none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SingleInstanceLock::exportRuntimeFolder();
    // Taken before Qt sees them: the application object removes options of its own, such
    // as "--style NAME", from the command line.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const Command *command = namedCommand(arguments); command && !command->run)
        return handOver(argv);
    const std::unique_ptr<QCoreApplication> app = needsPictures(arguments)
                                                      ? std::make_unique<QGuiApplication>(argc, argv)
                                                      : std::make_unique<QCoreApplication>(argc, argv);

    QString folder = QCoreApplication::applicationDirPath();
    if (arguments.size() >= 2 && arguments[0] == u"--program-folder") {
        folder = arguments[1];
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty())
        return usage();
    if (arguments[0] == u"--help" || arguments[0] == u"-h") {
        printUsage(&printLine);
        return 0;
    }
    if (arguments[0] == u"--version") {
        printLine(QStringLiteral("kodrix-cli ") + QString::fromUtf16(kProductRelease));
        return 0;
    }

    const Command *command = findCommand(arguments[0]);
    if (!command) {
        printError(QStringLiteral("未知命令：") + arguments[0]);
        return usage();
    }
    arguments.removeFirst();

    const ProgramFolder programFolder(folder);
    // A mistyped folder is refused rather than filled with working folders and settings.
    if (!QFileInfo(programFolder.file(kDatabaseFileName)).isFile()) {
        printError(QStringLiteral("“%1”不是本软件的程序目录（没有找到%2），请检查 --program-folder 的路径。")
                       .arg(folder, QString::fromUtf16(kDatabaseFileName)));
        return 1;
    }
    auto lock = SingleInstanceLock::acquire();
    if (!lock) {
        printError(lock.error());
        return 1;
    }
    auto folderLock = SingleInstanceLock::acquireFolder(programFolder.path());
    if (!folderLock) {
        printError(folderLock.error());
        return 1;
    }
    CliContext context{programFolder};
    return command->run(context, arguments);
}
