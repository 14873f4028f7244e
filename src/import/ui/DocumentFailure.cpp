/*
 * Shows why a document did not open; when no program can open it, offers to open the folder
 * holding the copy.
 */
#include "import/ui/DocumentFailure.h"

#include "common/ui/Messages.h"
#include "import/ImportMessages.h"

#include <QFileInfo>

namespace kodrix {

void reportDocumentFailure(const Status &failed, DocumentOpener &opener, QWidget *parent) {
    if (failed.ok())
        return;
    if (failed.kind() != ErrorKind::NoProgram) {
        showMessage(failed.error(), parent);
        return;
    }
    // The failure's reason is read as the copy's path, and its folder is opened.
    if (askOkCancel(kViewDocumentCaption, failed.error() + kOpenFolderQuestion, parent))
        opener.open(QFileInfo(failed.reason()).absolutePath());
}

} // namespace kodrix
