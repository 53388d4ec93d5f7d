#include "engine/round.h"

#include "engine/damage_code.h"
#include "engine/wrapping.h"

namespace kampf {
namespace {

constexpr std::int32_t kAttackThreshold = 20;

void rollAttackAndDefence(Dice& dice, FighterState& fighter) {
    fighter.attackRoll = dice.rollDie(20) + 1;
    fighter.defenceRoll = dice.rollDie(20) + 1;
    fighter.attackTotal = wrappingAdd(fighter.attackValue, fighter.attackRoll);
    fighter.defenceTotal = wrappingAdd(fighter.defenceValue, fighter.defenceRoll);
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
    if (attacker.damage > 0)
        defender.ap = wrappingSub(defender.ap, attacker.damage);
    if (result == AttackResult::Hit && netDamage > 0)
        defender.lp = wrappingSub(defender.lp, netDamage);
}

void resolveRound(CombatSession& session, Dice& dice, std::string_view codeText1,
                  std::string_view codeText2) {
    FighterState& f1 = session.fighter1;
    FighterState& f2 = session.fighter2;

    session.roundCount = wrappingAdd(session.roundCount, 1);
    rollDamage(dice, codeText1, f1);
    rollDamage(dice, codeText2, f2);
    rollAttackAndDefence(dice, f1);
    rollAttackAndDefence(dice, f2);
    session.netDamageTo1 = wrappingSub(f2.damage, f1.armour);
    session.netDamageTo2 = wrappingSub(f1.damage, f2.armour);
    applyAttack(f1, f2, session.netDamageTo2);
    applyAttack(f2, f1, session.netDamageTo1);
}

} // namespace kampf
