#include "qr/OutputFolder.h"

#include "common/FileWrite.h"
#include "qr/RunTexts.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kodrix {

namespace {

// `outer` is `inner` or one of its parents; both are canonical paths.
bool holds(const QString &outer, const QString &inner) {
    if (inner == outer)
        return true;
    const QString prefix = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
    return inner.startsWith(prefix);
}

QString canonical(const QString &path) {
    return QFileInfo(path).canonicalFilePath();
}

QString refusal(const QString &folder, const QString &what) {
    return run_text::kFolderRefused.arg(folder, what);
}

// A name the run could have written directly in the folder.
bool isListablePicture(const QString &name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QStringLiteral(".") &&
           name != QStringLiteral("..") && isPictureFileName(name);
}

// One name a line; "%", CR and LF written as %XX so that any file name fits on its line.
QByteArray encodeName(const QString &name) {
    QByteArray out;
    for (char c : name.toUtf8()) {
        if (c == '%' || c == '\n' || c == '\r')
            out +=
                '%' + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return out;
}

enum class Removed { Trashed, Deleted, Stuck };

// Whether the user's trash can take files: QFile::moveToTrash (Qt 6.4) answers true even when it
// cannot make the trash folder (for example when $XDG_DATA_HOME does not exist) and then moves
// the file into "files/" of the working folder. So the trash folder is made here first.
bool trashReady() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir().mkpath(data + QStringLiteral("/Trash/files")) &&
           QDir().mkpath(data + QStringLiteral("/Trash/info"));
}

Removed removePicture(const QString &path, bool toTrash) {
    QString inTrash;
    if (toTrash && QFile::moveToTrash(path, &inTrash)) {
        if (QDir::isAbsolutePath(inTrash))
            return Removed::Trashed;
        // It went astray into the working folder (see trashReady); it was to go anyway.
        const QFileInfo astray(QDir::current(), inTrash);
        QFile::remove(astray.absolutePath() + QStringLiteral("/../info/") + astray.fileName() +
                      QStringLiteral(".trashinfo"));
        return QFile::remove(astray.absoluteFilePath()) ? Removed::Deleted : Removed::Stuck;
    }
    return QFile::remove(path) ? Removed::Deleted : Removed::Stuck;
}

bool isOurPicture(const QFileInfo &entry) {
    return !entry.isSymLink() && entry.isFile();
}

// Sorts the entries of an existing folder.
FolderSurvey survey(const QString &folder) {
    const QStringList listed = readPictureList(folder);
    const QSet<QString> ours(listed.begin(), listed.end());
    FolderSurvey survey;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == kPictureListName || name == kPictureListName + QStringLiteral(".tmp"))
            continue;
        if (ours.contains(name) && isOurPicture(entry))
            survey.ours << name;
        else
            survey.others.insert(name);
    }
    return survey;
}

} // namespace

FolderClearing removePictures(const QString &folder, const QStringList &pictures, PictureRemoval removal) {
    FolderClearing clearing;
    const bool toTrash = removal == PictureRemoval::Trash && !pictures.isEmpty() && trashReady();
    const QString base = withTrailingSlash(folder);
    for (const QString &name : pictures) {
        const QFileInfo entry(base + name);
        if (!isOurPicture(entry)) // gone meanwhile, or no longer a file of ours
            continue;
        switch (removePicture(entry.absoluteFilePath(), toTrash)) {
        case Removed::Trashed:
            ++clearing.trashed;
            break;
        case Removed::Deleted:
            ++clearing.deleted;
            break;
        case Removed::Stuck:
            clearing.stuck << name;
            break;
        }
    }
    return clearing;
}

Status checkOutputFolder(const QString &folder, const ProgramFolder &programFolder) {
    const QString target = canonical(folder);
    if (target.isEmpty()) // nothing there yet, so nothing to delete
        return {};
    if (target == QDir::rootPath())
        return Status::failure(refusal(folder, run_text::kRootFolder));
    const QString home = canonical(QDir::homePath());
    if (!home.isEmpty() && holds(target, home))
        return Status::failure(refusal(folder, run_text::kHomeFolder));
    const QString program = canonical(programFolder.path());
    if (!program.isEmpty() && holds(target, program))
        return Status::failure(refusal(folder, run_text::kProgramFolder));
    return {};
}

bool isPictureFileName(const QString &name) {
    return std::any_of(std::begin(kPictureTypes), std::end(kPictureTypes), [&name](PictureType type) {
        return name.endsWith(pictureTypeSuffix(type), Qt::CaseInsensitive);
    });
}

QStringList readPictureList(const QString &folder) {
    const QFileInfo info(withTrailingSlash(folder) + kPictureListName);
    QFile file(info.filePath());
    if (info.isSymLink() || !info.isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(line));
        if (isListablePicture(name))
            names << name;
    }
    return names;
}

Status writePictureList(const QString &folder, const QStringList &names) {
    QByteArray bytes;
    for (const QString &name : names)
        bytes += encodeName(name) + '\n';
    return writeFileAtomically(withTrailingSlash(folder) + kPictureListName, bytes);
}

Result<FolderClearing> emptyOutputFolder(const QString &folder, PictureRemoval removal) {
    auto surveyed = surveyOutputFolder(folder);
    if (!surveyed)
        return Result<FolderClearing>::failure(surveyed.error());
    FolderClearing clearing = removePictures(folder, surveyed->ours, removal);
    clearing.others = std::move(surveyed->others);
    return clearing;
}

Result<FolderSurvey> surveyOutputFolder(const QString &folder) {
    if (QFileInfo(folder).isDir())
        return survey(folder);
    if (!QDir().mkpath(folder)) {
        // mkpath keeps its reason to itself; the last step again gives the system's words.
        const int made = ::mkdir(QFile::encodeName(folder).constData(), 0777);
        const QString reason = QString::fromLocal8Bit(std::strerror(made == 0 ? 0 : errno));
        return Result<FolderSurvey>::failure(run_text::kFolderNotMade.arg(folder, reason));
    }
    return FolderSurvey{};
}

} // namespace kodrix
