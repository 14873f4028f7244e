// The main of window test binaries: a widget application object, then GoogleTest. Linked as
// an object file, so it takes the place of the GUI-less main of the test support library.
#include "support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    kodrix::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
