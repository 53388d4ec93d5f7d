#include "engine/damage_code.h"

#include "engine/round_dice.h"

#include <cstddef>
#include <cstring>

namespace kampf {
namespace {

// Every code but one has the shape "kW6" or "kW6" + sign + digit, with k from 1 to 4: such a
// text is checked byte by byte and its dice count and modifier pick the code from a small
// table. The one other code, "2x(2W6-3)", is compared whole. No allocation and no library call
// per text (the fixed-size compare becomes two loads).
constexpr unsigned kMaxDice = 4;
constexpr unsigned kModifierSlots = 19; // modifiers -9 to +9, slot 9 is none

constexpr std::size_t slotOf(unsigned dice, int modifier) {
    return (dice - 1) * kModifierSlots + static_cast<unsigned>(modifier + 9);
}

// The value of a decimal digit; any other byte gives 10 or more (below '0' it wraps around).
constexpr unsigned digitOf(char c) {
    return static_cast<unsigned char>(c) - unsigned{'0'};
}

// Which code a dice count and modifier mean, as an index into kDamageCodes; -1 for none.
constexpr auto kByShape = [] {
    std::array<std::int8_t, kMaxDice * kModifierSlots> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < kDamageCodes.size(); ++i) {
        const DamageCode& code = kDamageCodes[i];
        if (code.text.size() == 3 || code.text.size() == 5) // the "2x(...)" code is not here
            table[slotOf(static_cast<unsigned>(code.dice), code.modifier)] =
                static_cast<std::int8_t>(i);
    }
    return table;
}();

constexpr std::string_view kTwoBlows = "2x(2W6-3)";
constexpr std::size_t kTwoBlowsIndex = kDamageCodes.size() - 1;
static_assert(kDamageCodes[kTwoBlowsIndex].text == kTwoBlows);

const DamageCode* byShape(unsigned dice, int modifier) {
    const std::int8_t index = kByShape[slotOf(dice, modifier)];
    return index < 0 ? nullptr : &kDamageCodes[static_cast<std::size_t>(index)];
}

// The body of findDamageCode, here so that rollDamage, which runs twice every round, has it
// inline rather than behind a call.
inline const DamageCode* lookUp(std::string_view text) {
    const char* t = text.data();
    switch (text.size()) {
    case 3:
    case 5: {
        const unsigned dice = digitOf(t[0]);
        if (dice - 1 >= kMaxDice || t[1] != 'W' || t[2] != '6')
            return nullptr;
        if (text.size() == 3)
            return byShape(dice, 0);
        // A modifier is a sign and one digit from 1 to 9 ("1W6+0" is no code).
        const unsigned digit = digitOf(t[4]);
        if (digit - 1 >= 9 || (t[3] != '+' && t[3] != '-'))
            return nullptr;
        const int modifier = static_cast<int>(digit);
        return byShape(dice, t[3] == '+' ? modifier : -modifier);
    }
    case kTwoBlows.size():
        return std::memcmp(t, kTwoBlows.data(), kTwoBlows.size()) == 0
                   ? &kDamageCodes[kTwoBlowsIndex]
                   : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

const DamageCode* findDamageCode(std::string_view text) {
    return lookUp(text);
}

namespace {

template <typename Source>
void rollDamageFrom(Source& dice, std::string_view codeText, FighterState& fighter) {
    const DamageCode* code = lookUp(codeText);
    if (code == nullptr)
        return;
    std::int32_t sum = code->modifier;
    for (std::int32_t i = 0; i < code->dice; ++i)
        sum += dice.rollDie(6) + 1;
    fighter.damage = sum;
}

} // namespace

void rollDamage(Dice& dice, std::string_view codeText, FighterState& fighter) {
    rollDamageFrom(dice, codeText, fighter);
}

void rollDamage(RecordingDice& dice, std::string_view codeText, FighterState& fighter) {
    rollDamageFrom(dice, codeText, fighter);
}

void rollDamage(TableDice& dice, std::string_view codeText, FighterState& fighter) {
    rollDamageFrom(dice, codeText, fighter);
}

} // namespace kampf
