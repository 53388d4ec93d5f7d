#pragma once

#include "platform/application.h"
#include "tests/support/temporary_home.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace kampf::test {

// What main() of every widget test does: the offscreen platform, a temporary home, then the
// program's own application object, named like the program so that captions read as the user
// sees them, and the tests.
inline int runWidgetTests(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const TemporaryHome home;
    ::testing::InitGoogleTest(&argc, argv);
    // Qt takes no arguments but the program name, exactly as in the program's main().
    char programPath[] = "/usr/local/bin/kampfgenerator";
    char* qtArgv[] = {programPath, nullptr};
    int qtArgc = 1;
    Application app(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}

} // namespace kampf::test
