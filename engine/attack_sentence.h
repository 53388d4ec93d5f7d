#pragma once

#include "engine/combat_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace kampf {

// One German sentence per attack of a round, for people: the window's line under the forecast,
// the fight log's last columns, the web page's announcement and kampfprognose --verlauf say it
// the same way, e.g. "Kämpfer 1 greift an: Treffer (21 über Abwehr 12), Schaden 5 gegen RK 2:
// Kämpfer 2 verliert 5 AP und 3 LP".

// The sentence of `attackerNumber`'s (1 or 2) attack, from both fighters as the round left them
// and what the attack cost the defender.
std::string attackSentence(const FighterState& attacker, const FighterState& defender,
                           int attackerNumber, std::int32_t apLoss, std::int32_t lpLoss);

// Both sentences of a round, fighter 1's attack first: `before` and `after` are the fight right
// before and right after it.
std::array<std::string, 2> roundSentences(const CombatSession& before, const CombatSession& after);

} // namespace kampf
