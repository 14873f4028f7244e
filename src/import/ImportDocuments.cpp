/*
 * Opens the program's import templates and manual for reading without touching the originals: each
 * document is copied over a viewing copy under "tempfile/" and that copy goes to a DocumentOpener.
 * DesktopDocumentOpener asks xdg-mime whether a default application exists, and openTemplate and
 * openManual use that answer to fall back to the .xlsx template or the PDF manual.
 */
#include "import/ImportDocuments.h"

#include "common/FileWrite.h"
#include "import/ImportMessages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kodrix {

namespace {

// The order here is the chooser's order, and each item text is also the base name of the template
// files.
const ImportTemplate kTemplates[] = {
    {"单项文本模板", ContentType::SingleText},
    {"多项文本模板", ContentType::MultiText},
    {"MECARD格式名片模板", ContentType::Mecard},
    {"VCARD格式名片模板", ContentType::Vcard},
    {"电话模板", ContentType::Phone},
    {"网址模板", ContentType::Url},
    {"邮箱模板", ContentType::Email},
    {"短信模板", ContentType::Sms},
    {"WIFI模板", ContentType::Wifi},
};

// Copies `source` over `copy` and opens the copy. The copy is replaced in one step, so when
// it cannot be written (a full disk) the earlier copy, if there is one, is still whole and
// is opened instead; without one the failure is reported.
Status copyAndOpen(const QString &source, const QString &copy, DocumentOpener &opener) {
    // The "tempfile" folder may not exist yet; it is created before the copy is written.
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QFile in(source);
    Status copied = in.open(QIODevice::ReadOnly)
                        ? writeFileAtomically(copy, in.readAll())
                        : Status::failure(documentUnreadableMessage(source, in.errorString()));
    // A failed read or write stops here only when no earlier copy exists; otherwise the old whole
    // copy is opened.
    if (!copied && !QFileInfo(copy).isFile())
        return copied;
    // The failure carries the copy's path so the caller can point the user to it.
    if (!opener.canOpen(copy))
        return Status::failure(ErrorKind::NoProgram, noProgramMessage(copy), copy);
    opener.open(copy);
    return {};
}

} // namespace

std::span<const ImportTemplate> importTemplates() {
    return kTemplates;
}

QString templateFile(const ProgramFolder &folder, const QString &item, QStringView ending) {
    return folder.file(item + ending.toString());
}

QString templateViewingCopy(const ProgramFolder &folder, const QString &item, QStringView ending) {
    return folder.file(QStringLiteral("tempfile/查看") + item + ending.toString());
}

void DesktopDocumentOpener::open(const QString &file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool DesktopDocumentOpener::canOpen(const QString &file) const {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return true; // the desktop cannot be asked: let it try
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"),
                       QMimeDatabase().mimeTypeForFile(file).name()});
    // A timeout after 5 seconds or a crashed query also counts as openable.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    // An empty answer means no default application is registered for the file's MIME type.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

Status openTemplate(const ProgramFolder &folder, const QString &item, DocumentOpener &opener) {
    const QString source = templateFile(folder, item);
    if (!QFileInfo(source).isFile())
        return Status::failure(templateMissingMessage(source));
    const QString modern = templateFile(folder, item, u".xlsx");
    // The .xlsx template is used only when .xls has no program, the .xlsx file exists and it has
    // one; otherwise a NoProgram failure names the .xls copy.
    if (!opener.canOpen(source) && QFileInfo(modern).isFile() && opener.canOpen(modern))
        return copyAndOpen(modern, templateViewingCopy(folder, item, u".xlsx"), opener);
    return copyAndOpen(source, templateViewingCopy(folder, item), opener);
}

Status openManual(const ProgramFolder &folder, DocumentOpener &opener) {
    const QString source = folder.file(kManualFileName);
    if (!QFileInfo(source).isFile())
        return Status::failure(manualMissingMessage(source));
    const Status opened = copyAndOpen(source, folder.file(kManualCopyName), opener);
    const QString pdf = folder.file(kManualPdfName);
    // Only a NoProgram failure with the PDF present falls back; any other result, such as a failed
    // copy, is returned unchanged.
    if (opened.ok() || opened.kind() != ErrorKind::NoProgram || !QFileInfo(pdf).isFile())
        return opened;
    return copyAndOpen(pdf, folder.file(kManualPdfCopyName), opener);
}

} // namespace kodrix
