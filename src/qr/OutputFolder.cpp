#include "qr/OutputFolder.h"

#include "qr/RunTexts.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// Removes the pictures directly in `folder`; returns how many entries stay.
int deletePictures(const QString &folder) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int left = 0;
    for (const QFileInfo &entry : entries) {
        const bool picture = !entry.isSymLink() && entry.isFile() && isPictureFileName(entry.fileName());
        if (!picture || !QFile::remove(entry.absoluteFilePath()))
            ++left;
    }
    return left;
}

} // namespace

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
    return std::any_of(kPictureTypes.begin(), kPictureTypes.end(),
                       [&name](const QString &ending) { return name.endsWith(ending, Qt::CaseInsensitive); });
}

Result<int> emptyOutputFolder(const QString &folder) {
    if (QFileInfo(folder).isDir())
        return deletePictures(folder);
    if (!QDir().mkpath(folder)) {
        // mkpath keeps its reason to itself; the last step again gives the system's words.
        const int made = ::mkdir(QFile::encodeName(folder).constData(), 0777);
        const QString reason = QString::fromLocal8Bit(std::strerror(made == 0 ? 0 : errno));
        return Result<int>::failure(run_text::kFolderNotMade.arg(folder, reason));
    }
    return 0;
}

} // namespace kodrix
