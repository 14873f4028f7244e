#include "import/Import.h"
#include "import/ImportMessages.h"

#include <QDateTime>
#include <QFileInfo>

namespace kodrix {

namespace {

struct ImportKind {
    QLatin1StringView ending; // last three letters of the file name, upper case
    Importer run;
};

const ImportKind kImportKinds[] = {
    {QLatin1StringView("XLS"), &importSpreadsheet},
    {QLatin1StringView("TXT"), &importTextFile},
};

} // namespace

QString recordIdNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

Importer importerFor(const QString &file) {
    const QString ending = file.right(3).toUpper();
    for (const ImportKind &kind : kImportKinds)
        if (ending == kind.ending)
            return kind.run;
    return nullptr;
}

ImportOutcome importFile(const QString &file, ImportTarget &target) {
    Importer run = importerFor(file);
    if (!run)
        return {};
    // A pipe or a device would block the reader (and the program with it) or never end.
    const QFileInfo info(file);
    if (info.exists() && !info.isFile() && !info.isDir())
        return ImportOutcome::refused(textFileUnreadableMessage(file, notARegularFileReason()));
    return run(file, target);
}

} // namespace kodrix
