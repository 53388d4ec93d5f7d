#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sys/resource.h>

// The host's sockets need an event loop; the tests run it while they wait.
int main(int argc, char** argv) {
    // A thousand idle connections take two thousand descriptors in this one process.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
