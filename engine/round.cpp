/*
 * Plays a combat round on a session and can play it again from a written-down draw. The public
 * overloads of resolveRound go through one template, so the source of the dice changes nothing but
 * the faces. Inside it the damage, the rolls and the net damage are settled before either attack
 * is applied. playGeneratedRound wraps the generator to keep the faces, and replayRound feeds the
 * same path and tells whether the faces match.
 */
#include "engine/round.h"

#include "engine/damage_code.h"
#include "engine/wrapping.h"

#include <algorithm>

namespace kampf {
namespace {

// The total has to be above this: 20 misses, 21 is the first that can reach the defender.
constexpr std::int32_t kAttackThreshold = 20;

template <typename Source> void rollAttackAndDefence(Source& dice, FighterState& fighter) {
    // rollDie gives 0 to 19, so 1 is added. An attack value of 12 with a roll of 9 gives a total
    // of 21.
    fighter.attackRoll = dice.rollDie(20) + 1;
    fighter.defenceRoll = dice.rollDie(20) + 1;
    fighter.attackTotal = wrappingAdd(fighter.attackValue, fighter.attackRoll);
    fighter.defenceTotal = wrappingAdd(fighter.defenceValue, fighter.defenceRoll);
}

// The one round, whatever the dice come from.
template <typename Source>
void playRound(CombatSession& session, Source& dice, std::string_view codeText1,
               std::string_view codeText2) {
    FighterState& f1 = session.fighter1;
    FighterState& f2 = session.fighter2;

    session.roundCount = wrappingAdd(session.roundCount, 1);
    rollDamage(dice, codeText1, f1);
    rollDamage(dice, codeText2, f2);
    rollAttackAndDefence(dice, f1);
    rollAttackAndDefence(dice, f2);
    // Each side's net damage is the opponent's damage less its own armour and may be zero or
    // negative; applyAttack ignores it then.
    session.netDamageTo1 = wrappingSub(f2.damage, f1.armour);
    session.netDamageTo2 = wrappingSub(f1.damage, f2.armour);
    // Both attacks count whichever comes first: applyAttack changes only AP and LP, and
    // attackResult reads only the totals.
    applyAttack(f1, f2, session.netDamageTo2);
    applyAttack(f2, f1, session.netDamageTo1);
}

} // namespace

AttackResult attackResult(const FighterState& attacker, const FighterState& defender) {
    if (attacker.attackTotal <= kAttackThreshold)
        return AttackResult::Missed;
    return attacker.attackTotal > defender.defenceTotal ? AttackResult::Hit : AttackResult::Parried;
}

void applyAttack(const FighterState& attacker, FighterState& defender, std::int32_t netDamage) {
    const AttackResult result = attackResult(attacker, defender);
    if (result == AttackResult::Missed)
        return;
    // With damage 7 and armour 3, a parried attack costs 7 AP, and a hit costs 7 AP and 4 LP.
    if (attacker.damage > 0)
        defender.ap = wrappingSub(defender.ap, attacker.damage);
    if (result == AttackResult::Hit && netDamage > 0)
        defender.lp = wrappingSub(defender.lp, netDamage);
}

void resolveRound(CombatSession& session, Dice& dice, std::string_view codeText1,
                  std::string_view codeText2) {
    playRound(session, dice, codeText1, codeText2);
}

void resolveRound(CombatSession& session, RecordingDice& dice, std::string_view codeText1,
                  std::string_view codeText2) {
    playRound(session, dice, codeText1, codeText2);
}

void resolveRound(CombatSession& session, TableDice& dice, std::string_view codeText1,
                  std::string_view codeText2) {
    playRound(session, dice, codeText1, codeText2);
}

RoundDraw playGeneratedRound(CombatSession& session, Dice& dice, std::string_view codeText1,
                             std::string_view codeText2) {
    RoundDraw draw;
    // The codes are noted here because RecordingDice only writes faces and their count.
    draw.codes = {damageCodeIndex(codeText1), damageCodeIndex(codeText2)};
    RecordingDice recording(dice, draw);
    resolveRound(session, recording, codeText1, codeText2);
    return draw;
}

void playTableRound(CombatSession& session, const RoundDraw& draw) {
    TableDice table(draw);
    resolveRound(session, table, damageCodeText(draw.codes[0]), damageCodeText(draw.codes[1]));
}

bool replayRound(CombatSession& session, Dice& dice, const RoundDraw& draw) {
    const std::string_view code1 = damageCodeText(draw.codes[0]);
    const std::string_view code2 = damageCodeText(draw.codes[1]);
    if (draw.source == RollSource::Table) {
        TableDice table(draw);
        resolveRound(session, table, code1, code2);
        // Too few faces would be filled up with ones and too many left over, so the number asked
        // for must equal the count.
        return table.used() == draw.count;
    }
    RoundDraw drawn;
    RecordingDice recording(dice, drawn);
    resolveRound(session, recording, code1, code2);
    // The counts are compared first, so that std::equal stays within faces both draws really have.
    return drawn.count == draw.count &&
           std::equal(drawn.faces.begin(), drawn.faces.begin() + drawn.count, draw.faces.begin());
}

} // namespace kampf
