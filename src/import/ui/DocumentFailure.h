#pragma once

#include "common/Result.h"
#include "import/ImportDocuments.h"

class QWidget;

namespace kodrix {

// Tells the user why a template or the manual did not open. When the desktop has no program
// for it, says so and offers to open the folder that holds the copy.
void reportDocumentFailure(const Status &failed, DocumentOpener &opener, QWidget *parent);

} // namespace kodrix
