/*
 * Pins the generator's start state, its step and how rollDie reduces a draw. Other tests replay
 * fights from a fresh Dice, so a change here moves their numbers too.
 */
#include "engine/dice.h"

#include <gtest/gtest.h>

namespace kampf {
namespace {

TEST(Dice, StartsFromTheFixedSeedAdvancedOnce) {
    EXPECT_EQ(Dice{}.state(), 22695478U);
}

TEST(Dice, DrawsTheHigh31BitsOfTheNextState) {
    Dice dice;
    // The product exceeds 64 bits and wraps modulo 2^64, which is part of the step.
    const std::uint64_t expected = 22695478ULL * ((346ULL << 32) + 20021) + 1;
    EXPECT_EQ(dice.draw(), static_cast<std::int32_t>((expected >> 32) & 0x7fffffff));
    EXPECT_EQ(dice.state(), expected);
}

TEST(Dice, TwoFreshGeneratorsDrawTheSameSequence) {
    Dice a;
    Dice b;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a.draw(), b.draw());
}

TEST(Dice, RollDieZeroReturnsZeroAndDrawsNothing) {
    Dice dice;
    const std::uint64_t before = dice.state();
    EXPECT_EQ(dice.rollDie(0), 0);
    EXPECT_EQ(dice.state(), before);
}

TEST(Dice, RollDieIsTheDrawModuloN) {
    // The largest n leaves every draw unchanged except 2147483647 itself, which becomes 0.
    for (std::int32_t n : {1, 6, 20, 2147483647}) {
        SCOPED_TRACE(n);
        Dice rolled;
        Dice drawn;
        for (int i = 0; i < 200; ++i) {
            const std::int32_t roll = rolled.rollDie(n);
            ASSERT_EQ(roll, drawn.draw() % n);
            ASSERT_GE(roll, 0);
            ASSERT_LT(roll, n);
        }
    }
}

} // namespace
} // namespace kampf
