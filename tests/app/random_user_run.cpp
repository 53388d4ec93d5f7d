// The long random-user run: random_user_run [actions] [seed]. Prints one line per 10,000
// actions and a closing line; exits non-zero at the first broken rule.

#include "tests/app/random_user.h"
#include "tests/support/temporary_home.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

// Plays random actions on the real main window, counted and seeded from the command line, and
// stops with exit code 1 at the first problem step() returns. The program outlives the random
// user, which works on it by reference.
int main(int argc, char** argv) {
    // Set before QApplication is built, because Qt picks its platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const kampf::test::TemporaryHome home;
    // Qt sees only the program name, not the two numbers. The variable must outlive app, which
    // keeps a reference to it.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const long actions = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);

    kampf::Program program;
    program.Form1().show();
    kampf::test::RandomUser user(program, seed);
    for (long action = 1; action <= actions; ++action) {
        const std::string problem = user.step();
        if (!problem.empty()) {
            std::printf("action %ld: %s\n", action, problem.c_str());
            return 1;
        }
        if (action % 10000 == 0)
            std::printf("%ld actions, %d rounds, %d message boxes, %d fights opened\n", action,
                        user.roundsPlayed(), user.boxesShown(), user.fightsOpened());
    }
    std::printf("%ld passed, 0 failed: %ld random actions with seed %u, %d rounds, %d taken back, "
                "%d boxes\n",
                actions, actions, seed, user.roundsPlayed(), user.roundsTakenBack(),
                user.boxesShown());
    return 0;
}
