#pragma once

#include "engine/combat_state.h"

#include <array>
#include <string>

namespace kampf {

// One fighter as a fight starts: the values taken over from the panel (lp is the LP the fight
// starts with) and the damage text the round reads. "0" is the text of a fighter without a
// weapon; it is no damage code, so the damage stays at the 0 of a fresh session.
struct FighterSetup {
    FighterState values;
    std::string damageText = "0";
};

// Both fighters; fighter 1 first.
struct FightSetup {
    std::array<FighterSetup, 2> fighters;

    // A fresh session holding both fighters' values, as after "Werte übernehmen" on both
    // panels of a new fight.
    CombatSession session() const {
        CombatSession session;
        session.fighter1 = fighters[0].values;
        session.fighter2 = fighters[1].values;
        return session;
    }
};

} // namespace kampf
