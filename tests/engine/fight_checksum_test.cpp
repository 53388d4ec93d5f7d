// A fixed fight of 50 rounds from a fresh generator, summed into one checksum. Any change to
// which number of the generator's sequence goes where, or to what a round computes or reports,
// moves the checksum; a pure speed-up must leave it exactly as pinned here.

#include "engine/damage_code.h"
#include "engine/dice.h"
#include "engine/round.h"
#include "engine/round_report.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace kampf {
namespace {

// FNV-1a over the bytes fed in: order matters, so two swapped numbers change the result.
class Checksum {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
    }
    void add(std::int32_t value) {
        char text[11];
        add(std::string_view(text, formatNumber(value, text)));
        add(std::string_view(";"));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

FighterState fighter(std::int32_t lp, std::int32_t attackValue, std::int32_t defenceValue,
                     std::int32_t armour, std::int32_t attribute) {
    return {
        lp, lp, attackValue, defenceValue, 0, 0, attribute, attribute + 1, attribute + 2, armour, 0,
        0,  0};
}

// Fighter 1 walks through all 19 codes in order, fighter 2 through them in another order; every
// seventh round fighter 2's text is no code, so its damage carries over from the round before.
std::string codeOf(int fighterNumber, int round) {
    if (fighterNumber == 2 && round % 7 == 3)
        return "0";
    const int index = fighterNumber == 1 ? round % 19 : (round * 5 + 2) % 19;
    return std::string(kDamageCodes[static_cast<std::size_t>(index)].text);
}

struct FightResult {
    std::uint64_t checksum;
    std::uint64_t diceState;
    std::int32_t reportsWithALoss;
};

FightResult playFixedFight() {
    CombatSession session;
    session.fighter1 = fighter(60, 12, 9, 2, 70);
    session.fighter2 = fighter(60, 11, 10, 1, 60);
    Dice dice;
    Checksum checksum;
    std::int32_t reportsWithALoss = 0;
    for (int round = 0; round < 50; ++round) {
        resolveRound(session, dice, codeOf(1, round), codeOf(2, round));
        const RoundReport report(session);
        for (std::size_t i = 0; i < RoundReport::kNumberCount; ++i)
            checksum.add(report.number(i));
        checksum.add(report.roundLine());
        checksum.add(report.fighter1Lost() ? "L1" : "-");
        checksum.add(report.fighter2Lost() ? "L2" : "-");
        reportsWithALoss += report.fighter1Lost() || report.fighter2Lost() ? 1 : 0;
    }
    return {checksum.value(), dice.state(), reportsWithALoss};
}

TEST(FixedFight, PlaysOutExactlyAsPinned) {
    const FightResult result = playFixedFight();
    // The pinned values come from the engine as it stands; they change only with the rules.
    EXPECT_EQ(result.checksum, 0x6dbd8e874bac85cfULL);
    // The generator's end state pins how many numbers the fight drew.
    EXPECT_EQ(result.diceState, 0x4008808c3a093c63ULL);
    // The fight runs on to the losses, so the loss flags take part in the checksum.
    EXPECT_GT(result.reportsWithALoss, 0);
    EXPECT_LT(result.reportsWithALoss, 50);
}

} // namespace
} // namespace kampf
