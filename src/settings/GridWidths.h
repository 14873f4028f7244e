#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"
#include "store/ContentType.h"

#include <QMap>
#include <QString>

namespace kodrix {

// Widths (pixels) the user gave record grid columns, by column title.
using ColumnWidths = QMap<QString, int>;

// The widths kept for one content type in the settings file ("gridwidths", one key per type,
// "姓名:120,公司:200"); none when the file holds none or cannot be read.
ColumnWidths loadGridWidths(ContentType type, const ProgramFolder &folder);

// Keeps the widths of one content type; the file's other sections and keys stay.
Status saveGridWidths(ContentType type, const ColumnWidths &widths, const ProgramFolder &folder);

// The text form of the widths and back; parts that are not "title:positive number" are left out.
QString gridWidthsText(const ColumnWidths &widths);
ColumnWidths gridWidthsFromText(const QString &text);

} // namespace kodrix
