#include "import/Import.h"
#include "import/ImportMessages.h"
#include "import/Workbook.h"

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
    {QLatin1StringView("CSV"), &importSpreadsheet},
    {QLatin1StringView("TSV"), &importSpreadsheet},
    {QLatin1StringView("TXT"), &importTextFile},
};

} // namespace

QString recordIdNow() {
    // Turning the time into local time asks the system for the time zone file on every call;
    // an import of many lines asks for an id per line, so the local seconds are formed once
    // per second and only the milliseconds are added each time.
    thread_local qint64 formedSecond = -1;
    thread_local QString secondsText;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now / 1000;
    if (second != formedSecond) {
        secondsText = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyyMMddHHmmss"));
        formedSecond = second;
    }
    const int millis = static_cast<int>(now % 1000);
    QString id = secondsText;
    id.reserve(secondsText.size() + 3);
    id += QLatin1Char(static_cast<char>('0' + millis / 100));
    id += QLatin1Char(static_cast<char>('0' + millis / 10 % 10));
    id += QLatin1Char(static_cast<char>('0' + millis % 10));
    return id;
}

Result<std::unique_ptr<Workbook>> openWorkbook(const QString &file) {
    const QString ending = file.right(4).toUpper();
    if (ending == QLatin1StringView(".CSV"))
        return openCsvWorkbook(file, false);
    if (ending == QLatin1StringView(".TSV"))
        return openCsvWorkbook(file, true);
    return openXlsWorkbook(file);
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
        return ImportOutcome::refused(unsupportedFileMessage(file));
    // A pipe or a device would block the reader (and the program with it) or never end.
    const QFileInfo info(file);
    if (info.exists() && !info.isFile() && !info.isDir())
        return ImportOutcome::refused(textFileUnreadableMessage(file, notARegularFileReason()));
    return run(file, target);
}

} // namespace kodrix
