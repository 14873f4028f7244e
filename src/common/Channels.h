#pragma once

#include <QString>

namespace kodrix {

// The distribution channels, as the hidden channel selector names them; "Tervik1" leaves the
// FN line out of a vCard and has an update channel of its own.
inline const QString kChannelOwn = QStringLiteral("自己");
inline const QString kChannelTervik = QStringLiteral("Tervik1");

} // namespace kodrix
