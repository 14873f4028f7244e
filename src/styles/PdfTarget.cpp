#include "styles/PdfTarget.h"

#include "report/ReportMessages.h"
#include "styles/StyleMessages.h"
#include "styles/StyleTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kodrix {

namespace {

// The path with links and ".." resolved; for a file that does not exist yet, its folder's
// resolved path and its name. Empty when the folder does not exist either.
QString resolved(const QString &path) {
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

QString canonicalFolder(const QString &folder) {
    return QFileInfo(folder).canonicalFilePath();
}

bool isInside(const QString &path, const QString &folder) {
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

Status checkPdfTarget(const ProgramFolder &folder, const QString &pdfFile) {
    if (const QFileInfo target(pdfFile); target.exists() && !target.isFile())
        return Status::failure(report::pdfTargetNotRegularMessage(pdfFile));
    const QString path = resolved(pdfFile);
    if (path.isEmpty()) // its folder is missing: the write fails with the system's reason
        return {};
    const QString refused = style_text::pdfTargetIsProgramFile(pdfFile);
    if (isInside(path, canonicalFolder(styleFolderPath(folder))))
        return Status::failure(refused);
    QStringList ownFolders = {canonicalFolder(folder.path())};
    if (QCoreApplication::instance())
        ownFolders << canonicalFolder(QCoreApplication::applicationDirPath());
    const QString parent = QFileInfo(path).path();
    const bool inOwnFolder = ownFolders.contains(parent);
    if (inOwnFolder && !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return Status::failure(refused);
    return {};
}

} // namespace kodrix
