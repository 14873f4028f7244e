#pragma once

#include "app/Workspace.h"
#include "settings/LiveSettings.h"
#include "store/Record.h"
#include "support/TempFolder.h"

#include <QList>

namespace kodrix::test {

// A record with the given values, the others empty.
Record recordWith(std::initializer_list<std::pair<Column, QString>> values);

// A program folder of its own with a fresh database that already holds `records`, and the
// workspace and settings a window works on.
class DesktopFixture {
  public:
    explicit DesktopFixture(const QList<Record> &records = {});
    TempFolder folder;
    Workspace workspace;
    LiveSettings settings{Settings{}};
};

} // namespace kodrix::test
