#pragma once

#include "common/Result.h"
#include "report/Document.h"

#include <QByteArray>
#include <QString>

namespace kodrix::report {

struct ReadOptions {
    // The ANSI code page of the program that wrote files without the UTF-8 marks (an iconv name).
    QByteArray ansiCodePage = "GBK";
    // Larger files are refused: a style is a few kilobytes, pictures included rarely a few MB.
    qsizetype maxBytes = 64 * 1024 * 1024;
    int maxDepth = 64;
    int maxNodes = 200000;
};

// How the strings of one file are encoded. Files saved with standalone="no" are UTF-8 throughout;
// other files with a "Version" have UTF-8 memo texts and every other string in the ANSI code page;
// files without "Version" are ANSI throughout. Decided once per file, never per attribute.
enum class FileEncoding { Utf8, Utf8TextAnsiOther, Ansi };
FileEncoding detectFileEncoding(const QByteArray &bytes);

// Reads a ".fr3" style from its bytes. `fileName` only names the file in error messages.
// No DTD or external entity is read; oversized or too deeply nested input is refused.
Result<Document> readFr3(const QByteArray &bytes, const QString &fileName, const ReadOptions &options = {});
Result<Document> readFr3File(const QString &path, const ReadOptions &options = {});

} // namespace kodrix::report
