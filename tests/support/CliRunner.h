#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace kodrix::test {

// One run of the built kodrix-cli.
struct CliRun {
    int exitCode = -1; // -1 when the tool crashed or did not end in time
    QString out;
    QString err;
};

// Changes the environment a run starts with (this test's own, plus the runtime folder).
using EnvironmentTweak = std::function<void(QProcessEnvironment &)>;

// Runs the built kodrix-cli on `programFolder`, with `runtimeFolder` as its runtime folder
// so that its instance lock does not meet other test runs. The event loop runs while the tool
// does, so a server of the test's own can answer it.
CliRun runCli(const QString &programFolder, const QString &runtimeFolder, const QStringList &arguments,
              const EnvironmentTweak &tweak = {});

} // namespace kodrix::test
