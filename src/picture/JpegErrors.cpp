#include "picture/JpegErrors.h"

#include <jerror.h>

namespace kodrix::jpeg {
namespace {

void onFatalError(j_common_ptr info) {
    auto *error = reinterpret_cast<ErrorManager *>(info->err);
    error->code = info->err->msg_code;
    std::longjmp(error->jump, 1);
}

// Warnings are not printed; the one that says the data ended early is remembered.
void onMessage(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    auto *error = reinterpret_cast<ErrorManager *>(info->err);
    if (info->err->msg_code == JWRN_JPEG_EOF)
        error->truncated = true;
    ++info->err->num_warnings;
}

void silentOutput(j_common_ptr) {}

} // namespace

void installErrorManager(ErrorManager &error) {
    jpeg_std_error(&error.base);
    error.base.error_exit = onFatalError;
    error.base.emit_message = onMessage;
    error.base.output_message = silentOutput;
}

} // namespace kodrix::jpeg
