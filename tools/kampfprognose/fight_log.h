#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"
#include "forecast/fight_setup.h"

#include <cstdint>
#include <vector>

namespace kampf {

// One round of a logged fight: the session right after it, and each fighter's LP and AP
// before it, so the log can say what the round cost.
struct LoggedRound {
    CombatSession after;
    std::int32_t lpBefore1 = 0;
    std::int32_t apBefore1 = 0;
    std::int32_t lpBefore2 = 0;
    std::int32_t apBefore2 = 0;
};

struct FightLog {
    std::vector<LoggedRound> rounds;
    bool lost1 = false;
    bool lost2 = false;
    bool cutOff = false; // neither had lost when the round limit was reached
};

// Plays one fight with the program's round from `dice` until a fighter is at 3 LP or below,
// or `roundLimit` rounds have run.
FightLog playFightLog(const FightSetup& setup, Dice dice, std::int32_t roundLimit);

} // namespace kampf
