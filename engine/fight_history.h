#pragma once

#include "engine/combat_state.h"
#include "engine/round_dice.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kampf {

// One round as it was played: the fight and the generator right before it, the fight right
// after it, and what it rolled. Putting `before` and `diceBefore` back undoes the round
// exactly; the round's report is read from `after`. A table round leaves the generator alone.
struct PlayedRound {
    CombatSession before;
    std::uint64_t diceBefore = 0;
    CombatSession after;
    RoundDraw draw;
    // Who entered a table round's faces from a device at the table, by the names the devices
    // gave; empty when the game master typed them all. Not kept in a fight file.
    std::vector<std::string> tableDevices;

    friend bool operator==(const PlayedRound&, const PlayedRound&) = default;
};

// The rounds of the current fight, oldest first. A new fight starts it empty; taking a round
// back removes the newest one.
//
// A long evening plays many thousands of rounds, so a round is kept by what it rolled and the
// generator before it; the fight before and after it are played again from the last fight
// kept whole when asked for. A fight is kept whole before every sixteenth round, before a
// round that does not start where the last one ended (a take-over came between), and after a
// round that its roll does not play again (a round of an old file, whose roll is not known).
// The rounds are kept in blocks that no longer change once full, so a copy of the history,
// for the copy of an unsaved fight or a view of the table, shares them instead of copying
// every round.
class FightHistory {
public:
    class Iterator;

    FightHistory() = default;
    // The rounds given, played in this order.
    FightHistory(std::initializer_list<PlayedRound> rounds) {
        for (const PlayedRound& round : rounds)
            record(round);
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The round at `index`, 0 the oldest; played again from the last fight kept whole before
    // it, at most 15 rounds back.
    PlayedRound operator[](std::size_t index) const;
    PlayedRound front() const { return (*this)[0]; }
    // The newest round. The history must not be empty.
    const PlayedRound& back() const { return newest_; }

    // Each round in turn, each played from the one before it.
    Iterator begin() const;
    Iterator end() const;
    // The rounds, oldest first: the history is their range.
    const FightHistory& rounds() const { return *this; }

    void record(const PlayedRound& round);
    // Removes the newest round and returns it. The history must not be empty.
    PlayedRound takeBack();
    void clear() { *this = FightHistory{}; }

    // The rounds (by index, oldest first) that did not start where the round before ended:
    // the first round, and every round after the fight was changed between rounds.
    const std::vector<std::size_t>& startsAnew() const { return startsAnew_; }

    // How many of the oldest rounds the two histories certainly share: the blocks both hold
    // are compared by identity, the rest round by round from the first block that differs.
    std::size_t sharedRounds(const FightHistory& other) const;

    friend bool operator==(const FightHistory& a, const FightHistory& b);

private:
    static constexpr std::size_t kBlockRounds = 256;
    static constexpr std::size_t kWholeEvery = 16;

    // What is kept of each round.
    struct Kept {
        RoundDraw draw;
        std::uint64_t diceBefore = 0;
    };
    // A fight kept whole, or the devices of a table round, by the round's place in its block.
    template <typename T> using ByPlace = std::vector<std::pair<std::uint32_t, T>>;
    struct Block {
        std::vector<Kept> rounds;
        ByPlace<CombatSession> before;
        ByPlace<CombatSession> after;
        ByPlace<std::vector<std::string>> devices;
    };

    const Block& blockOf(std::size_t index) const;
    // The round at `index`, played again from the last fight kept whole before it.
    PlayedRound playedAgain(std::size_t index) const;
    // Round `place` of `block`, given the fight the round before it ended with.
    static PlayedRound roundAt(const Block& block, std::size_t place,
                               const CombatSession& lastAfter);

    std::vector<std::shared_ptr<const Block>> full_;
    Block open_;
    std::size_t size_ = 0;
    PlayedRound newest_;
    std::vector<std::size_t> startsAnew_;
};

class FightHistory::Iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = PlayedRound;
    using difference_type = std::ptrdiff_t;
    using pointer = const PlayedRound*;
    using reference = const PlayedRound&;

    Iterator() = default;
    Iterator(const FightHistory* history, std::size_t index);

    const PlayedRound& operator*() const { return round_; }
    const PlayedRound* operator->() const { return &round_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

private:
    const FightHistory* history_ = nullptr;
    std::size_t index_ = 0;
    PlayedRound round_;
};

} // namespace kampf
