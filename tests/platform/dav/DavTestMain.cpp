// Test runner for the WebDAV client: a Qt application without windows, whose thread the
// client's local event loops and the test servers' processes run on.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
