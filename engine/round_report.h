#pragma once

#include "engine/combat_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kampf {

// Where one number of the report comes from: a fighter (1 or 2) and a field of its state.
// `name` is the field's name as scripts and logs spell it ("fighter1.lp").
struct ReportField {
    std::string_view name;
    int fighter;
    std::int32_t FighterState::*member;
};

// The 26 numbers in the order the event panel shows them: four blocks, each column with
// fighter 1 above fighter 2.
inline constexpr std::array<ReportField, 26> kReportFields{{
    {"fighter1.lp", 1, &FighterState::lp},
    {"fighter2.lp", 2, &FighterState::lp},
    {"fighter1.ap", 1, &FighterState::ap},
    {"fighter2.ap", 2, &FighterState::ap},
    {"fighter1.damage", 1, &FighterState::damage},
    {"fighter2.damage", 2, &FighterState::damage},
    {"fighter1.attackValue", 1, &FighterState::attackValue},
    {"fighter2.attackValue", 2, &FighterState::attackValue},
    {"fighter1.attackRoll", 1, &FighterState::attackRoll},
    {"fighter2.attackRoll", 2, &FighterState::attackRoll},
    {"fighter1.attackTotal", 1, &FighterState::attackTotal},
    {"fighter2.attackTotal", 2, &FighterState::attackTotal},
    {"fighter1.defenceValue", 1, &FighterState::defenceValue},
    {"fighter2.defenceValue", 2, &FighterState::defenceValue},
    {"fighter1.defenceRoll", 1, &FighterState::defenceRoll},
    {"fighter2.defenceRoll", 2, &FighterState::defenceRoll},
    {"fighter1.defenceTotal", 1, &FighterState::defenceTotal},
    {"fighter2.defenceTotal", 2, &FighterState::defenceTotal},
    {"fighter1.armour", 1, &FighterState::armour},
    {"fighter2.armour", 2, &FighterState::armour},
    {"fighter1.strength", 1, &FighterState::strength},
    {"fighter2.strength", 2, &FighterState::strength},
    {"fighter1.dexterity", 1, &FighterState::dexterity},
    {"fighter2.dexterity", 2, &FighterState::dexterity},
    {"fighter1.agility", 1, &FighterState::agility},
    {"fighter2.agility", 2, &FighterState::agility},
}};

// A fighter at this many LP or fewer has lost.
inline constexpr std::int32_t kLosingLp = 3;

// One round's output as plain data. Keeps a copy of both fighters and reads the 26 numbers
// through kReportFields when asked, and holds its line in a fixed buffer, so building a report
// allocates nothing.
class RoundReport {
public:
    static constexpr std::size_t kNumberCount = kReportFields.size();

    // Reads the session right after resolveRound; changes nothing in it.
    explicit RoundReport(const CombatSession& session);

    // The number at `index` (0 to 25) in the order of kReportFields.
    std::int32_t number(std::size_t index) const {
        const ReportField& field = kReportFields[index];
        return (field.fighter == 1 ? fighter1_ : fighter2_).*field.member;
    }
    std::array<std::int32_t, kNumberCount> numbers() const;

    // "Es ist die N Runde des Kampfes": a blank each side of the number, no full stop.
    std::string_view roundLine() const { return {roundLine_.data(), lineLength_}; }

    bool fighter1Lost() const { return fighter1_.lp <= kLosingLp; }
    bool fighter2Lost() const { return fighter2_.lp <= kLosingLp; }

private:
    FighterState fighter1_;
    FighterState fighter2_;
    std::array<char, 40> roundLine_; // long enough for the line with any 32-bit round number
    std::size_t lineLength_;
};

// Plain decimal with a leading minus for negative values, no grouping or padding. Writes at
// most 11 characters into `out` and returns how many.
std::size_t formatNumber(std::int32_t value, char* out);

} // namespace kampf
