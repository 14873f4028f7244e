#pragma once

#include "common/ProgramFolder.h"

#include <QString>
#include <QStringList>

namespace kodrix {

// The entries of the add box's type list, in list order; the first is preselected. The
// template of an entry is the program folder's file entry + ".fr3". The first eight lay out
// one code per row; the entries after them lay out labels or cards across an A4 sheet.
const QStringList &styleTypes();
inline constexpr qsizetype kRowStyleTypes = 8;

// program folder + type + ".fr3"
QString styleTemplatePath(const ProgramFolder &folder, const QString &type);
// program folder + "样式文件/"
QString styleFolderPath(const ProgramFolder &folder);
// program folder + "样式文件/" + name + ".fr3"
QString stylePath(const ProgramFolder &folder, const QString &name);

} // namespace kodrix
