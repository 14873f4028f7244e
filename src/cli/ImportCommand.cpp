// kodrix-cli import FILE [--append-text]
#include "cli/CliContext.h"
#include "cli/CliTexts.h"
#include "import/Import.h"
#include "import/ImportMessages.h"

#include <QFileInfo>

namespace kodrix::cli {

// Exits with 2 on wrong arguments and with 1 on an unsupported file, a workspace failure, a
// refused text import or a failed import.
int runImport(CliContext &context, const QStringList &arguments) {
    QStringList files = arguments;
    // The flag may appear anywhere and any number of times; what remains must be exactly one file.
    const bool appendText = files.removeAll(QStringLiteral("--append-text")) > 0;
    if (files.size() != 1) {
        printError(text::kImportUsage);
        return 2;
    }
    // Resolved against the current directory before any check.
    const QString file = QFileInfo(files.front()).absoluteFilePath();
    // Checked before the workspace is opened, so an unsupported file fails without opening it.
    if (!importerFor(file)) {
        printError(unsupportedFileMessage(file));
        return 1;
    }
    if (!context.openWorkspace())
        return 1;
    // The window asks before such an import; the tool goes on only when told to.
    if (importerFor(file) == &importTextFile && !appendText && !textImportSuitsList(context.settings())) {
        printError(textLinesFillOnlyTextMessage(contentTypeName(context.settings().doctype)) +
                   kAppendTextHint);
        return 1;
    }
    ImportTarget target{*context.workspace().records(), context.settings(), context.folder()};
    const ImportOutcome outcome = importFile(file, target);
    if (outcome.status != ImportOutcome::Status::Imported) {
        printError(outcome.message);
        return 1;
    }
    printLine(outcome.message);
    return 0;
}

} // namespace kodrix::cli
