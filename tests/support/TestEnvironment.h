#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kodrix::test {

// What every test process (and the programs it starts) runs with, unless the caller set it:
// the offscreen platform, notices on standard error (a modal box would wait for a click no test
// makes), and the update check pointed at a closed local port (tests that need a server start
// their own).
inline void prepareTestEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KODRIX_MESSAGES"))
        qputenv("KODRIX_MESSAGES", "stderr");
    if (qEnvironmentVariableIsEmpty("KODRIX_UPDATE_BASE_URL"))
        qputenv("KODRIX_UPDATE_BASE_URL", "http://127.0.0.1:9/");
}

} // namespace kodrix::test
