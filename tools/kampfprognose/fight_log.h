#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"
#include "engine/fight_history.h"
#include "forecast/fight_setup.h"

#include <cstdint>
#include <optional>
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
    bool table = false; // played with faces rolled at the table
};

// A round of a fight file as the log shows it.
LoggedRound loggedRound(const PlayedRound& round);

struct FightLog {
    std::vector<LoggedRound> rounds;
    bool lost1 = false;
    bool lost2 = false;
    bool cutOff = false; // neither had lost when the round limit was reached
};

// Plays one fight with the program's round from `dice` until a fighter is at 3 LP or below,
// or `roundLimit` rounds have run. It starts from `start` when given (a saved fight, going on
// with its round count and last damage), else from the setup's fresh session.
FightLog playFightLog(const FightSetup& setup, Dice dice, std::int32_t roundLimit,
                      const std::optional<CombatSession>& start = std::nullopt);

} // namespace kampf
