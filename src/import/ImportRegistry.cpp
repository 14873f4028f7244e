#include "import/Import.h"
#include "import/ImportMessages.h"
#include "import/Workbook.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace kodrix {

namespace {

struct ImportKind {
    QLatin1StringView ending; // what follows the last dot of the file name, upper case
    Importer run;
};

const ImportKind kImportKinds[] = {
    {QLatin1StringView("XLS"), &importSpreadsheet}, {QLatin1StringView("XLSX"), &importSpreadsheet},
    {QLatin1StringView("ODS"), &importSpreadsheet}, {QLatin1StringView("CSV"), &importSpreadsheet},
    {QLatin1StringView("TSV"), &importSpreadsheet}, {QLatin1StringView("TXT"), &importTextFile},
};

const QByteArray kCompoundFileMagic = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
const QByteArray kZipMagic = QByteArrayLiteral("PK\x03\x04");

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
    QByteArray head;
    {
        QFile in(file);
        if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly))
            return Result<std::unique_ptr<Workbook>>::failure(workbookNotOpenedMessage(file));
        head = in.read(8);
    }
    if (head.startsWith(kCompoundFileMagic))
        return openXlsWorkbook(file);
    if (head.startsWith(kZipMagic))
        return openZippedWorkbook(file);
    const QString ending = QFileInfo(file).suffix().toUpper();
    if (ending == QLatin1StringView("CSV"))
        return openCsvWorkbook(file, false);
    if (ending == QLatin1StringView("TSV"))
        return openCsvWorkbook(file, true);
    if (ending == QLatin1StringView("XLS"))
        return openXlsWorkbook(file); // says what an .xls workbook should be
    return Result<std::unique_ptr<Workbook>>::failure(notAWorkbookMessage(file));
}

Importer importerFor(const QString &file) {
    const QString ending = QFileInfo(file).suffix().toUpper();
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
