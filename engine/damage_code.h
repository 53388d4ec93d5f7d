#pragma once

#include "engine/combat_state.h"
#include "engine/dice.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kampf {

class RecordingDice;
class TableDice;

// One of the closed set of dice codes a weapon's damage is written in: "1W6+1" is one
// six-sided die plus one. A code is matched as whole text, byte for byte.
struct DamageCode {
    std::string_view text;
    std::int32_t dice;
    std::int32_t modifier;
};

inline constexpr std::array<DamageCode, 19> kDamageCodes{{
    {"1W6-3", 1, -3}, {"1W6-2", 1, -2}, {"1W6-1", 1, -1}, {"1W6", 1, 0},        {"1W6+1", 1, 1},
    {"1W6+2", 1, 2},  {"1W6+3", 1, 3},  {"2W6-4", 2, -4}, {"2W6-2", 2, -2},     {"2W6-1", 2, -1},
    {"2W6", 2, 0},    {"2W6+1", 2, 1},  {"2W6+2", 2, 2},  {"2W6+3", 2, 3},      {"3W6", 3, 0},
    {"3W6+3", 3, 3},  {"4W6-3", 4, -3}, {"4W6", 4, 0},    {"2x(2W6-3)", 4, -6},
}};

// The code whose text equals `text` exactly, or nullptr when it is none of the 19
// (no trimming, no case folding). Allocates nothing.
const DamageCode* findDamageCode(std::string_view text);

// Rolls the fighter's weapon damage: for a known code its dice one after the other, each
// rollDie(6) + 1, summed with the modifier into `fighter.damage`. Any other text draws
// nothing and keeps the damage of the round before.
// The same with the faces written down, or with faces rolled at the table.
void rollDamage(Dice& dice, std::string_view codeText, FighterState& fighter);
void rollDamage(RecordingDice& dice, std::string_view codeText, FighterState& fighter);
void rollDamage(TableDice& dice, std::string_view codeText, FighterState& fighter);

} // namespace kampf
