#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"

namespace kodrix {

// A package installs this file beside the program, so that the installed program keeps its
// folder in the user's home even when it runs as a user who could write there (root).
inline const QString kInstalledMarkerName = QStringLiteral("kodrix-installed");
// The per-user program folder of an installed program, under the XDG data home.
inline const QString kUserFolderName = QStringLiteral("Kodrix");

enum class FolderMode {
    Portable,  // the program works in its own folder
    Installed, // the program's folder is read-only; it works in a folder of the user's
};

// Where the program works, and where it was installed from.
struct ProgramPlace {
    ProgramFolder folder;
    FolderMode mode = FolderMode::Portable;
    // The executable's folder: the same as `folder` for a portable program.
    ProgramFolder installation;
};

// The executable's folder when the program may write there (a portable program), else the
// "Kodrix" folder under `dataHome` (an installed one).
ProgramPlace locateProgramFolder(const QString &executableFolder, const QString &dataHome);
// The same for the running executable and the user's XDG data home.
ProgramPlace locateRunningProgramFolder();

// Makes an installed program's user folder usable: creates it, copies the empty database
// when the folder has none (an existing one is kept and upgraded where it is opened), copies
// the templates, the manual and the built-in styles when missing or differing from the
// installed ones, and links the modules to the installed ones. A portable place needs none.
Status prepareProgramPlace(const ProgramPlace &place);

} // namespace kodrix
