/*
 * Checks a whole round and the attack rule inside it. resolveRound counts the round, rolls both
 * fighters' damage, then rolls attack and defence for fighter 1 and for fighter 2, and adds these
 * rolls to the fighters' values. Armour is taken off the damage to give the net damage, and both
 * attacks are then settled. Some tests call applyAttack directly with chosen totals, while the
 * others start from a fresh Dice, so their rolls depend on the draw order staying as it is.
 */
#include "engine/round.h"

#include <gtest/gtest.h>
#include <limits>

namespace kampf {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Builds a fighter whose AP equal the LP; the totals, rolls, attributes and damage keep their
// default values.
FighterState fighter(std::int32_t lp, std::int32_t attackValue, std::int32_t defenceValue,
                     std::int32_t armour) {
    FighterState f;
    f.lp = lp;
    f.ap = lp;
    f.attackValue = attackValue;
    f.defenceValue = defenceValue;
    f.armour = armour;
    return f;
}

// Counts the draws between two states by moving a copy forward until it meets the later one. It
// tries 0 to 99 draws and returns -1 if none fits, so a generator that is not ahead on the same
// sequence fails the comparison.
int drawsTaken(const Dice& before, const Dice& after) {
    Dice walker = before;
    for (int n = 0; n < 100; ++n) {
        if (walker.state() == after.state())
            return n;
        walker.draw();
    }
    return -1;
}

TEST(Round, TheFirstRoundAfterStartIsTheWorkedExample) {
    CombatSession session;
    session.fighter1 = fighter(15, 18, 10, 1);
    session.fighter2 = fighter(15, 17, 3, 0);
    Dice dice;

    // The faces are 2 for fighter 1's damage, 4 in all for fighter 2's, then 5, 13, 4 and 17. The
    // totals follow from the values: 18 + 5 = 23 and 10 + 13 = 23 for fighter 1, 17 + 4 = 21 and 3
    // + 17 = 20 for fighter 2.
    resolveRound(session, dice, "1W6", "2W6");

    const FighterState& f1 = session.fighter1;
    const FighterState& f2 = session.fighter2;
    EXPECT_EQ(session.roundCount, 1);
    EXPECT_EQ(f1.damage, 2);
    EXPECT_EQ(f2.damage, 4);
    EXPECT_EQ(f1.attackRoll, 5);
    EXPECT_EQ(f1.attackTotal, 23);
    EXPECT_EQ(f1.defenceRoll, 13);
    EXPECT_EQ(f1.defenceTotal, 23);
    EXPECT_EQ(f2.attackRoll, 4);
    EXPECT_EQ(f2.attackTotal, 21);
    EXPECT_EQ(f2.defenceRoll, 17);
    EXPECT_EQ(f2.defenceTotal, 20);
    // Damage of the opponent less one's own armour: 4 - 1 = 3 here and 2 - 0 = 2 below. The 3 is
    // worked out although this attack is parried and takes no LP.
    EXPECT_EQ(session.netDamageTo1, 3);
    EXPECT_EQ(session.netDamageTo2, 2);
    // Fighter 1 hits; fighter 2's attack is parried and costs AP only.
    EXPECT_EQ(f2.ap, 13);
    EXPECT_EQ(f2.lp, 13);
    EXPECT_EQ(f1.ap, 11);
    EXPECT_EQ(f1.lp, 15);
}

TEST(Round, DrawsOnePerDieThenFourRolls) {
    struct Case {
        const char* code1;
        const char* code2;
        int draws;
    } cases[] = {{"0", "0", 4}, {"1W6", "2W6", 7}, {"", "4W6", 8}, {"2x(2W6-3)", "3W6+3", 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code1) + " / " + c.code2);
        CombatSession session;
        Dice dice;
        resolveRound(session, dice, c.code1, c.code2);
        // A fresh Dice has the state the round started from. For "1W6" and "2W6" the count is 1 +
        // 2 + 4 = 7.
        EXPECT_EQ(drawsTaken(Dice{}, dice), c.draws);
    }
}

TEST(Round, FighterOnesDieIsDrawnFirst) {
    CombatSession session;
    Dice dice;
    Dice reference;
    resolveRound(session, dice, "1W6", "0");
    // The checks must stay in this order, because each one moves the reference generator on by a
    // draw. rollDie counts from 0, hence the + 1.
    EXPECT_EQ(session.fighter1.damage, reference.rollDie(6) + 1);
    EXPECT_EQ(session.fighter1.attackRoll, reference.rollDie(20) + 1);
    EXPECT_EQ(session.fighter1.defenceRoll, reference.rollDie(20) + 1);
    EXPECT_EQ(session.fighter2.attackRoll, reference.rollDie(20) + 1);
    EXPECT_EQ(session.fighter2.defenceRoll, reference.rollDie(20) + 1);
}

TEST(Round, AnUnrecognisedCodeKeepsThePreviousDamage) {
    CombatSession session;
    Dice dice;
    resolveRound(session, dice, "3W6", "0");
    const std::int32_t rolled = session.fighter1.damage;
    // Makes sure there is damage to keep, so that the comparison after the second round cannot
    // pass on a zero.
    ASSERT_GE(rolled, 3);
    resolveRound(session, dice, "3w6", "0");
    EXPECT_EQ(session.fighter1.damage, rolled);
    EXPECT_EQ(session.fighter2.damage, 0);
    EXPECT_EQ(session.roundCount, 2);
}

TEST(Round, AfterAResetItWorksOnZerosAndNobodyIsHurt) {
    CombatSession session;
    session.fighter1 = fighter(15, 18, 10, 1);
    session.roundCount = 9;
    session.reset();
    EXPECT_EQ(session, CombatSession{});
    Dice dice;
    resolveRound(session, dice, "1W6", "1W6");
    // With all values at zero a total is just its roll. It cannot exceed 20, so both attacks miss
    // whatever the damage.
    EXPECT_EQ(session.fighter1.attackTotal, session.fighter1.attackRoll);
    EXPECT_EQ(session.fighter2.defenceTotal, session.fighter2.defenceRoll);
    EXPECT_EQ(session.fighter1.lp, 0);
    EXPECT_EQ(session.fighter2.lp, 0);
    EXPECT_EQ(session.fighter1.ap, 0);
    EXPECT_EQ(session.fighter2.ap, 0);
}

// One call of applyAttack. The net damage is given separately from the damage because the rule
// takes it as an argument and does not look at the armour itself.
struct AttackCase {
    const char* name;
    std::int32_t attackTotal;
    std::int32_t defenceTotal;
    std::int32_t damage;
    std::int32_t netDamage;
    std::int32_t apAfter; // from 100
    std::int32_t lpAfter; // from 100
};

// A total of 20 or less misses. Above that, an attack over the defence total costs AP by the
// damage and LP by the net damage, while one that is not over it costs AP only. Negative amounts
// change nothing, so a net damage of -3 does not heal. In the last row the attack total is over
// the lowest possible defence, yet it misses because it is not over 20.
constexpr AttackCase kAttackCases[] = {
    {"20 misses", 20, 5, 6, 6, 100, 100},
    {"21 over a low defence hits", 21, 5, 6, 6, 94, 94},
    {"equal totals are parried", 21, 21, 6, 6, 94, 100},
    {"over the defence by one hits", 22, 21, 6, 4, 94, 96},
    {"a low defence total still parries", 21, 30, 6, 6, 94, 100},
    {"damage 5 against armour 5", 25, 10, 5, 0, 95, 100},
    {"damage 3 against armour 6", 25, 10, 3, -3, 97, 100},
    {"negative damage on a hit", 25, 10, -2, -2, 100, 100},
    {"negative damage parried", 25, 30, -2, -2, 100, 100},
    {"zero damage", 25, 10, 0, 0, 100, 100},
    {"a miss with a huge total defence", -5, kMin, 9, 9, 100, 100},
};

TEST(Round, AttackRuleMissHitAndParry) {
    for (const AttackCase& c : kAttackCases) {
        SCOPED_TRACE(c.name);
        FighterState attacker;
        attacker.attackTotal = c.attackTotal;
        attacker.damage = c.damage;
        FighterState defender;
        defender.defenceTotal = c.defenceTotal;
        defender.ap = 100;
        defender.lp = 100;
        applyAttack(attacker, defender, c.netDamage);
        EXPECT_EQ(defender.ap, c.apAfter);
        EXPECT_EQ(defender.lp, c.lpAfter);
    }
}

TEST(Round, AnAttackValueOfZeroOrLessNeverHurts) {
    CombatSession session;
    session.fighter1 = fighter(15, 0, 10, 0);
    session.fighter2 = fighter(15, -3, 10, 0);
    Dice dice;
    // The best possible total is 0 + 20 = 20, which is still a miss, so the result does not depend
    // on the rolls.
    for (int i = 0; i < 500; ++i)
        resolveRound(session, dice, "4W6", "4W6");
    EXPECT_EQ(session.fighter1.lp, 15);
    EXPECT_EQ(session.fighter2.lp, 15);
    EXPECT_EQ(session.fighter1.ap, 15);
}

TEST(Round, LossesGoBelowZeroAndBothFightersCanFallInOneRound) {
    CombatSession session;
    // Attack totals are at least 101 and defence totals at most -80, so every attack hits. Without
    // armour the whole damage goes to the LP.
    session.fighter1 = fighter(2, 100, -100, 0);
    session.fighter2 = fighter(2, 100, -100, 0);
    Dice dice;
    resolveRound(session, dice, "4W6", "4W6");
    // Both losses show up in the same round: fighter 2 still strikes after being brought below
    // zero.
    EXPECT_EQ(session.fighter1.lp, 2 - session.fighter2.damage);
    EXPECT_EQ(session.fighter2.lp, 2 - session.fighter1.damage);
    EXPECT_LT(session.fighter1.lp, 0);
    resolveRound(session, dice, "4W6", "4W6");
    // Four dice take at least 4 LP a round, so two rounds leave at most 2 - 8 = -6. A fighter
    // already below zero goes on losing LP.
    EXPECT_LT(session.fighter1.lp, -4);
}

TEST(Round, SumsAndDifferencesWrapAtTheInt32Limits) {
    CombatSession session;
    session.roundCount = kMax;
    session.fighter1 = fighter(kMin, kMax, kMax, kMin);
    session.fighter1.ap = kMin;
    session.fighter2 = fighter(kMin, kMax, kMin, kMax);
    session.fighter2.ap = kMin;
    Dice dice;
    resolveRound(session, dice, "4W6", "4W6");

    const FighterState& f1 = session.fighter1;
    const FighterState& f2 = session.fighter2;
    EXPECT_EQ(session.roundCount, kMin);
    // kMax + roll wraps to a large negative total, which misses.
    EXPECT_EQ(f1.attackTotal, kMin + f1.attackRoll - 1);
    // This sum does not wrap, as the roll only moves it up from the lowest value.
    EXPECT_EQ(f2.defenceTotal, kMin + f2.defenceRoll);
    // damage - kMin wraps; damage - kMax does not.
    EXPECT_EQ(session.netDamageTo2, f1.damage - kMax);
    // Subtracting kMin is the same as adding 2^31 modulo 2^32. The sum is done unsigned because
    // signed overflow is undefined; a damage of 14 gives kMin + 14.
    EXPECT_EQ(session.netDamageTo1,
              static_cast<std::int32_t>(static_cast<std::uint32_t>(f2.damage) + 0x80000000U));
    // Both attack totals have wrapped to negative numbers and miss, so LP and AP stay at the
    // limit.
    EXPECT_EQ(f1.lp, kMin);
    EXPECT_EQ(f2.ap, kMin);
}

TEST(Round, ApAndLpLossesWrapAroundTheLowerLimit) {
    FighterState attacker;
    attacker.attackTotal = 30;
    attacker.damage = 10;
    FighterState defender;
    defender.ap = kMin + 3;
    defender.lp = kMin + 1;
    applyAttack(attacker, defender, 10);
    // Taking 10 from kMin + 3 goes 7 below the limit. The first step below kMin is kMax, so the
    // seventh is kMax - 6; the LP go 9 below and end at kMax - 8.
    EXPECT_EQ(defender.ap, kMax - 6);
    EXPECT_EQ(defender.lp, kMax - 8);
}

} // namespace
} // namespace kampf
