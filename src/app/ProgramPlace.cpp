/*
 * Decides where the program works and, for an installed program, fills the per-user folder from
 * the installation. locateProgramFolder chooses portable mode when the executable's folder has no
 * marker file and can be written, and otherwise the user folder under the data home.
 * prepareProgramPlace walks the installation's files in name order and keeps the .dll modules and
 * the non-executable files. It hands each of them to carryFile, which links modules, copies the
 * database only when it is absent and replaces other files only when their bytes differ. The first
 * failure stops the walk and is returned.
 */
#include "app/ProgramPlace.h"

#include "app/AppMessages.h"
#include "app/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace kodrix {

namespace {

// Creating files inside a folder needs both write and search permission; any error from access
// counts as not writable.
bool folderWritable(const QString &folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool isModule(const QString &name) {
    return name.endsWith(QStringLiteral(".dll"));
}

// Comparing sizes first avoids reading two files that cannot match; a file that is missing or
// cannot be opened counts as different, so the caller copies it.
bool sameContent(const QString &a, const QString &b) {
    QFile left(a), right(b);
    if (left.size() != right.size() || !left.open(QIODevice::ReadOnly) || !right.open(QIODevice::ReadOnly))
        return false;
    return left.readAll() == right.readAll();
}

// Copies `source` over `target` through a temporary file, so that a failed copy leaves the
// old file whole.
Status copyOver(const QString &source, const QString &target) {
    // The copy goes to a side file first, because QFile::copy does not overwrite; a leftover from
    // an earlier failed run is removed before copying.
    const QString temporary = target + QStringLiteral(".new");
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return Status::failure(ErrorKind::WriteFailed, userFolderFileFailedMessage(target));
    QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename replaces the target in one step, so a reader sees either the old file or the new one,
    // never a partial copy; on failure the side file is dropped.
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return Status::failure(ErrorKind::WriteFailed, userFolderFileFailedMessage(target));
    }
    return {};
}

// The module in the user folder is a link to the installed one, so that an upgraded package
// brings its modules without a copy going stale.
Status linkModule(const QString &installed, const QString &target) {
    const QFileInfo current(target);
    // A link that already points at this installed module is left as it is, so repeated starts
    // change nothing.
    if (current.isSymLink() && current.symLinkTarget() == installed)
        return {};
    // Whatever is there, a stale link or a copied file, is removed first, because QFile::link
    // fails when the link name already exists.
    QFile::remove(target);
    if (!QFile::link(installed, target))
        return Status::failure(ErrorKind::WriteFailed, userFolderFileFailedMessage(target));
    return {};
}

Status carryFile(const QFileInfo &installed, const ProgramFolder &user) {
    const QString name = installed.fileName();
    const QString target = user.file(name);
    if (isModule(name))
        return linkModule(installed.absoluteFilePath(), target);
    // A user folder with no database receives the installed empty one.
    if (name == QStringView(kDatabaseFileName)) // the user's records: never replaced
        return QFileInfo::exists(target) ? Status{} : copyOver(installed.absoluteFilePath(), target);
    if (sameContent(installed.absoluteFilePath(), target))
        return {};
    return copyOver(installed.absoluteFilePath(), target);
}

// Installed files a user folder carries: the data files and modules, not the executables.
bool belongsInUserFolder(const QFileInfo &file) {
    // The marker describes only the installation and is not carried; modules are kept even when
    // they have the execute bit, while other executables stay behind.
    if (!file.isFile() || file.fileName() == kInstalledMarkerName)
        return false;
    return isModule(file.fileName()) || !file.isExecutable();
}

} // namespace

ProgramPlace locateProgramFolder(const QString &executableFolder, const QString &dataHome) {
    const ProgramFolder own(executableFolder);
    // Either the marker or an unwritable folder makes the program installed; for example, a
    // writable folder without the marker gives portable mode, where folder and installation are
    // the same.
    const bool installed = QFileInfo::exists(own.file(kInstalledMarkerName)) || !folderWritable(own.path());
    if (!installed)
        return {own, FolderMode::Portable, own};
    return {ProgramFolder(QDir(dataHome).filePath(kUserFolderName)), FolderMode::Installed, own};
}

ProgramPlace locateRunningProgramFolder() {
    return locateProgramFolder(QCoreApplication::applicationDirPath(),
                               QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

Status prepareProgramPlace(const ProgramPlace &place) {
    if (place.mode == FolderMode::Portable)
        return {};
    // If the folder cannot be created, the function returns before any file is carried.
    if (!QDir().mkpath(place.folder.path()))
        return Status::failure(ErrorKind::WriteFailed, userFolderFileFailedMessage(place.folder.path()));
    const QFileInfoList installed =
        QDir(place.installation.path()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : installed) {
        if (!belongsInUserFolder(file))
            continue;
        if (Status carried = carryFile(file, place.folder); !carried)
            return carried;
    }
    return {};
}

} // namespace kodrix
