#pragma once

#include "engine/combat_state.h"
#include "engine/round_dice.h"

#include <cstdint>
#include <string>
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
class FightHistory {
public:
    const std::vector<PlayedRound>& rounds() const { return rounds_; }
    bool empty() const { return rounds_.empty(); }

    void record(const PlayedRound& round) { rounds_.push_back(round); }
    void reserve(std::size_t rounds) { rounds_.reserve(rounds); }

    // Removes the newest round and returns it. The history must not be empty.
    PlayedRound takeBack() {
        PlayedRound newest = rounds_.back();
        rounds_.pop_back();
        return newest;
    }

    void clear() { rounds_.clear(); }

    friend bool operator==(const FightHistory&, const FightHistory&) = default;

private:
    std::vector<PlayedRound> rounds_;
};

} // namespace kampf
