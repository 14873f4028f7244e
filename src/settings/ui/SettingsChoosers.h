#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace kodrix {

// The system dialogs the settings dialog opens, behind an interface so that window tests
// can answer them.
class SettingsChoosers {
  public:
    virtual ~SettingsChoosers() = default;
    // A folder, without its trailing separator; nothing when the user cancels.
    virtual std::optional<QString> folder(QWidget *parent) = 0;
    // A picture file, starting in `startFolder`; nothing when the user cancels.
    virtual std::optional<QString> picture(QWidget *parent, const QString &startFolder) = 0;
    // A colour, starting from `current`; nothing when the user cancels.
    virtual std::optional<QColor> colour(QWidget *parent, const QColor &current) = 0;
    // Shows the folder in the file manager.
    virtual void openFolder(const QString &folder) = 0;
};

// The platform's folder browser, file chooser, colour chooser and file manager.
class SystemChoosers final : public SettingsChoosers {
  public:
    std::optional<QString> folder(QWidget *parent) override;
    std::optional<QString> picture(QWidget *parent, const QString &startFolder) override;
    std::optional<QColor> colour(QWidget *parent, const QColor &current) override;
    void openFolder(const QString &folder) override;
};

} // namespace kodrix
