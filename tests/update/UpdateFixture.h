#pragma once

#include "LocalHttpServer.h"
#include "ReleaseKeys.h"
#include "support/TempFolder.h"
#include "update/UpdateChecker.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kodrix::test {

using ReleaseFields = std::vector<std::pair<QString, QString>>;

// The text of a release file with the given keys of section "软件信息", in UTF-8.
QByteArray releaseFileText(const ReleaseFields &fields);

// The keys that describe `executable` as signed by `key`, fetched from `downloadAddress`.
ReleaseFields signedReleaseFields(const QByteArray &executable, const ReleaseKey &key,
                                  const QString &downloadAddress);

enum class Reply { None, Accept, Keep, Decline };

// What one check did.
struct CheckRun {
    std::optional<update::Outcome> outcome; // nothing when the check did not end in time
    QString message;
    bool newerFound = false;
    std::vector<QStringList> launches; // program followed by its arguments
};

// A program folder, a local server and a key pair; checks run against them with short
// pauses and time-outs, and with a launcher that only records what it was asked to start.
class UpdateFixture {
  public:
    UpdateFixture();
    update::UpdateOptions options() const;
    CheckRun run(Reply reply, update::Trigger trigger = update::Trigger::User,
                 std::optional<update::UpdateOptions> custom = std::nullopt);
    // Serves `fields` as the release file of the default channel (probe and release file).
    void serveRelease(const ReleaseFields &fields);

    TempFolder folder;
    LocalHttpServer server;
    ReleaseKey key;
};

inline const QString kProbePath = QStringLiteral("/soft/ewm/version.ini");

} // namespace kodrix::test
