#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace kodrix {

// Refuses an output folder whose emptying would destroy what is not the run's: the
// file-system root, the home folder, the program folder, or a folder that holds the home or
// the program folder. Symbolic links in the path are resolved first.
Status checkOutputFolder(const QString &folder, const ProgramFolder &programFolder);

// True for a name the run could have given a picture: it ends in one of the picture types
// of the settings (".JPG", ".BMP"), in any case. Other pictures, such as ".PNG", stay.
bool isPictureFileName(const QString &name);

// The list of the pictures the last run wrote into an output folder, kept in that folder. A
// dot-file: no picture a run writes can have this name, since every picture name ends in a
// picture type.
inline const QString kPictureListName = QStringLiteral(".kodrix-pictures");

// The file names in the folder's picture list (none when it has no list). Names that are not
// plain picture names directly in the folder are left out.
QStringList readPictureList(const QString &folder);
// Replaces the folder's picture list in one step (see writeFileAtomically).
Status writePictureList(const QString &folder, const QStringList &names);

enum class PictureRemoval { Trash, Delete };

// What an output folder holds before a run.
struct FolderSurvey {
    QStringList ours;     // the last run's pictures: listed, regular files (never links) directly in it
    QSet<QString> others; // names of every other entry: the program did not write them
};

struct FolderClearing {
    int trashed = 0;      // pictures of the last run moved to the desktop's trash
    int deleted = 0;      // pictures of the last run deleted (no trash could take them)
    QStringList stuck;    // pictures of the last run that could not be removed
    QSet<QString> others; // as FolderSurvey::others; they all stay
};

// Sorts the entries of the output folder, or creates it when it is missing. A folder without a
// picture list has nothing of ours, since nothing in it is known to be ours.
Result<FolderSurvey> surveyOutputFolder(const QString &folder);

// Removes the pictures (names in `folder`) that are still regular files there: with
// PictureRemoval::Trash to the trash where it takes them, else deleted. Gives no `others`.
FolderClearing removePictures(const QString &folder, const QStringList &pictures, PictureRemoval removal);

// Clears the output folder for a run (surveyOutputFolder, then removePictures of its pictures):
// only the pictures the last run wrote there go; everything else stays whatever its type.
Result<FolderClearing> emptyOutputFolder(const QString &folder, PictureRemoval removal);

} // namespace kodrix
