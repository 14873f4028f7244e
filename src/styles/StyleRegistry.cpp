#include "styles/StyleRegistry.h"

#include "styles/StyleMessages.h"
#include "styles/StyleName.h"
#include "styles/StyleTypes.h"

#include <QFile>
#include <QFileInfo>

namespace kodrix {

Result<QList<StyleRow>> StyleRegistry::list() const {
    return readStyles(database_);
}

Result<bool> StyleRegistry::hasRow(const QString &name) const {
    // The name is bound as a parameter rather than spliced into the SQL; a failed query or a
    // missing result row reports the engine's error.
    auto query = database_.OpenSql(QStringLiteral("select count(*) from style where name = ?"), {name});
    if (!query || !query->next())
        return Result<bool>::failure(style_text::tableFailed(database_.lastError()));
    return query->value(0).toInt() > 0;
}

Result<QString> StyleRegistry::add(const QString &name, const QString &type, const QDateTime &now) {
    using R = Result<QString>;
    // Name, type and template are all checked before anything is written, so a refusal leaves the
    // folder and the table as they were.
    if (Status named = checkStyleName(name); !named)
        return R::failure(named.error());
    if (!styleTypes().contains(type))
        return R::failure(style_text::unknownStyleType(type));
    const QString source = styleTemplatePath(folder_, type);
    if (!QFileInfo(source).isFile())
        return R::failure(style_text::templateMissing(type));

    const QString target = stylePath(folder_, name);
    auto listed = hasRow(name);
    if (!listed)
        return R::failure(listed.error());
    // Either half blocks the name: a stray file with no row, or a row whose file is gone.
    if (*listed || QFileInfo::exists(target))
        return R::failure(style_text::styleExists(name));

    // QFile::copy never replaces an existing file, so a file that appeared meanwhile stays.
    if (!QFile::copy(source, target))
        return R::failure(style_text::templateCopyFailed(target));
    // The template may be read-only in an installed program folder; the copy is the user's.
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    // The engine's error is read before the cleanup, and the copied file is removed so that no
    // file is left without a row.
    if (!database_.ExecSql(QStringLiteral("insert into style values(?, ?)"), {name, styleTimeText(now)})) {
        const QString error = database_.lastError();
        QFile::remove(target);
        return R::failure(style_text::tableFailed(error));
    }
    return target;
}

Status StyleRegistry::rename(const QString &oldName, const QString &newName) {
    // The old name must be valid and listed; its file is not checked here, so a missing one makes
    // the rename below fail.
    auto from = styleFile(oldName);
    if (!from)
        return Status::failure(from.error());
    if (Status named = checkStyleName(newName); !named)
        return named;
    auto taken = hasRow(newName);
    if (!taken)
        return Status::failure(taken.error());
    const QString to = stylePath(folder_, newName);
    // QFile::rename fails when the source is missing or the target exists.
    if (*taken || !QFile::rename(*from, to))
        return Status::failure(style_text::kRenameFailed);
    // On a failed row update the file is renamed back, so file and row both keep the old name.
    if (!database_.ExecSql(QStringLiteral("update style set name = ? where name = ?"), {newName, oldName})) {
        const QString error = database_.lastError();
        QFile::rename(to, *from);
        return Status::failure(style_text::tableFailed(error));
    }
    return {};
}

Status StyleRegistry::remove(const QString &name) {
    auto listed = styleFile(name);
    if (!listed)
        return Status::failure(listed.error());
    const QString &file = *listed;
    // exists() follows symlinks and is false for a dangling one; isSymLink catches that case so
    // the link itself is removed. With no file at all, the row is still deleted.
    const bool hasFile = QFileInfo::exists(file) || QFileInfo(file).isSymLink();
    if (hasFile && !QFile::remove(file))
        return Status::failure(style_text::kDeleteFailed);
    if (!database_.ExecSql(QStringLiteral("delete from style where name = ?"), {name}))
        return Status::failure(style_text::tableFailed(database_.lastError()));
    return {};
}

Result<QString> StyleRegistry::styleFile(const QString &name) const {
    using R = Result<QString>;
    if (Status named = checkStyleName(name); !named)
        return R::failure(named.error());
    auto listed = hasRow(name);
    if (!listed)
        return R::failure(listed.error());
    if (!*listed)
        return R::failure(style_text::noSuchStyle(name));
    // The path is returned even when the file has gone missing; callers test it themselves.
    return stylePath(folder_, name);
}

Status StyleRegistry::touch(const QString &name, const QDateTime &now) {
    // Only the name is checked here; there is no hasRow test before the update.
    if (Status named = checkStyleName(name); !named)
        return named;
    if (!database_.ExecSql(QStringLiteral("update style set lasttime = ? where name = ?"),
                           {styleTimeText(now), name}))
        return Status::failure(style_text::tableFailed(database_.lastError()));
    return {};
}

} // namespace kodrix
