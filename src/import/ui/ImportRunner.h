#pragma once

#include "import/Import.h"

class QWidget;

namespace kodrix {

class RecordTableModel;

// Runs the import of one file for the main window. A workbook is read on a worker thread
// while a busy indicator shows and the window keeps painting; the grid shows no rows until
// the list is whole again. The rows are stored on the calling thread, which owns the
// database. The caller shows the outcome's message and refreshes the grid and its columns.
ImportOutcome runImport(const QString &file, ImportTarget &target, RecordTableModel &grid, QWidget *window);

inline const QString kImportBusyText = QStringLiteral("正在读取导入的文件，请稍候……");

} // namespace kodrix
