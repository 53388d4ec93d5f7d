#include "table/table_dice.h"

#include <algorithm>

namespace kampf::table {

namespace {

// The round draws fighter 1's damage dice, fighter 2's, then two W20 for each fighter.
constexpr std::size_t kW20PerFighter = 2;

} // namespace

FighterDice fighterDice(std::string_view codeText1, std::string_view codeText2, int fighter) {
    const std::vector<TableDie> all = tableDice(codeText1, codeText2);
    // How many damage dice each fighter rolls, from the round's own list.
    const std::size_t damage1 = tableDice(codeText1, "0").size() - 2 * kW20PerFighter;
    const std::size_t damage2 = all.size() - damage1 - 2 * kW20PerFighter;
    FighterDice result;
    const auto take = [&](std::size_t first, std::size_t count) {
        for (std::size_t i = first; i < first + count; ++i) {
            result.places.push_back(i);
            result.dice.push_back(all[i]);
        }
    };
    if (fighter == 1) {
        take(0, damage1);
        take(damage1 + damage2, kW20PerFighter);
    } else if (fighter == 2) {
        take(damage1, damage2);
        take(damage1 + damage2 + kW20PerFighter, kW20PerFighter);
    }
    return result;
}

std::optional<TableDiceError> checkFighterFaces(std::string_view codeText1,
                                                std::string_view codeText2, int fighter,
                                                const std::vector<std::string>& texts) {
    const FighterDice mine = fighterDice(codeText1, codeText2, fighter);
    const std::size_t all = tableDice(codeText1, codeText2).size();
    // The other fighter's fields hold a good face, so the round's check can only stop at one
    // of this fighter's fields, with its own message.
    std::vector<std::string> round(all, "1");
    for (std::size_t i = 0; i < mine.places.size(); ++i)
        round[mine.places[i]] = i < texts.size() ? texts[i] : std::string();
    auto result = readTableFaces(codeText1, codeText2, round);
    if (const auto* error = std::get_if<TableDiceError>(&result)) {
        const auto place = std::find(mine.places.begin(), mine.places.end(), error->field);
        return TableDiceError{static_cast<std::size_t>(place - mine.places.begin()),
                              error->message};
    }
    if (texts.size() != mine.dice.size())
        return TableDiceError{0, "Die Runde braucht " + std::to_string(mine.dice.size()) +
                                     " Würfe von Kämpfer " + std::to_string(fighter) + "."};
    return std::nullopt;
}

} // namespace kampf::table
