#pragma once

#include "settings/Settings.h"

#include <QObject>

#include <functional>

namespace kodrix {

// The one live copy of the settings. The settings dialog edits it, every consumer reads it
// at the moment of use, and a generation run takes one snapshot at its start. Every edit
// that changes a value is announced, so that the dialog and the windows stay in step.
class LiveSettings final : public QObject {
    Q_OBJECT
  public:
    explicit LiveSettings(Settings initial, QObject *parent = nullptr)
        : QObject(parent), values_(std::move(initial)) {}

    const Settings &values() const { return values_; }
    Settings snapshot() const { return values_; }

    // Applies `edit` to the values; announces the change when something differs.
    void edit(const std::function<void(Settings &)> &edit);
    void replace(const Settings &values);

  signals:
    void changed();

  private:
    Settings values_;
};

} // namespace kodrix
