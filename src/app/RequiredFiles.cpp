/*
 * Checks each name in kRequiredFiles inside the folder and gives one message per missing file, or
 * none.
 */
#include "app/RequiredFiles.h"

#include "app/AppMessages.h"

#include <QFileInfo>

namespace kodrix {

QStringList missingRequiredFileMessages(const ProgramFolder &folder) {
    QStringList messages;
    for (const QString &name : kRequiredFiles)
        if (!QFileInfo::exists(folder.file(name)))
            messages << requiredFileMissingMessage(name);
    return messages;
}

} // namespace kodrix
