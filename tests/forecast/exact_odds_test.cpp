#include "forecast/exact_odds.h"

#include "engine/round_report.h"
#include "tests/forecast/fight_setups.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace kampf {
namespace {

using test::fight;
using test::fighter;

// An attacker who always hits (over 20 and over any defence total of this defender) and a
// defender who never does.
constexpr std::int32_t kSureHit = 100;
constexpr std::int32_t kNoDefence = -100;

TEST(ExactOdds, ASingleDieAgainstArmourMatchesTheHandCount) {
    // 1W6 against RK 2 loses 0 LP on 1 or 2 and 1 to 4 LP otherwise. Fighter 2 at 5 LP is
    // down with a loss of 2 or more; after a loss of 1 any further loss ends it.
    FightSetup setup;
    setup.fighters[0] = fighter(15, kSureHit, 0, 0, "1W6");
    setup.fighters[1] = fighter(5, 0, kNoDefence, 2, "1W6");

    const ExactOdds odds = computeExactOdds(setup);

    EXPECT_DOUBLE_EQ(odds.attack1.hit, 1.0);
    ASSERT_EQ(odds.attack1.lpLoss.size(), 5U);
    EXPECT_DOUBLE_EQ(odds.attack1.lpLoss[0], 2.0 / 6);
    for (std::size_t loss = 1; loss <= 4; ++loss)
        EXPECT_DOUBLE_EQ(odds.attack1.lpLoss[loss], 1.0 / 6) << loss;
    EXPECT_DOUBLE_EQ(odds.attack1.expectedLpLoss(), 10.0 / 6);
    EXPECT_DOUBLE_EQ(odds.attack2.hit, 0.0);

    EXPECT_DOUBLE_EQ(odds.only2Loses, 1.0);
    EXPECT_DOUBLE_EQ(odds.only1Loses + odds.bothLose + odds.noEnd, 0.0);
    // From 4 LP: 1 / (4/6) rounds. From 5: (1 + 1/6 * 1.5) / (1 - 2/6).
    EXPECT_DOUBLE_EQ(odds.expectedRounds, 1.875);
    ASSERT_GE(odds.roundShares.size(), 2U);
    EXPECT_DOUBLE_EQ(odds.roundShares[0], 0.5);
    EXPECT_DOUBLE_EQ(odds.roundShares[1], 2.0 / 6 * 0.5 + 1.0 / 6 * 4.0 / 6);
}

TEST(ExactOdds, HitChanceCountsBothStrictComparisons) {
    // Attack 10 beats 20 with 11 to 20 (ten faces); defence 10 + d ties or beats it often.
    const FighterSetup a = fighter(15, 10, 10, 0, "1W6");
    const FighterSetup d = fighter(15, 10, 10, 0, "1W6");
    const AttackOdds odds = attackOdds(a.values, a.damageText, d.values);
    // Pairs with 10 + r over 20 and over 10 + s: r from 11 to 20 with s below r, so
    // 10 + 11 + ... + 19 = 145 of the 400 pairs.
    EXPECT_DOUBLE_EQ(odds.hit, 145.0 / 400);
    EXPECT_DOUBLE_EQ(odds.missed, 0.5);
    EXPECT_DOUBLE_EQ(odds.hit + odds.parried + odds.missed, 1.0);
}

TEST(ExactOdds, FightsThatCannotEnd) {
    struct Case {
        const char* name;
        FighterSetup f1;
        FighterSetup f2;
    } cases[] = {
        {"armour blocks every blow", fighter(15, kSureHit, 0, 10, "1W6+3"),
         fighter(15, kSureHit, 0, 10, "2W6-4")},
        {"attack can never exceed 20", fighter(15, 0, 0, 0, "4W6"), fighter(15, -5, 0, 0, "4W6")},
        {"no weapon on either side", fighter(15, kSureHit, 0, 0, "0"),
         fighter(15, kSureHit, 0, 0, "0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightSetup setup;
        setup.fighters = {c.f1, c.f2};
        const ExactOdds odds = computeExactOdds(setup);
        EXPECT_EQ(odds.noEnd, 1.0);
        EXPECT_EQ(odds.only1Loses + odds.only2Loses + odds.bothLose, 0.0);
        EXPECT_TRUE(std::isinf(odds.expectedRounds));
        EXPECT_TRUE(odds.roundShares.empty());
    }
}

TEST(ExactOdds, AFighterAlreadyDownLosesAfterTheFirstRoundEvenIfNoBlowCanLand) {
    FightSetup setup;
    setup.fighters[0] = fighter(3, 0, 0, 0, "1W6");
    setup.fighters[1] = fighter(15, 0, 0, 0, "1W6");
    const ExactOdds odds = computeExactOdds(setup);
    EXPECT_EQ(odds.noEnd, 0.0);
    EXPECT_EQ(odds.only1Loses, 1.0);
    EXPECT_EQ(odds.expectedRounds, 1.0);
    EXPECT_EQ(odds.roundShares, std::vector<double>{1.0});
}

TEST(ExactOdds, BothFallInTheSameRoundWhenEachSureBlowEndsIt) {
    FightSetup setup;
    setup.fighters[0] = fighter(4, kSureHit, kNoDefence, 0, "1W6");
    setup.fighters[1] = fighter(4, kSureHit, kNoDefence, 0, "1W6");
    const ExactOdds odds = computeExactOdds(setup);
    EXPECT_DOUBLE_EQ(odds.bothLose, 1.0);
    EXPECT_DOUBLE_EQ(odds.expectedRounds, 1.0);
}

// The fight's chain iterated plainly, round after round, from a distribution over the two
// LP values: slow, but independent of the solved recurrence and the two walks.
struct Iterated {
    double only1 = 0, only2 = 0, both = 0, rounds = 0;
    std::vector<double> shares;
};

Iterated iterateChain(std::int32_t lp1, std::int32_t lp2, const std::vector<double>& loss1,
                      const std::vector<double>& loss2) {
    const auto w = static_cast<std::size_t>(lp2 + 1);
    std::vector<double> mass(static_cast<std::size_t>(lp1 + 1) * w, 0.0);
    mass[static_cast<std::size_t>(lp1) * w + static_cast<std::size_t>(lp2)] = 1.0;
    Iterated result;
    for (int round = 1; round <= 3000; ++round) {
        std::vector<double> next(mass.size(), 0.0);
        double ended = 0.0;
        for (std::int32_t x = kLosingLp + 1; x <= lp1; ++x)
            for (std::int32_t y = kLosingLp + 1; y <= lp2; ++y) {
                const double m =
                    mass[static_cast<std::size_t>(x) * w + static_cast<std::size_t>(y)];
                if (m == 0.0)
                    continue;
                for (std::size_t a = 0; a < loss1.size(); ++a)
                    for (std::size_t b = 0; b < loss2.size(); ++b) {
                        const double p = m * loss1[a] * loss2[b];
                        const auto nx = x - static_cast<std::int32_t>(a);
                        const auto ny = y - static_cast<std::int32_t>(b);
                        const bool down1 = nx <= kLosingLp;
                        const bool down2 = ny <= kLosingLp;
                        if (down1 && down2)
                            result.both += p;
                        else if (down1)
                            result.only1 += p;
                        else if (down2)
                            result.only2 += p;
                        else
                            next[static_cast<std::size_t>(nx) * w + static_cast<std::size_t>(ny)] +=
                                p;
                        if (down1 || down2)
                            ended += p;
                    }
            }
        result.rounds += round * ended;
        result.shares.push_back(ended);
        mass = std::move(next);
    }
    return result;
}

TEST(ExactOdds, TheSolvedChainAgreesWithPlainIteration) {
    struct Case {
        FighterSetup f1;
        FighterSetup f2;
    } cases[] = {
        {fighter(15, 18, 10, 1, "1W6"), fighter(15, 17, 3, 0, "2W6")},
        {fighter(12, 12, 8, 3, "2x(2W6-3)"), fighter(9, 9, 11, 2, "1W6+2")},
        {fighter(20, 14, 6, 0, "1W6-3"), fighter(7, 6, 14, 5, "4W6")},
    };
    for (const Case& c : cases) {
        FightSetup setup;
        setup.fighters = {c.f1, c.f2};
        SCOPED_TRACE(c.f1.damageText + " vs " + c.f2.damageText);
        const ExactOdds odds = computeExactOdds(setup);
        const Iterated plain =
            iterateChain(c.f1.values.lp, c.f2.values.lp, odds.attack2.lpLoss, odds.attack1.lpLoss);
        EXPECT_NEAR(odds.only1Loses, plain.only1, 1e-9);
        EXPECT_NEAR(odds.only2Loses, plain.only2, 1e-9);
        EXPECT_NEAR(odds.bothLose, plain.both, 1e-9);
        EXPECT_NEAR(odds.expectedRounds, plain.rounds, 1e-7);
        EXPECT_NEAR(odds.only1Loses + odds.only2Loses + odds.bothLose, 1.0, 1e-12);
        for (std::size_t n = 0; n < 20 && n < odds.roundShares.size(); ++n)
            EXPECT_NEAR(odds.roundShares[n], plain.shares[n], 1e-12) << "round " << n + 1;
    }
}

TEST(ExactOdds, LongSlowFightsStillSumUp) {
    // Hits only on high rolls against a strong defence: hundreds of rounds on average, most
    // of them changing nothing.
    FightSetup setup;
    setup.fighters[0] = fighter(100, 2, 15, 3, "1W6");
    setup.fighters[1] = fighter(100, 3, 14, 3, "1W6");
    const ExactOdds odds = computeExactOdds(setup);
    EXPECT_NEAR(odds.only1Loses + odds.only2Loses + odds.bothLose, 1.0, 1e-12);
    EXPECT_GT(odds.expectedRounds, 1000.0);
    // The expected rounds from the distribution of rounds, a separate computation.
    double fromShares = 0.0;
    for (std::size_t n = 0; n < odds.roundShares.size(); ++n)
        fromShares += static_cast<double>(n + 1) * odds.roundShares[n];
    EXPECT_LT(odds.roundsRest, 1e-9);
    EXPECT_NEAR(fromShares, odds.expectedRounds, 1e-6 * odds.expectedRounds);
}

TEST(ExactOdds, TakesOnlyFightsWhoseLpAndLossPerHitItCanHold) {
    // A fighter whose text is no code keeps its stored damage, which a fight file may set to
    // anything; the exact odds would need memory in proportion to what one hit can cost.
    const auto withDamage = [](std::int32_t damage, std::int32_t armour) {
        FightSetup setup = fight(fighter(40, 12, 10, 0, "0"), fighter(40, 12, 10, armour, "1W6"));
        setup.fighters[0].values.damage = damage;
        return setup;
    };
    const struct {
        const char* name;
        FightSetup setup;
        ExactOddsLimit limit;
    } cases[] = {
        {"codes within the LP range",
         fight(fighter(1000, 12, 10, 0, "4W6"), fighter(kMinExactLp, 12, 10, 0, "1W6")),
         ExactOddsLimit::None},
        {"LP above the range",
         fight(fighter(1001, 12, 10, 0, "1W6"), fighter(40, 12, 10, 0, "1W6")), ExactOddsLimit::Lp},
        {"LP below the range",
         fight(fighter(40, 12, 10, 0, "1W6"), fighter(kMinExactLp - 1, 12, 10, 0, "1W6")),
         ExactOddsLimit::Lp},
        {"a hit of exactly the most", withDamage(kMaxExactLoss + 5, 5), ExactOddsLimit::None},
        {"a hit of one more", withDamage(kMaxExactLoss + 6, 5), ExactOddsLimit::Loss},
        {"the largest stored damage", withDamage(2147483647, 0), ExactOddsLimit::Loss},
        {"a code against a deeply negative armour",
         fight(fighter(40, 12, 10, 0, "1W6"), fighter(40, 12, 10, -2000, "1W6")),
         ExactOddsLimit::Loss},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exactOddsLimit(c.setup), c.limit);
    }
}

} // namespace
} // namespace kampf
