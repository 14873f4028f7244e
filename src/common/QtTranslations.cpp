#include "common/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace kodrix {

bool installQtTranslations(const QLocale &locale) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "qtbase" is the catalogue of the widgets and dialogs the program shows; the locale's UI
    // languages are tried in order (zh_CN, zh, ...).
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator->setParent(app); // lives as long as the application
    return QCoreApplication::installTranslator(translator.release());
}

} // namespace kodrix
