/*
 * Gives the command-line tools a workspace and the settings read from the settings file, printing
 * any load warnings to standard error. openWorkspace must run before database work. It prepares
 * the folders, opens the database and adopts the list's content type into the settings, as the
 * main window does on its first show.
 */
#include "cli/CliContext.h"

#include "settings/SettingsFile.h"

namespace kodrix::cli {

CliContext::CliContext(ProgramFolder folder, bool installed)
    : workspace_(std::move(folder)), installed_(installed) {
    // Load problems are printed as warnings; construction goes on with the settings that were
    // loaded.
    LoadedSettings loaded = loadSettingsFile(workspace_.folder());
    settings_ = loaded.settings;
    for (const QString &warning : loaded.warnings)
        printError(warning);
}

bool CliContext::openWorkspace() {
    workspace_.prepareFolders(settings_);
    // On failure the error is printed and the settings' content type is left as it was.
    if (Status opened = workspace_.openDatabase(); !opened) {
        printError(opened.error());
        return false;
    }
    workspace_.adoptListContentType(settings_);
    return true;
}

namespace {
// The whole text, even past a zero character.
void printTo(std::FILE *stream, const QString &text) {
    // Each text gets exactly one newline added here. fwrite then writes the exact byte count.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}
} // namespace

void printLine(const QString &text) {
    printTo(stdout, text);
}

void printError(const QString &text) {
    printTo(stderr, text);
}

} // namespace kodrix::cli
