#pragma once

#include <QLocale>

namespace kodrix {

// Loads Qt's own translations (standard buttons, file, colour, print and page dialogs) for
// `locale` from Qt's translations folder and installs them in the running application. Returns
// false when there is no application object or no translation for that language (the dialogs
// then stay in English).
bool installQtTranslations(const QLocale &locale);

} // namespace kodrix
