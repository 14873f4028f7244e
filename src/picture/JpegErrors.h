#pragma once

// libjpeg's error handling as the codecs use it: a fatal error jumps back to the setjmp
// point of the call in progress; warnings are not printed. Include after <jpeglib.h>.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace kodrix::jpeg {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    int code = 0;
    bool truncated = false; // the data ended early (a warning)
};

// Points `error` at the handlers above.
void installErrorManager(ErrorManager &error);

} // namespace kodrix::jpeg
