#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"

#include <QString>

namespace kodrix {

// Refuses a PDF output path that would replace one of the program's own files: anything in
// the style folder, and in the program folder (or the folder of the running executable) any
// name that does not end in ".pdf" — the database, the settings, the templates, the modules
// and the executables all live there, and the program ships no PDF. Links and ".." are resolved
// before the comparison. A path that names something other than a regular file is refused too.
Status checkPdfTarget(const ProgramFolder &folder, const QString &pdfFile);

} // namespace kodrix
