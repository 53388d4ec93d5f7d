// Plays one round on an arbitrary session with arbitrary code texts and checks every result
// against the rules computed independently, in 64-bit arithmetic reduced to 32 bits.

#include "engine/damage_code.h"
#include "engine/round.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using namespace kampf;

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Goes through unsigned types to reduce modulo 2^32: 2147483647 + 1, summed in 64 bits, becomes
// -2147483648.
std::int32_t wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

FighterState consumeFighter(FuzzedDataProvider& data) {
    FighterState f;
    // The order of this list decides which input bytes reach which field, so changing it gives
    // saved inputs another meaning. No value is ruled out: negative armour and damage occur too.
    for (std::int32_t* field : {&f.lp, &f.ap, &f.attackValue, &f.defenceValue, &f.attackTotal,
                                &f.defenceTotal, &f.strength, &f.dexterity, &f.agility, &f.armour,
                                &f.damage, &f.attackRoll, &f.defenceRoll})
        *field = data.ConsumeIntegral<std::int32_t>();
    return f;
}

// The code a text names, found the plain way: whole-text comparison with each code in turn.
const DamageCode* codeNamed(const std::string& text) {
    for (const DamageCode& code : kDamageCodes)
        if (text == code.text)
            return &code;
    return nullptr;
}

// The expected damage after rolling `code`: unchanged for no code, else within its range.
void checkDamage(const std::string& code, std::int32_t before, std::int32_t after) {
    const DamageCode* known = codeNamed(code);
    // Compared as pointers: the engine must find the very same table entry, or none for an unknown
    // text.
    check(findDamageCode(code) == known);
    if (known == nullptr) {
        check(after == before);
        return;
    }
    // Each die shows 1 to 6, so 2 dice with modifier 3 give 5 to 15.
    check(after >= known->dice + known->modifier);
    check(after <= 6 * known->dice + known->modifier);
}

// What the attack rule does to the defender, computed without the engine's helpers.
void checkAttack(const FighterState& attacker, const FighterState& defenderBefore,
                 const FighterState& defenderAfter) {
    // This difference wraps as well: damage 2147483647 against armour -1 gives -2147483648, which
    // then costs no lp.
    const std::int64_t netDamage = wrap(std::int64_t{attacker.damage} - defenderBefore.armour);
    std::int32_t ap = defenderBefore.ap;
    std::int32_t lp = defenderBefore.lp;
    // A total of 20 or less changes nothing. Above it, positive damage comes off ap in full, while
    // lp loses the net damage, and only if the attack exceeds the defence; a tie is not enough.
    // Attack 25 against defence 22 with damage 10 and armour 4 takes 10 from ap and 6 from lp.
    if (attacker.attackTotal > 20) {
        if (attacker.damage > 0)
            ap = wrap(std::int64_t{ap} - attacker.damage);
        if (attacker.attackTotal > defenderAfter.defenceTotal && netDamage > 0)
            lp = wrap(std::int64_t{lp} - netDamage);
    }
    check(defenderAfter.ap == ap);
    check(defenderAfter.lp == lp);
}

void checkRolls(const FighterState& before, const FighterState& after) {
    check(after.attackRoll >= 1 && after.attackRoll <= 20);
    check(after.defenceRoll >= 1 && after.defenceRoll <= 20);
    // The totals build on the entered values and this round's rolls, not on the totals left in the
    // session before.
    check(after.attackTotal == wrap(std::int64_t{before.attackValue} + after.attackRoll));
    check(after.defenceTotal == wrap(std::int64_t{before.defenceValue} + after.defenceRoll));
    // The entered values stay as they were.
    check(after.attackValue == before.attackValue && after.defenceValue == before.defenceValue);
    check(after.strength == before.strength && after.dexterity == before.dexterity);
    check(after.agility == before.agility && after.armour == before.armour);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    CombatSession before;
    before.fighter1 = consumeFighter(data);
    before.fighter2 = consumeFighter(data);
    before.roundCount = data.ConsumeIntegral<std::int32_t>();
    before.netDamageTo1 = data.ConsumeIntegral<std::int32_t>();
    before.netDamageTo2 = data.ConsumeIntegral<std::int32_t>();
    Dice dice(data.ConsumeIntegral<std::uint64_t>());
    const std::string code1 = data.ConsumeRandomLengthString(16);
    // Takes all the bytes that are left, so it has to be read last.
    const std::string code2 = data.ConsumeRemainingBytesAsString();

    CombatSession after = before;
    resolveRound(after, dice, code1, code2);

    check(after.roundCount == wrap(std::int64_t{before.roundCount} + 1));
    checkDamage(code1, before.fighter1.damage, after.fighter1.damage);
    checkDamage(code2, before.fighter2.damage, after.fighter2.damage);
    checkRolls(before.fighter1, after.fighter1);
    checkRolls(before.fighter2, after.fighter2);
    // Net damage is recorded whether or not the attack hit, from the damage as it stands after
    // this round's roll.
    check(after.netDamageTo1 == wrap(std::int64_t{after.fighter2.damage} - before.fighter1.armour));
    check(after.netDamageTo2 == wrap(std::int64_t{after.fighter1.damage} - before.fighter2.armour));
    // The attacker comes from after the round, where its total and damage are settled; the
    // defender's starting ap and lp come from before. The attacker's lp plays no part, so a
    // fighter brought below zero in this round still strikes back.
    checkAttack(after.fighter1, before.fighter2, after.fighter2);
    checkAttack(after.fighter2, before.fighter1, after.fighter1);
    return 0;
}
