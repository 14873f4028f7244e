#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace kodrix {

// The text of an import file: everything before the first NUL byte, as UTF-8 when those
// bytes are valid UTF-8 (a BOM is dropped), else as GBK.
QString decodeImportText(QByteArray bytes);

// The lines of a text. A line ends with CR LF, LF or CR; a break at the very end makes no
// extra line, an empty line elsewhere is a line, and the empty text has no lines.
QStringList splitTextLines(const QString &text);

// The same lines, each handed to `take` as a view into `text`, without copying them.
void forEachTextLine(QStringView text, const std::function<void(QStringView line)> &take);

} // namespace kodrix
