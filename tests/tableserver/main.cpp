#include <QCoreApplication>
#include <gtest/gtest.h>

// The host's sockets need an event loop; the tests run it while they wait.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
