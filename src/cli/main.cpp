// kodrix-cli: the program's work without its windows, on one program folder.
#include "app/ProgramPlace.h"
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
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
    Command{"settings", text::kSettingsCommand, &runSettings},
    Command{"list", text::kListCommand, &runList},
    Command{"payloads", text::kPayloadsCommand, &runPayloads},
    Command{"generate", text::kGenerateCommand, FULL_TOOL_COMMAND(runGenerate)},
    Command{"verify", text::kVerifyCommand, FULL_TOOL_COMMAND(runVerify)},
    Command{"import", text::kImportCommand, &runImport},
    Command{"styles", text::kStylesCommand, FULL_TOOL_COMMAND(runStyles)},
    Command{"sheet", text::kSheetCommand, FULL_TOOL_COMMAND(runSheet)},
    Command{"update-check", text::kUpdateCheckCommand, FULL_TOOL_COMMAND(runUpdateCheck)},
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
    printError(text::fullToolNotStarted(full, QString::fromLocal8Bit(std::strerror(errno))));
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
    print(text::kToolUsage);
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

    // Without a folder given, the program's own (or, installed, the user's) like the window.
    ProgramPlace place = locateRunningProgramFolder();
    QString folder = place.folder.path();
    if (arguments.size() >= 2 && arguments[0] == u"--program-folder") {
        folder = arguments[1];
        place = ProgramPlace{ProgramFolder(folder), FolderMode::Portable, ProgramFolder(folder)};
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
        printError(text::unknownCommand(arguments[0]));
        return usage();
    }
    arguments.removeFirst();

    if (Status prepared = prepareProgramPlace(place); !prepared) {
        printError(prepared.error());
        return 1;
    }
    const ProgramFolder &programFolder = place.folder;
    // A mistyped folder is refused rather than filled with working folders and settings.
    if (!QFileInfo(programFolder.file(kDatabaseFileName)).isFile()) {
        printError(text::notAProgramFolder(folder, QString::fromUtf16(kDatabaseFileName)));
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
    CliContext context{programFolder, place.mode == FolderMode::Installed};
    return command->run(context, arguments);
}
