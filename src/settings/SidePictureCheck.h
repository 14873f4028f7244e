#pragma once

#include "common/Result.h"
#include "settings/Settings.h"

#include <QString>

namespace kodrix {

// The checks the settings dialog makes on the logo, colour and background pictures when one
// is chosen and when the settings are saved, so that a picture the run cannot use is named
// at once and not only when a run starts.

// A chosen picture file: it must read as a picture (JPG, BMP or PNG). Fails with the
// reader's reason, or the picture-kind message for a file of any other kind.
Status checkSidePicture(const QString &path);

// The pictures the settings use: the logo when one is set, the colour picture when the code
// takes its colours from a picture, the background picture when the background is not the uniform colour. A
// file that does not exist is left to the run, which knows what a missing picture means.
Status checkSidePictures(const Settings &settings);

// Whether the settings ask for SVG codes while a picture colours the code or lies under it;
// SVG codes take uniform colours only.
bool svgWithPictureColours(const Settings &settings);

} // namespace kodrix
