#pragma once

namespace kodrix {

// The product's name and the release of this build: the window title, the about box, the
// skin's caption, the command-line tool's --version and the update check all show or compare
// these. The release is compared as a decimal number with the release file's numbers.
inline constexpr char16_t kProductName[] = u"Velquen二维码生成软件";
inline constexpr char16_t kProductRelease[] = u"3.1";

} // namespace kodrix
