/*
 * Holds the simulation to references reached by other routes. The dice jump is compared with
 * drawing step by step, a single simulated fight with the logged one, and the simulated shares and
 * means with the exact odds. Runs that differ just in their thread count must agree to the last
 * digit, because the counts are compared without tolerance. The interval helpers, on which the
 * comparison with the exact odds rests, are checked against figures worked out by hand.
 */
#include "tools/kampfprognose/simulation.h"

#include "engine/dice.h"
#include "forecast/exact_odds.h"
#include "tests/forecast/fight_setups.h"
#include "tools/kampfprognose/fight_log.h"
#include "tools/kampfprognose/statistics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace kampf {
namespace {

using test::fighter;

using test::fight;

TEST(DiceJump, AdvancingEqualsDrawingAndComposes) {
    // Zero steps must leave the state alone; the other counts are small enough to draw one by one
    // as the reference.
    for (const std::uint64_t steps : {0ULL, 1ULL, 7ULL, 1000ULL}) {
        Dice dice;
        for (std::uint64_t i = 0; i < steps; ++i)
            dice.draw();
        EXPECT_EQ(advanceDiceState(Dice::kStartState, steps), dice.state()) << steps;
    }
    // a + b is 0xFFFFFFFFFFFFFFFF, so the sum does not wrap and the single jump on the right has
    // every bit of its step count set.
    const std::uint64_t a = 0x123456789ABCDEFULL;
    const std::uint64_t b = 0xFEDCBA9876543210ULL;
    EXPECT_EQ(advanceDiceState(advanceDiceState(12345, a), b), advanceDiceState(12345, a + b));
    // The generator's period is 2^64: a full turn comes back, half a turn does not.
    EXPECT_EQ(advanceDiceState(99, 0), 99U);
    EXPECT_NE(advanceDiceState(99, 1ULL << 63), 99U);
}

TEST(Simulation, TheCountsForASeedDoNotDependOnTheThreads) {
    const FightSetup setup = fight(fighter(15, 18, 10, 1, "1W6"), fighter(15, 17, 3, 0, "2W6"));
    // Three full blocks and a short one of 17 fights, so the split into blocks leaves a remainder
    // that has to be counted as well. The fields are fights, seed, round limit and threads.
    SimulationSettings settings{3 * kFightsPerBlock + 17, 4711, 1000, 1};
    const SimulationResult one = simulateFights(setup, settings);
    settings.threads = 3;
    const SimulationResult three = simulateFights(setup, settings);
    settings.seed = 4712;
    const SimulationResult otherSeed = simulateFights(setup, settings);

    EXPECT_EQ(one.fights, settings.fights);
    // A fight falls into exactly one of the four outcomes, so none is lost or counted twice.
    EXPECT_EQ(one.only1Loses + one.only2Loses + one.bothLose + one.cutOff, one.fights);
    EXPECT_EQ(one.only1Loses, three.only1Loses);
    EXPECT_EQ(one.only2Loses, three.only2Loses);
    EXPECT_EQ(one.bothLose, three.bothLose);
    EXPECT_EQ(one.rounds, three.rounds);
    // The sums of squares feed the intervals, so they too must not depend on the order in which
    // the threads finish.
    EXPECT_EQ(one.finishedRoundSquares, three.finishedRoundSquares);
    EXPECT_EQ(one.endedInRound, three.endedInRound);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(one.attacks[i].hits, three.attacks[i].hits);
        EXPECT_EQ(one.attacks[i].lpLossSquares, three.attacks[i].lpLossSquares);
    }
    // Guards against a seed that is ignored, which the comparisons above would not notice.
    EXPECT_NE(one.rounds, otherSeed.rounds);
}

TEST(Simulation, TheFirstFightFromTheProgramsStartIsTheLoggedFight) {
    const FightSetup setup = fight(fighter(15, 18, 10, 1, "1W6"), fighter(15, 17, 3, 0, "2W6"));
    const FightLog log = playFightLog(setup, Dice{}, 1000);
    // Same start state and round limit as the log, otherwise the two fights could part ways.
    const SimulationResult one = simulateFights(setup, {1, Dice::kStartState, 1000, 1});
    EXPECT_EQ(one.rounds, log.rounds.size());
    // With one fight the counts are 0 or 1; if both fighters lose, this line and the next expect
    // 0.
    EXPECT_EQ(one.only1Loses, log.lost1 && !log.lost2 ? 1U : 0U);
    EXPECT_EQ(one.only2Loses, log.lost2 && !log.lost1 ? 1U : 0U);
}

TEST(Simulation, FightsThatCannotEndAreCutOffAtTheLimit) {
    const FightSetup setup = fight(fighter(15, 0, 10, 0, "2W6"), fighter(15, 0, 10, 0, "2W6"));
    const SimulationResult result = simulateFights(setup, {300, 1, 50, 2});
    EXPECT_EQ(result.cutOff, 300U);
    // Each of the 300 fights runs its full 50 rounds, 15,000 in all, but none of them enters
    // finishedRounds.
    EXPECT_EQ(result.rounds, 300U * 50U);
    EXPECT_EQ(result.finishedRounds, 0U);
}

// The exact model takes the dice as fair; the program's dice differ from that by less than
// 2^-31 per face, far below what 400 000 fights can resolve. Of 24 figures checked against
// 95 % intervals about one falls outside by chance, so the test allows three, and none may
// lie beyond the interval stretched to four standard errors: a fault in one figure breaks
// the second rule, a small bias in all of them the first.
TEST(Simulation, ExactFiguresLieInsideTheSimulatedIntervals) {
    const FightSetup pairs[] = {
        fight(fighter(15, 18, 10, 1, "1W6"), fighter(15, 17, 3, 0, "2W6")),
        fight(fighter(25, 12, 9, 4, "2x(2W6-3)"), fighter(22, 14, 7, 2, "1W6+2")),
        fight(fighter(12, 8, 12, 0, "1W6-1"), fighter(18, 11, 10, 3, "3W6")),
    };
    int outside = 0;
    const auto check = [&outside](const char* name, const Estimate& e, double exact) {
        // 1.959964 standard errors make a 95 % interval, so its sides grow by about 2.04 to reach
        // four. Each side is stretched by itself because a share's interval need not be symmetric.
        const double stretch = 4.0 / 1.959964;
        const Estimate wide{e.value, e.value - (e.value - e.low) * stretch,
                            e.value + (e.high - e.value) * stretch};
        EXPECT_TRUE(wide.covers(exact)) << name << ": " << exact << " against " << e.value;
        outside += e.covers(exact) ? 0 : 1;
    };
    for (const FightSetup& setup : pairs) {
        SCOPED_TRACE(setup.fighters[0].damageText + " vs " + setup.fighters[1].damageText);
        const ExactOdds exact = computeExactOdds(setup);
        // The fixed seed makes the figures repeat from run to run, so the test cannot fail now and
        // then by chance.
        const SimulationResult sim = simulateFights(setup, {400000, 20261215, 10000, 2});
        // Needed for the mean of the rounds below: it divides by sim.fights, which is the number
        // of finished fights only if none was cut off.
        ASSERT_EQ(sim.cutOff, 0U);
        check("only 1", shareEstimate(sim.only1Loses, sim.fights), exact.only1Loses);
        check("only 2", shareEstimate(sim.only2Loses, sim.fights), exact.only2Loses);
        check("both", shareEstimate(sim.bothLose, sim.fights), exact.bothLose);
        check("rounds", meanEstimate(sim.finishedRounds, sim.finishedRoundSquares, sim.fights),
              exact.expectedRounds);
        check("hit 1", shareEstimate(sim.attacks[0].hits, sim.rounds), exact.attack1.hit);
        check("hit 2", shareEstimate(sim.attacks[1].hits, sim.rounds), exact.attack2.hit);
        // attacks[0] is fighter 1's attack, so the LP it costs are fighter 2's loss.
        check("loss 2",
              meanEstimate(sim.attacks[0].lpLoss, sim.attacks[0].lpLossSquares, sim.rounds),
              exact.attack1.expectedLpLoss());
        check("loss 1",
              meanEstimate(sim.attacks[1].lpLoss, sim.attacks[1].lpLossSquares, sim.rounds),
              exact.attack2.expectedLpLoss());
    }
    EXPECT_LE(outside, 3);
}

TEST(Statistics, WilsonIntervalAndMeanIntervalMatchKnownValues) {
    const Estimate half = shareEstimate(5, 10);
    EXPECT_NEAR(half.low, 0.2366, 1e-4);
    EXPECT_NEAR(half.high, 0.7634, 1e-4);
    const Estimate none = shareEstimate(0, 10);
    // Compared exactly: the lower end must be 0 itself, not a rounding remainder beside it.
    EXPECT_EQ(none.low, 0.0);
    EXPECT_NEAR(none.high, 0.2775, 1e-4);
    EXPECT_EQ(shareEstimate(10, 10).high, 1.0);
    // Values 1, 2, 3, 4: mean 2.5, sample deviation sqrt(5/3).
    const Estimate mean = meanEstimate(10, 30, 4);
    EXPECT_DOUBLE_EQ(mean.value, 2.5);
    // The variance is (30 - 10 * 10 / 4) / 3 = 5/3, and dividing by the 4 values gives the squared
    // standard error; the half width is about 1.265.
    EXPECT_NEAR(mean.high - mean.value, 1.959964 * std::sqrt(5.0 / 3.0 / 4.0), 1e-6);
}

} // namespace
} // namespace kampf
