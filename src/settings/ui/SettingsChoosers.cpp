/*
 * Wraps the Qt file, colour and desktop services behind SettingsChoosers, turning each dialog's
 * cancel result into an empty optional.
 */
#include "settings/ui/SettingsChoosers.h"

#include "settings/ui/SettingsTexts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace kodrix {

std::optional<QString> SystemChoosers::folder(QWidget *parent) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, settings_text::kChooseFolder, QString(),
                                                             QFileDialog::ShowDirsOnly);
    // An empty string is what the folder and file dialogs return on cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> SystemChoosers::picture(QWidget *parent, const QString &startFolder) {
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QString(), startFolder, settings_text::kPictureFilter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QColor> SystemChoosers::colour(QWidget *parent, const QColor &current) {
    const QColor chosen = QColorDialog::getColor(current, parent);
    // QColorDialog reports a cancel with an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void SystemChoosers::openFolder(const QString &folder) {
    // A local-file URL makes the desktop open the folder in its file manager rather than treat it
    // as a web link.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace kodrix
