// Any file handed to the .csv reader opens with its cells readable, or is refused with a
// message; never a crash. The first byte chooses the .csv or the .tsv reading.
#include "import/Workbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    static QTemporaryDir dir;
    const bool tabs = (data[0] & 1) != 0;
    const QString path = dir.filePath(tabs ? QStringLiteral("input.tsv") : QStringLiteral("input.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data + 1), static_cast<qint64>(size - 1));
    }
    auto workbook = kodrix::openWorkbook(path);
    if (!workbook)
        return 0;
    const int rows = std::min((*workbook)->rowCount(), 200);
    const int columns = std::min((*workbook)->columnCount(), 50);
    for (int row = 0; row <= rows + 1; ++row)
        for (int column = 0; column <= columns + 1; ++column)
            (*workbook)->cell(row, column);
    return 0;
}
