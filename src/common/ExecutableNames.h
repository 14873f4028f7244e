#pragma once

#include <QString>

namespace kodrix {

// File names of our executables in the program folder. Executables carry no suffix on
// this platform.
inline const QString kExecutableSuffix;
inline const QString kInstalledExecutableName = QStringLiteral("Kodrix");
// A downloaded release, saved by the update and recognised at start-up.
inline const QString kDownloadedExecutableName = QStringLiteral("stup");

} // namespace kodrix
