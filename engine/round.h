#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"
#include "engine/round_dice.h"

#include <string_view>

namespace kampf {

// Plays one combat round on `session`: counts it, rolls both fighters' damage from their
// code texts, draws fighter 1's attack and defence, then fighter 2's, and applies fighter 1's
// attack and then fighter 2's. The order of the draws is fixed: it decides which number of
// the generator's sequence goes where. The round checks nothing first and never fails;
// every sum wraps around in 32 bits. The dice come from a source: the generator, the
// generator with its faces written down, or the faces rolled at the table. All three are the
// same round.
void resolveRound(CombatSession& session, Dice& dice, std::string_view codeText1,
                  std::string_view codeText2);
void resolveRound(CombatSession& session, RecordingDice& dice, std::string_view codeText1,
                  std::string_view codeText2);
void resolveRound(CombatSession& session, TableDice& dice, std::string_view codeText1,
                  std::string_view codeText2);

// A round from the generator, with what it rolled written down (source, codes and faces).
RoundDraw playGeneratedRound(CombatSession& session, Dice& dice, std::string_view codeText1,
                             std::string_view codeText2);

// A round with the faces of a table draw (see readTableFaces) and the draw's codes. The
// generator is not touched.
void playTableRound(CombatSession& session, const RoundDraw& draw);

// Plays `draw` again: a table round with its faces, a generator round from `dice`. Returns
// false, with `session` and `dice` in an unspecified state, when the round does not draw
// exactly the draw's faces (a generator round whose faces the generator does not give, or a
// draw whose number of faces does not fit its codes).
bool replayRound(CombatSession& session, Dice& dice, const RoundDraw& draw);

// How one attack of a round went, read from the totals: 20 or less misses; over 20 and over
// the defender's defence total hits; over 20 but not over the defence is parried.
enum class AttackResult { Missed, Parried, Hit };
AttackResult attackResult(const FighterState& attacker, const FighterState& defender);

// The attack rule for one attacker against its defender. An attack total of 20 or less
// misses; over 20 it costs the defender AP by the full damage (if over 0), and if it also
// beats the defence total it is a hit and costs LP by the net damage (if over 0).
void applyAttack(const FighterState& attacker, FighterState& defender, std::int32_t netDamage);

} // namespace kampf
