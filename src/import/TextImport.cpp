// Text import: one record per line, appended to the list.
#include "import/Import.h"
#include "import/ImportMessages.h"
#include "import/TextLines.h"
#include "store/ContentType.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

namespace kodrix {

// Only lists whose content type has the wenben column can take a text import, since that column
// receives each line's text.
bool textImportSuitsList(const Settings &settings) {
    const auto fields = contentTypeInfo(settings.doctype).fields;
    return std::find(fields.begin(), fields.end(), Column::wenben) != fields.end();
}

ImportOutcome importTextFile(const QString &file, ImportTarget &target) {
    // A folder is refused with its own reason before any open is tried.
    if (QFileInfo(file).isDir())
        return ImportOutcome::refused(textFileUnreadableMessage(file, kIsAFolderReason));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return ImportOutcome::refused(textFileUnreadableMessage(file, in.errorString()));
    QByteArray bytes = in.readAll();
    // A read that fails partway is refused rather than imported as a shorter file.
    if (in.error() != QFileDevice::NoError)
        return ImportOutcome::refused(textFileUnreadableMessage(file, in.errorString()));
    in.close();

    // The lines go from the decoded text straight into records; the file's bytes are let go
    // as soon as they are decoded.
    const Result<QString> text = decodeImportText(bytes);
    bytes = QByteArray();
    if (!text)
        return ImportOutcome::refused(textFileUnreadableMessage(file, text.error()));
    // Lines are numbered from 1 into the filename column: the third line stores "3".
    qsizetype count = 0;
    RecordBuilder record;
    forEachTextLine(*text, [&](QStringView line) {
        record.clear();
        record.set(Column::id, target.makeId());
        record.set(Column::mainid, u"0");
        // A null line view is stored as the empty text.
        record.set(Column::wenben, line.isNull() ? QStringView(u"") : line);
        record.set(Column::filename, QString::number(++count));
        target.records.insert(record.build());
    });
    // The inserts stay pending until this write; on failure they are dropped so that no part of
    // the file stays queued.
    if (Status written = target.records.batchUpdate(); !written) {
        target.records.dropPendingInserts();
        return ImportOutcome::refused(listNotStoredMessage(written.error()));
    }
    // An empty file still counts as imported, with the third field false and a count of 0.
    return {ImportOutcome::Status::Imported, kImportDoneMessage, count > 0, false, static_cast<int>(count)};
}

} // namespace kodrix
