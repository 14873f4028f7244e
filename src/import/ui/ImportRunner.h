#pragma once

#include "import/Import.h"

class QWidget;

namespace kodrix {

class WorkingList;

// Runs the import of one file for the main window without freezing it: the file is read and
// its rows stored on a worker thread, through a database connection of the worker's own,
// while a busy indicator shows and the window keeps painting. The working list is then read
// again on the calling thread, announced by `list`. The caller shows the outcome's message.
ImportOutcome runImport(const QString &file, ImportTarget &target, const QString &databaseFile,
                        WorkingList &list, QWidget *window);

inline const QString kImportBusyText = QStringLiteral("正在导入数据，请稍候……");

} // namespace kodrix
