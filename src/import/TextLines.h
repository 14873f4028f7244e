#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>

namespace kodrix {

// What becomes of a zero character in an import file: a text import ends its text there, a
// table import keeps it so that the file can be refused for it.
enum class ZeroCharacter { EndsText, Kept };

// The text of an import file, up to its first zero character unless `zero` keeps it. A
// byte-order mark chooses UTF-16 LE, UTF-16 BE or UTF-8; without one the bytes are UTF-8 when
// valid, else GBK. Bytes that are not valid in the chosen encoding fail with the reason to
// show, so that a file in another encoding is refused instead of imported as garbage.
Result<QString> decodeImportText(const QByteArray &bytes, ZeroCharacter zero = ZeroCharacter::EndsText);

// Hands each line of a text to `take`, as a view into `text`, without copying it. A line
// ends with CR LF, LF or CR; a break at the very end makes no extra line, an empty line
// elsewhere is a line, and the empty text has no lines.
void forEachTextLine(QStringView text, const std::function<void(QStringView line)> &take);

} // namespace kodrix
