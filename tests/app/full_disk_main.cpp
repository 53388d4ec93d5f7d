// main() of the tests on a real full or read-only disk. Each test mounts a small file system
// of its own, which needs root and a mount namespace of this process alone, so that no mount
// leaks out and tests running side by side never see each other's. The namespace is made here,
// before Qt starts a thread; when it cannot be made, every test fails and says why.
#include "tests/app/full_disk.h"
#include "tests/support/widget_tests.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace kampf::test {

std::string& mountProblem() {
    static std::string problem;
    return problem;
}

} // namespace kampf::test

int main(int argc, char** argv) {
    if (unshare(CLONE_NEWNS) != 0)
        kampf::test::mountProblem() =
            std::string("no mount namespace of its own (needs root): ") + std::strerror(errno);
    else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        kampf::test::mountProblem() =
            std::string("mounts cannot be made private: ") + std::strerror(errno);
    return kampf::test::runWidgetTests(argc, argv);
}
