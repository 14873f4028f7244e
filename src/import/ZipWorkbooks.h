#pragma once

#include "common/Result.h"
#include "import/Workbook.h"
#include "import/ZipEntry.h"

#include <memory>

namespace kodrix {

// The first sheet of an Office Open XML workbook (.xlsx).
Result<std::unique_ptr<Workbook>> openXlsxWorkbook(const ZipArchive &archive);

// The first table of an OpenDocument spreadsheet (.ods).
Result<std::unique_ptr<Workbook>> openOdsWorkbook(const ZipArchive &archive);

} // namespace kodrix
