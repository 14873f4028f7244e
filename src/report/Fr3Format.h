#pragma once

#include <QString>

namespace kodrix::report::detail {

// Attributes whose values are numbers (or lists of numbers, one a line); a decimal comma in
// them is written as a point.
bool isNumericAttribute(const QString &name);
// "64,3" → "64.3"; other texts unchanged.
QString withDecimalPoint(const QString &value);

} // namespace kodrix::report::detail
