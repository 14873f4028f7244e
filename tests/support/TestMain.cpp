// One main for every test binary: a GUI-less Qt application object, then GoogleTest.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Notices go to standard error: a modal box would wait for a click no test makes.
    if (qEnvironmentVariableIsEmpty("KODRIX_MESSAGES"))
        qputenv("KODRIX_MESSAGES", "stderr");
    // The update check goes to a closed local port unless a test starts its own server.
    if (qEnvironmentVariableIsEmpty("KODRIX_UPDATE_BASE_URL"))
        qputenv("KODRIX_UPDATE_BASE_URL", "http://127.0.0.1:9/");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
