#pragma once

#include <cstdint>

namespace kampf {

// One fighter's entered values and the rolls, totals and damage of the last round.
// The field order is part of the design: the report and the tests walk it as given.
struct FighterState {
    std::int32_t lp = 0;           // Lebenspunkte
    std::int32_t ap = 0;           // Ausdauerpunkte
    std::int32_t attackValue = 0;  // Erfolgswert Angriff
    std::int32_t defenceValue = 0; // Erfolgswert Abwehr
    std::int32_t attackTotal = 0;
    std::int32_t defenceTotal = 0;
    std::int32_t strength = 0;  // Stärke
    std::int32_t dexterity = 0; // Geschick
    std::int32_t agility = 0;   // Gewandheit, shown but used by no rule
    std::int32_t armour = 0;    // Rüstklasse
    std::int32_t damage = 0;
    std::int32_t attackRoll = 0;
    std::int32_t defenceRoll = 0;

    friend bool operator==(const FighterState&, const FighterState&) = default;
};

// The whole memory of a fight; the application holds exactly one for its whole run.
struct CombatSession {
    FighterState fighter1;
    FighterState fighter2;
    std::int32_t roundCount = 0;
    std::int32_t netDamageTo1 = 0;
    std::int32_t netDamageTo2 = 0;

    // A new fight: every field back to zero, the entered values included.
    void reset() { *this = CombatSession{}; }

    friend bool operator==(const CombatSession&, const CombatSession&) = default;
};

static_assert(sizeof(FighterState) == 13 * sizeof(std::int32_t));
static_assert(sizeof(CombatSession) == 29 * sizeof(std::int32_t));

} // namespace kampf
