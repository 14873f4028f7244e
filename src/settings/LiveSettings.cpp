/*
 * Every edit goes through a copy; replace stores it and emits changed only when some field,
 * doctype included, differs.
 */
#include "settings/LiveSettings.h"

namespace kodrix {

void LiveSettings::edit(const std::function<void(Settings &)> &edit) {
    Settings edited = values_;
    edit(edited);
    replace(edited);
}

void LiveSettings::replace(const Settings &values) {
    if (values == values_)
        return;
    values_ = values;
    emit changed();
}

} // namespace kodrix
