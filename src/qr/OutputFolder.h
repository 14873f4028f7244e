#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"

#include <QString>

namespace kodrix {

// Refuses an output folder whose emptying would destroy what is not the run's: the
// file-system root, the home folder, the program folder, or a folder that holds the home or
// the program folder. Symbolic links in the path are resolved first.
Status checkOutputFolder(const QString &folder, const ProgramFolder &programFolder);

// True for a name the run could have given a picture: it ends in one of the picture types
// of the settings (".JPG", ".BMP"), in any case. Other pictures, such as ".PNG", stay.
bool isPictureFileName(const QString &name);

// Clears the output folder for a run, or creates it when it is missing. Only the picture
// files a run could have made go: regular files directly in the folder whose names pass
// isPictureFileName(). Sub-folders, links and every other file stay, and so does a picture
// that cannot be deleted. Gives the number of entries left in the folder.
Result<int> emptyOutputFolder(const QString &folder);

} // namespace kodrix
