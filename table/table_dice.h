#pragma once

#include "engine/round_dice.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kampf::table {

// The part of a round's dice ("Würfe dieser Runde") that one fighter's device rolls: the same
// dice, names and order as the window's dialog, only this fighter's.
struct FighterDice {
    std::vector<std::size_t> places; // each die's place among all the round's dice
    std::vector<TableDie> dice;
};
FighterDice fighterDice(std::string_view codeText1, std::string_view codeText2, int fighter);

// Checks the texts a device sent for its fighter's dice with the round's own checks and German
// messages; nullopt when every text is a good face. The error's field is the place among the
// fighter's dice.
std::optional<TableDiceError> checkFighterFaces(std::string_view codeText1,
                                                std::string_view codeText2, int fighter,
                                                const std::vector<std::string>& texts);

} // namespace kampf::table
