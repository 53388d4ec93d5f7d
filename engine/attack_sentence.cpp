/*
 * Words the two attacks of a round in German. roundSentences works out what each fighter lost by
 * comparing the fight before and after, then calls attackSentence twice with the roles swapped;
 * that asks attackResult for the outcome and adds the cost through costText. Totals and damage are
 * read from the state after the round.
 */
#include "engine/attack_sentence.h"

#include "engine/round.h"
#include "engine/wrapping.h"

namespace kampf {
namespace {

std::string fighterName(int fighter) {
    return "Kämpfer " + std::to_string(fighter);
}

// AP are named even at zero once LP are lost: 0 and 3 give "verliert 0 AP und 3 LP", while 4 and 0
// give "verliert 4 AP".
std::string costText(std::int32_t apLoss, std::int32_t lpLoss) {
    if (apLoss == 0 && lpLoss == 0)
        return "kein Verlust";
    std::string text = "verliert " + std::to_string(apLoss) + " AP";
    if (lpLoss != 0)
        text += " und " + std::to_string(lpLoss) + " LP";
    return text;
}

} // namespace

std::string attackSentence(const FighterState& attacker, const FighterState& defender,
                           int attackerNumber, std::int32_t apLoss, std::int32_t lpLoss) {
    const std::string head = fighterName(attackerNumber) + " greift an: ";
    const std::string total = std::to_string(attacker.attackTotal);
    // Swaps 1 and 2, so the number must be one of these.
    const std::string target = fighterName(3 - attackerNumber);
    switch (attackResult(attacker, defender)) {
    case AttackResult::Missed:
        // A miss names no cost; the two losses passed in are ignored here.
        return head + "daneben (" + total + " ist nicht über 20)";
    case AttackResult::Parried:
        return head + "pariert (" + total + " ist nicht über Abwehr " +
               std::to_string(defender.defenceTotal) + "): " + target + " " +
               costText(apLoss, lpLoss);
    case AttackResult::Hit:
        break;
    }
    // The loss is not derived from damage and armour here but is the one passed in.
    return head + "Treffer (" + total + " über Abwehr " + std::to_string(defender.defenceTotal) +
           "), Schaden " + std::to_string(attacker.damage) + " gegen RK " +
           std::to_string(defender.armour) + ": " + target + " " + costText(apLoss, lpLoss);
}

std::array<std::string, 2> roundSentences(const CombatSession& before, const CombatSession& after) {
    // Each fighter's AP and LP change in a round only through the opponent's attack.
    const auto loss = [](const FighterState& was, const FighterState& is,
                         std::int32_t FighterState::*member) {
        // Before minus after, so a drop is positive: 12 LP down to 9 gives 3.
        return wrappingSub(was.*member, is.*member);
    };
    const FighterState& f1 = after.fighter1;
    const FighterState& f2 = after.fighter2;
    // Fighter 2's losses belong to fighter 1's sentence, and the other way round.
    return {attackSentence(f1, f2, 1, loss(before.fighter2, f2, &FighterState::ap),
                           loss(before.fighter2, f2, &FighterState::lp)),
            attackSentence(f2, f1, 2, loss(before.fighter1, f1, &FighterState::ap),
                           loss(before.fighter1, f1, &FighterState::lp))};
}

} // namespace kampf
