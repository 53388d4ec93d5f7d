/*
 * Turns damage code texts into the list of dice a round needs and the players' typed texts into a
 * checked draw. tableDice sets the order, and readTableFaces walks that list, so a face's position
 * alone says which die it belongs to. Codes are kept in a draw as places in kDamageCodes, and two
 * small functions convert between place and text.
 */
#include "engine/round_dice.h"

#include "engine/damage_code.h"

#include <charconv>

namespace kampf {
namespace {

// This text is not in kDamageCodes, so a round played with it rolls no damage dice for that
// fighter.
constexpr std::string_view kNoCode = "0";

void addDamageDice(std::vector<TableDie>& dice, int fighterNumber, std::string_view codeText) {
    const DamageCode* code = findDamageCode(codeText);
    if (code == nullptr)
        return;
    for (std::int32_t i = 1; i <= code->dice; ++i)
        dice.push_back({"Kämpfer " + std::to_string(fighterNumber) + ": Schaden, " +
                            std::to_string(i) + ". W6",
                        6});
}

void addW20(std::vector<TableDie>& dice, int fighterNumber) {
    const std::string fighter = "Kämpfer " + std::to_string(fighterNumber);
    dice.push_back({fighter + ": Angriff, W20", 20});
    dice.push_back({fighter + ": Abwehr, W20", 20});
}

// Strips spaces and tabs only. The result points into the argument, which must outlive it.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string inQuotes(std::string_view text) {
    return "„" + std::string(text) + "“";
}

} // namespace

std::int8_t damageCodeIndex(std::string_view codeText) {
    const DamageCode* code = findDamageCode(codeText);
    // The pointer's distance from the start of the table is the place, so findDamageCode has to
    // return an element of kDamageCodes itself. "1W6" gives 3.
    return code == nullptr ? std::int8_t{-1} : static_cast<std::int8_t>(code - kDamageCodes.data());
}

std::string_view damageCodeText(std::int8_t index) {
    // The range is tested before the table is read, so a place of 19 or more gives "0" as well as
    // a negative one.
    return index < 0 || static_cast<std::size_t>(index) >= kDamageCodes.size()
               ? kNoCode
               : kDamageCodes[static_cast<std::size_t>(index)].text;
}

// This order must stay that of the draws in playRound, because TableDice hands out faces by
// position alone.
std::vector<TableDie> tableDice(std::string_view codeText1, std::string_view codeText2) {
    std::vector<TableDie> dice;
    addDamageDice(dice, 1, codeText1);
    addDamageDice(dice, 2, codeText2);
    addW20(dice, 1);
    addW20(dice, 2);
    return dice;
}

std::variant<RoundDraw, TableDiceError> readTableFaces(std::string_view codeText1,
                                                       std::string_view codeText2,
                                                       const std::vector<std::string>& texts) {
    const std::vector<TableDie> dice = tableDice(codeText1, codeText2);
    RoundDraw draw;
    draw.source = RollSource::Table;
    draw.codes = {damageCodeIndex(codeText1), damageCodeIndex(codeText2)};
    for (std::size_t i = 0; i < dice.size(); ++i) {
        const TableDie& die = dice[i];
        const std::string range =
            "eine ganze Zahl von 1 bis " + std::to_string(die.sides) + " sein";
        // With fewer texts than dice, the first die without one is reported as missing its roll.
        const std::string_view text = i < texts.size() ? trimmed(texts[i]) : std::string_view();
        if (text.empty())
            return TableDiceError{i, "Im Feld " + inQuotes(die.name) + " fehlt der Wurf: er muss " +
                                         range + "."};
        std::int32_t face = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), face);
        // For a W6, "7", "-1" and a number too big for 32 bits count as out of range. "3.5" stops
        // at the point and "+3" does not parse, so both fall to the next check.
        if (error == std::errc::result_out_of_range ||
            (error == std::errc{} && end == text.data() + text.size() &&
             (face < 1 || face > die.sides)))
            return TableDiceError{i, "Der Wurf " + inQuotes(text) + " im Feld " +
                                         inQuotes(die.name) + " liegt außerhalb: er muss " + range +
                                         "."};
        if (error != std::errc{} || end != text.data() + text.size())
            return TableDiceError{i, "Der Wurf " + inQuotes(text) + " im Feld " +
                                         inQuotes(die.name) + " ist keine ganze Zahl: er muss " +
                                         range + "."};
        // Two codes of four dice and four W20 make 12 faces, which just fills the array.
        draw.faces[draw.count++] = static_cast<std::uint8_t>(face);
    }
    return draw;
}

} // namespace kampf
