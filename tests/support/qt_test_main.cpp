// main() of the widget tests: the offscreen platform, then the program's own application
// object, named like the program so that captions read as the user sees them.
#include "platform/application.h"
#include "tests/support/temporary_home.h"

#include <QByteArray>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const kampf::test::TemporaryHome home;
    ::testing::InitGoogleTest(&argc, argv);
    // Qt takes no arguments but the program name, exactly as in the program's main().
    char programPath[] = "/usr/local/bin/kampfgenerator";
    char* qtArgv[] = {programPath, nullptr};
    int qtArgc = 1;
    kampf::Application app(qtArgc, qtArgv);
    return RUN_ALL_TESTS();
}
