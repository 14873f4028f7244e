// The list is read through SQLite's own interface rather than QSqlQuery: a row arrives as
// UTF-8 bytes that go into the record without a QVariant or a QString for each value, which
// makes reading a large list several times faster (see bench/record_scale_bench).
#include "store/ListRows.h"
#include "store/StoreMessages.h"

#include <QSqlDriver>
#include <QStringList>

#include <sqlite3.h>

#include <memory>

namespace kodrix {

namespace {

// Deleter that lets a unique_ptr finalize the prepared statement on every return path, including
// the early failures inside the read loop.
struct StatementCloser {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};

// Takes the raw sqlite3 connection from the Qt driver. The handle's type name is checked first, so
// another driver yields null rather than a wrong cast; callers turn null into the
// connection-unavailable failure.
sqlite3 *engineHandle(const Database &database) {
    const QVariant handle = database.connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Writes one placeholder per column in table order, so bind index c + 1 in insert() is Column c.
QString insertListStatement() {
    QStringList names;
    QStringList marks;
    for (const ColumnInfo &info : allColumns()) {
        names << QString::fromLatin1(info.name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("insert into list (%1) values (%2)")
        .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

} // namespace

// rowid comes first, so result column 0 is the rowid and result column c + 1 is Column c, which is
// the shift readListRows uses.
QString selectListStatement() {
    QStringList names;
    for (const ColumnInfo &info : allColumns())
        names << QString::fromLatin1(info.name);
    return QStringLiteral("select rowid, %1 from list order by rowid").arg(names.join(QLatin1Char(',')));
}

Status readListRows(Database &database, RecordArena &arena,
                    const std::function<void(qint64 rowid, Record &&record)> &take) {
    sqlite3 *engine = engineHandle(database);
    if (!engine)
        return Status::failure(kConnectionUnavailableMessage);
    const QByteArray statementText = selectListStatement().toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(engine, statementText.constData(), static_cast<int>(statementText.size()), &raw,
                           nullptr) != SQLITE_OK)
        return Status::failure(QString::fromUtf8(sqlite3_errmsg(engine)));
    // The guard takes the statement only after prepare succeeded; raw is still used for the calls
    // below.
    const std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);

    RecordBuilder builder;
    for (;;) {
        // Each step gives one row. SQLITE_DONE ends with success; any other code ends with the
        // engine's message, and the rows already passed to `take` stay with the caller.
        const int stepped = sqlite3_step(raw);
        if (stepped == SQLITE_DONE)
            return {};
        if (stepped != SQLITE_ROW)
            return Status::failure(QString::fromUtf8(sqlite3_errmsg(engine)));
        // Clearing resets every slot to null, so a column skipped below is null rather than
        // keeping the previous row's value.
        builder.clear();
        for (int c = 0; c < kColumnCount; ++c) {
            const auto column = static_cast<Column>(c);
            // SQL NULL stays null, apart from an empty string. The text is fetched before its byte
            // count, in the order SQLite's interface expects, and "" stands in for a null pointer.
            if (sqlite3_column_type(raw, c + 1) == SQLITE_NULL)
                continue;
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(raw, c + 1));
            builder.setUtf8(column, text ? text : "", sqlite3_column_bytes(raw, c + 1));
        }
        // The record's values are built into the arena, so the builder is free to be reused for
        // the next row.
        take(sqlite3_column_int64(raw, 0), builder.build(arena));
    }
}

} // namespace kodrix

namespace kodrix {

// Keeps the sqlite3 types out of the header, so users of ListInserter need not include sqlite3.h.
struct ListInserter::Engine {
    sqlite3 *engine = nullptr;
    std::unique_ptr<sqlite3_stmt, StatementCloser> statement;
};

// A failure is recorded in prepared_ instead of being thrown; every later insert() returns that
// same error.
ListInserter::ListInserter(Database &database) : engine_(std::make_unique<Engine>()) {
    engine_->engine = engineHandle(database);
    if (!engine_->engine) {
        prepared_ = Status::failure(kConnectionUnavailableMessage);
        return;
    }
    const QByteArray statementText = insertListStatement().toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(engine_->engine, statementText.constData(), static_cast<int>(statementText.size()),
                           &raw, nullptr) != SQLITE_OK)
        prepared_ = Status::failure(QString::fromUtf8(sqlite3_errmsg(engine_->engine)));
    engine_->statement.reset(raw);
}

ListInserter::~ListInserter() = default;

Result<qint64> ListInserter::insert(const Record &record) {
    if (!prepared_)
        return Result<qint64>::failure(prepared_.error());
    sqlite3_stmt *statement = engine_->statement.get();
    // Resetting lets the statement run again, and clearing sets every parameter to NULL, so a null
    // column needs no bind below.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Each value stays where it is until the step below, so it is bound without a copy; a
    // Latin-1 value with characters beyond ASCII is the only one that needs converting.
    for (int c = 0; c < kColumnCount; ++c) {
        const auto column = static_cast<Column>(c);
        const int index = c + 1;
        if (record.isNull(column))
            continue; // bindings were cleared to null
        record.text(column).visit([&](auto value) {
            if constexpr (std::is_same_v<decltype(value), QStringView>) {
                // The length is in bytes, two per UTF-16 unit. SQLITE_STATIC means SQLite does not
                // copy the text, so the record must stay unchanged until the step.
                sqlite3_bind_text16(statement, index, value.utf16(), static_cast<int>(value.size() * 2),
                                    SQLITE_STATIC);
            } else {
                // Latin-1 bytes below 0x80 are the same in UTF-8, so such text binds as it is. For
                // example, "abc" binds directly, while "é" (byte 0xE9) must become two UTF-8
                // bytes.
                bool ascii = true;
                for (char ch : value)
                    ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
                if (ascii) {
                    // An empty value passes "" rather than its possibly null data pointer, because
                    // a null pointer would bind SQL NULL instead of an empty string.
                    sqlite3_bind_text(statement, index, value.isEmpty() ? "" : value.data(),
                                      static_cast<int>(value.size()), SQLITE_STATIC);
                } else {
                    const QByteArray utf8 = QString(value).toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since `utf8` is destroyed when
                    // the lambda returns, before the step.
                    sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_TRANSIENT);
                }
            }
        });
    }
    if (sqlite3_step(statement) != SQLITE_DONE)
        return Result<qint64>::failure(QString::fromUtf8(sqlite3_errmsg(engine_->engine)));
    // The statement names no rowid, so this is the rowid that SQLite chose for the new row.
    return sqlite3_last_insert_rowid(engine_->engine);
}

} // namespace kodrix
