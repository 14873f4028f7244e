// Any bytes handed to the text import decode to lines, or are refused with a reason; never a
// crash, and never a line that holds a line break.
#include "import/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const kodrix::Result<QString> text = kodrix::decodeImportText(bytes);
    if (!text)
        return 0;
    kodrix::forEachTextLine(*text, [](QStringView line) {
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')) ||
            line.contains(QChar(u'\0')))
            std::abort();
    });
    return 0;
}
