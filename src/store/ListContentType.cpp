/*
 * Stores and reads the working list's content type in a table listtype holding the type's name.
 * The name is read back through contentTypeFromName.
 */
#include "store/ListContentType.h"

namespace kodrix {

Status storeListContentType(Database &database, ContentType doctype) {
    // Creating the table when it is missing lets an older database take a type. Deleting before
    // inserting keeps one row, so a second call replaces the type rather than adding another.
    if (!database.ExecSql(QStringLiteral("create table if not exists listtype (doctype text)")) ||
        !database.ExecSql(QStringLiteral("delete from listtype")) ||
        !database.ExecSql(QStringLiteral("insert into listtype (doctype) values (?)"),
                          {contentTypeName(doctype)}))
        return Status::failure(database.lastError());
    return {};
}

Result<std::optional<ContentType>> readListContentType(Database &database) {
    using R = Result<std::optional<ContentType>>;
    // Checking the catalogue first tells a database without the table apart from a failing query,
    // since selecting from a missing table would fail.
    auto table = database.OpenSql(
        QStringLiteral("select count(*) from sqlite_master where type='table' and name='listtype'"));
    if (!table || !table->next())
        return R::failure(database.lastError());
    if (table->value(0).toInt() == 0)
        return std::optional<ContentType>();
    auto query = database.OpenSql(QStringLiteral("select doctype from listtype"));
    if (!query)
        return R::failure(database.lastError());
    // An empty table counts as no stored type.
    if (!query->next())
        return std::optional<ContentType>();
    return contentTypeFromName(query->value(0).toString()); // a name no type has: as if none was stored
}

} // namespace kodrix
