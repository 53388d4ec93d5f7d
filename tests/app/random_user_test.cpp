#include "tests/app/random_user.h"

#include "tests/app/app_fixture.h"

namespace kampf::test {
namespace {

// A few thousand random actions on the real windows; scripts/random_user.sh runs a long one.
TEST_F(ProgramTest, SurvivesARandomUserAndKeepsTheWindowsConsistent) {
    RandomUser user(program(), 20261215);
    for (int action = 0; action < 3000; ++action) {
        const std::string problem = user.step();
        ASSERT_EQ(problem, "") << "at action " << action;
    }
    // The run reached the parts that matter: rounds, ended fights, message boxes and files.
    EXPECT_GT(user.roundsPlayed(), 100);
    EXPECT_GT(user.fightsOpened(), 20);
    EXPECT_GT(user.boxesShown(), 100);
    EXPECT_GT(user.roundsTakenBack(), 20);
    EXPECT_GT(user.fightersInserted(), 20);
    EXPECT_GT(user.replacementsTakenBack(), 5);
    EXPECT_GT(user.tableRounds(), 20);
    EXPECT_GT(user.roundsByKey(), 20);
}

} // namespace
} // namespace kampf::test
