#pragma once

#include "common/Result.h"
#include "store/Database.h"
#include "store/Record.h"

#include <functional>

namespace kodrix {

// Reads every row of table `list` in rowid order, straight from the engine into the compact
// Record form with its values in `arena`, and hands each one on with its rowid. Stops at the
// first error.
Status readListRows(Database &database, RecordArena &arena,
                    const std::function<void(qint64 rowid, Record &&record)> &take);

// The statement that reads the list: rowid, then every column in table order.
QString selectListStatement();

} // namespace kodrix

namespace kodrix {

// Inserts rows into table `list` with one prepared statement, binding each value as the
// record holds it (null stays null). Runs inside the caller's transaction.
class ListInserter {
  public:
    explicit ListInserter(Database &database);
    ~ListInserter();
    ListInserter(const ListInserter &) = delete;
    ListInserter &operator=(const ListInserter &) = delete;

    // Inserts one row and gives its rowid.
    Result<qint64> insert(const Record &record);
    // Not ok when the statement could not be prepared; insert() fails then too.
    const Status &prepared() const { return prepared_; }

  private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    Status prepared_;
};

} // namespace kodrix
