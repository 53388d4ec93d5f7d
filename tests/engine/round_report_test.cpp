/*
 * Checks what a RoundReport reads out of a CombatSession: the 26 panel numbers, the line naming
 * the round and the two loss flags. Each test fills a session by hand and builds the report from
 * it, so no round has to be played. The number formatting is tested both on its own and through
 * the round line, up to the limits of 32 bits.
 */
#include "engine/round_report.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace kampf {
namespace {

// Every field gets its own value, so the order of the 26 numbers is visible.
CombatSession numberedSession() {
    CombatSession session;
    // The base tells the fighters apart and the offset tells the fields apart: 105 is fighter 1's
    // attack total, 205 is fighter 2's.
    auto number = [](FighterState& f, std::int32_t base) {
        f.lp = base + 1;
        f.ap = base + 2;
        f.attackValue = base + 3;
        f.defenceValue = base + 4;
        f.attackTotal = base + 5;
        f.defenceTotal = base + 6;
        f.strength = base + 7;
        f.dexterity = base + 8;
        f.agility = base + 9;
        f.armour = base + 10;
        f.damage = base + 11;
        f.attackRoll = base + 12;
        f.defenceRoll = base + 13;
    };
    number(session.fighter1, 100);
    number(session.fighter2, 200);
    return session;
}

TEST(RoundReport, PutsTheNumbersOutInThePanelsOrder) {
    const RoundReport report(numberedSession());
    // The numbers come in pairs, fighter 1 before fighter 2, so an even index belongs to fighter
    // 1. Damage stands at indexes 4 and 5, ahead of the attack values.
    const std::array<std::int32_t, 26> expected{
        101, 201, 102, 202, 111, 211,           // LP, AP, damage
        103, 203, 112, 212, 105, 205,           // attack value, roll, total
        104, 204, 113, 213, 106, 206,           // defence value, roll, total
        110, 210, 107, 207, 108, 208, 109, 209, // RK, St, Gs, Gw
    };
    EXPECT_EQ(report.numbers(), expected);
}

TEST(RoundReport, RoundLineHasNoFullStop) {
    for (auto [round, line] :
         {std::pair{1, "Es ist die 1 Runde des Kampfes"},
          std::pair{12, "Es ist die 12 Runde des Kampfes"},
          std::pair{-2147483647 - 1, "Es ist die -2147483648 Runde des Kampfes"}}) {
        CombatSession session;
        session.roundCount = round;
        EXPECT_EQ(RoundReport(session).roundLine(), line);
    }
}

TEST(RoundReport, AFighterAtThreeLpOrBelowHasLost) {
    // The rows put 3 and 4 on either side of the limit and let each fighter lose alone. The last
    // row shows that the lowest and highest 32-bit values are still compared correctly.
    struct Case {
        std::int32_t lp1;
        std::int32_t lp2;
        bool lost1;
        bool lost2;
    } cases[] = {{4, 4, false, false},
                 {3, 4, true, false},
                 {4, 3, false, true},
                 {0, -7, true, true},
                 {-2147483647 - 1, 2147483647, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lp1) + " / " + std::to_string(c.lp2));
        CombatSession session;
        session.fighter1.lp = c.lp1;
        session.fighter2.lp = c.lp2;
        const RoundReport report(session);
        EXPECT_EQ(report.fighter1Lost(), c.lost1);
        EXPECT_EQ(report.fighter2Lost(), c.lost2);
    }
}

TEST(RoundReport, FormatsNumbersAsPlainDecimal) {
    // Just enough for the longest number, "-2147483648", with its 11 characters. There is no room
    // for a terminating NUL, so the text is always built from the returned length.
    char buffer[11];
    for (auto [value, text] :
         {std::pair{0, "0"}, std::pair{-2, "-2"}, std::pair{17, "17"},
          std::pair{1000000, "1000000"}, std::pair{-2147483647 - 1, "-2147483648"}}) {
        EXPECT_EQ(std::string(buffer, formatNumber(value, buffer)), text);
    }
}

// Every length of number, both signs and the limits, in the plain form and in the round line.
TEST(RoundReport, FormatsEveryLengthLikeTheStandardConversion) {
    std::vector<std::int32_t> values;
    // Covers zero, both signs and every number of one to three digits, plus the step to four.
    for (std::int32_t v = -1100; v <= 1100; ++v)
        values.push_back(v);
    // The 64-bit counter is needed because the loop ends only when power reaches 10000000000,
    // which does not fit into 32 bits.
    for (std::int64_t power = 10; power <= 1000000000; power *= 10) {
        // The length changes at each power of ten: 99, 100 and 101 stand on either side of such a
        // step, and so do their negatives. The largest value, 1000000001, still fits the cast.
        for (std::int64_t v : {power - 1, power, power + 1, -power + 1, -power, -power - 1})
            values.push_back(static_cast<std::int32_t>(v));
    }
    values.push_back(std::numeric_limits<std::int32_t>::max());
    // The minimum has no positive counterpart in 32 bits, so a conversion that simply negates its
    // input would fail here.
    values.push_back(std::numeric_limits<std::int32_t>::min());
    char buffer[11];
    for (std::int32_t value : values) {
        ASSERT_EQ(std::string(buffer, formatNumber(value, buffer)), std::to_string(value));
        CombatSession session;
        session.roundCount = value;
        ASSERT_EQ(RoundReport(session).roundLine(),
                  "Es ist die " + std::to_string(value) + " Runde des Kampfes");
    }
}

} // namespace
} // namespace kampf
