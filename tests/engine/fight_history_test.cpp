#include "engine/fight_history.h"

#include "engine/round.h"

#include <gtest/gtest.h>
#include <vector>

namespace kampf {
namespace {

// A long evening's fight, with everything that keeps a round's states whole: take-overs
// between rounds, a new dice sequence, table rounds with and without devices, and rounds of
// an old file whose roll is not known. Long enough for several blocks of rounds.
std::vector<PlayedRound> eveningOfRounds(int count) {
    CombatSession session;
    session.fighter1 = {1000000, 1000000, 14, 9, 0, 0, 70, 70, 70, 2, 0, 0, 0};
    session.fighter2 = {1000000, 1000000, 12, 10, 0, 0, 70, 70, 70, 3, 0, 0, 0};
    Dice dice;
    std::vector<PlayedRound> rounds;
    for (int i = 0; i < count; ++i) {
        if (i % 97 == 50)
            session.fighter1.attackValue += 1; // a take-over
        if (i % 131 == 70)
            dice = Dice(0x5eed0000U + static_cast<std::uint64_t>(i)); // "Neue Würfelfolge"
        PlayedRound played{session, dice.state(), {}, {}, {}};
        if (i % 7 == 3) {
            CombatSession spare = session;
            Dice spareDice = dice;
            played.draw = playGeneratedRound(spare, spareDice, "2W6", "1W6+1");
            played.draw.source = RollSource::Table;
            if (i % 14 == 3)
                played.tableDevices = {"Anna", "Ben"};
            playTableRound(session, played.draw);
        } else if (i % 89 == 11) {
            // An old file's round: the fight after it, but not what it rolled.
            resolveRound(session, dice, "2W6", "1W6+1");
        } else {
            played.draw = playGeneratedRound(session, dice, "2W6", "1W6+1");
        }
        played.after = session;
        rounds.push_back(played);
    }
    return rounds;
}

void expectSameRounds(const FightHistory& history, const std::vector<PlayedRound>& rounds) {
    ASSERT_EQ(history.size(), rounds.size());
    std::size_t i = 0;
    for (const PlayedRound& round : history) {
        ASSERT_EQ(round, rounds[i]) << "round " << i << " in turn";
        ++i;
    }
    EXPECT_EQ(i, rounds.size());
    for (std::size_t index : {std::size_t{0}, std::size_t{15}, std::size_t{16}, std::size_t{255},
                              std::size_t{256}, std::size_t{257}, rounds.size() - 1}) {
        if (index < rounds.size()) {
            EXPECT_EQ(history[index], rounds[index]) << "round " << index << " alone";
        }
    }
    if (!rounds.empty()) {
        EXPECT_EQ(history.back(), rounds.back());
    }
}

TEST(FightHistory, GivesBackEveryRoundAsPlayedAlsoAfterTakingBackAcrossBlocks) {
    std::vector<PlayedRound> rounds = eveningOfRounds(700);
    FightHistory history;
    for (const PlayedRound& round : rounds)
        history.record(round);
    expectSameRounds(history, rounds);

    // Back to round 200, over two blocks' edges, each round exactly as it was played.
    while (rounds.size() > 200) {
        ASSERT_EQ(history.takeBack(), rounds.back());
        rounds.pop_back();
    }
    expectSameRounds(history, rounds);

    // And on again from there with other rounds.
    for (std::uint64_t i = 0; i < 200; ++i) {
        PlayedRound other{rounds.back().after, 7 + i, rounds.back().after, {}, {}};
        Dice dice(other.diceBefore);
        other.draw = playGeneratedRound(other.after, dice, "1W6", "2W6-2");
        history.record(other);
        rounds.push_back(other);
    }
    expectSameRounds(history, rounds);
    while (!rounds.empty()) {
        ASSERT_EQ(history.takeBack(), rounds.back());
        rounds.pop_back();
    }
    EXPECT_TRUE(history.empty());
}

TEST(FightHistory, StartsAnewWhereARoundDidNotBeginWhereTheLastEnded) {
    const std::vector<PlayedRound> rounds = eveningOfRounds(300);
    FightHistory history;
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        if (i == 0 || !(rounds[i].before == rounds[i - 1].after))
            expected.push_back(i);
        history.record(rounds[i]);
    }
    EXPECT_EQ(history.startsAnew(), expected);
    EXPECT_EQ(expected.size(), 4u); // the first round and three take-overs
}

TEST(FightHistory, ACopySharesItsRoundsAndEachGoesOnAlone) {
    const std::vector<PlayedRound> rounds = eveningOfRounds(600);
    FightHistory history;
    for (const PlayedRound& round : rounds)
        history.record(round);
    FightHistory copy = history;
    EXPECT_EQ(copy, history);
    EXPECT_EQ(copy.sharedRounds(history), rounds.size());

    // Taking back into a full block in one, and playing on in the other, changes neither's past.
    for (int i = 0; i < 100; ++i)
        copy.takeBack();
    PlayedRound other = rounds[500];
    other.diceBefore ^= 1;
    copy.record(other);
    EXPECT_EQ(copy.sharedRounds(history), 500u);
    EXPECT_EQ(history.sharedRounds(copy), 500u);
    EXPECT_NE(copy, history);
    expectSameRounds(history, rounds);

    // A history of the same rounds recorded anew shares them too, round by round.
    FightHistory again;
    for (const PlayedRound& round : rounds)
        again.record(round);
    EXPECT_EQ(again, history);
}

} // namespace
} // namespace kampf
