#pragma once

#include <QStringView>

#include <optional>

namespace kodrix::update {

// Compares two release numbers as decimal numbers written with a full stop ("3.10" equals
// "3.1"; "3.2" and "10" are greater). Blanks around a number are ignored. Returns -1, 0 or 1,
// or nothing when either text is not such a number (an empty text is not one).
std::optional<int> compareReleaseNumbers(QStringView left, QStringView right);

} // namespace kodrix::update
