#pragma once

#include "common/ProgramFolder.h"
#include "common/Result.h"
#include "store/Database.h"
#include "store/StyleTable.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kodrix {

// The print styles: one file "样式文件/" + name + ".fr3" in the program folder and one row
// of table `style` each. Every change keeps the two together: when the second half of a
// change fails, the first is undone and the failure is reported. Every name passes
// checkStyleName() first, and only a listed style's file is renamed, deleted or read.
class StyleRegistry {
  public:
    StyleRegistry(Database &database, ProgramFolder folder)
        : database_(database), folder_(std::move(folder)) {}

    // The style list, most recently changed first.
    Result<QList<StyleRow>> list() const;

    // Copies the template of `type` to the new style's file and lists it with the time
    // `now`. A name that is already a style (a file or a row) is refused and nothing is
    // overwritten. Returns the new style's file.
    Result<QString> add(const QString &name, const QString &type,
                        const QDateTime &now = QDateTime::currentDateTime());

    // Renames the listed style's file and its row. The file keeps its last change time.
    Status rename(const QString &oldName, const QString &newName);

    // Deletes the listed style's file (when it is still there) and its row.
    Status remove(const QString &name);

    // The file of a listed style (which may have gone missing): the name must be a style
    // name and have its row, else the refusal.
    Result<QString> styleFile(const QString &name) const;

    // Marks the style as changed at `now`, after its design window has closed.
    Status touch(const QString &name, const QDateTime &now = QDateTime::currentDateTime());

    const ProgramFolder &folder() const { return folder_; }

  private:
    Result<bool> hasRow(const QString &name) const;

    Database &database_;
    ProgramFolder folder_;
};

} // namespace kodrix
