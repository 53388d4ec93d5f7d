#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"

#include <string_view>

namespace kampf {

// Plays one combat round on `session`: counts it, rolls both fighters' damage from their
// code texts, draws fighter 1's attack and defence, then fighter 2's, and applies fighter 1's
// attack and then fighter 2's. The order of the draws is fixed: it decides which number of
// the generator's sequence goes where. The round checks nothing first and never fails;
// every sum wraps around in 32 bits.
void resolveRound(CombatSession& session, Dice& dice, std::string_view codeText1,
                  std::string_view codeText2);

// How one attack of a round went, read from the totals: 20 or less misses; over 20 and over
// the defender's defence total hits; over 20 but not over the defence is parried.
enum class AttackResult { Missed, Parried, Hit };
AttackResult attackResult(const FighterState& attacker, const FighterState& defender);

// The attack rule for one attacker against its defender. An attack total of 20 or less
// misses; over 20 it costs the defender AP by the full damage (if over 0), and if it also
// beats the defence total it is a hit and costs LP by the net damage (if over 0).
void applyAttack(const FighterState& attacker, FighterState& defender, std::int32_t netDamage);

} // namespace kampf
