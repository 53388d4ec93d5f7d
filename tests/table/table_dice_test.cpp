/*
 * Checks how a round's dice are shared between the two fighters and how one fighter's typed faces
 * are checked. `places` maps a fighter's own dice to their positions in the whole round: first the
 * damage dice of fighter 1, then those of fighter 2, then attack and defence of fighter 1, then of
 * fighter 2. A damage code of "0" adds no dice, and later positions move up.
 */
#include "table/table_dice.h"

#include <gtest/gtest.h>

namespace kampf::table {
namespace {

std::vector<std::string> names(const FighterDice& dice) {
    std::vector<std::string> result;
    for (const TableDie& die : dice.dice)
        result.push_back(die.name);
    return result;
}

TEST(FighterDice, EachFighterGetsItsOwnDiceOfTheRoundInTheRoundsOrder) {
    // Fighter 1 rolls 2W6, fighter 2 1W6: the round's order is 1's W6, 2's W6, 1's W20, 2's W20.
    const FighterDice first = fighterDice("2W6", "1W6+1", 1);
    EXPECT_EQ(names(first),
              (std::vector<std::string>{"Kämpfer 1: Schaden, 1. W6", "Kämpfer 1: Schaden, 2. W6",
                                        "Kämpfer 1: Angriff, W20", "Kämpfer 1: Abwehr, W20"}));
    // 2W6 takes places 0 and 1 and the other fighter's W6 takes 2, so this fighter's two W20
    // follow at 3 and 4.
    EXPECT_EQ(first.places, (std::vector<std::size_t>{0, 1, 3, 4}));
    const FighterDice second = fighterDice("2W6", "1W6+1", 2);
    // The +1 of the damage code is no die, so a single W6 stands at place 2 before the two W20.
    EXPECT_EQ(second.places, (std::vector<std::size_t>{2, 5, 6}));
    EXPECT_EQ(second.dice[0].sides, 6);
    EXPECT_EQ(second.dice[2].name, "Kämpfer 2: Abwehr, W20");
    // A fighter without a damage code rolls only its W20.
    EXPECT_EQ(fighterDice("0", "1W6", 1).places, (std::vector<std::size_t>{1, 2}));
}

TEST(FighterDice, ChecksWithTheRoundsOwnMessages) {
    // Blanks around a number are accepted, as in " 1 ".
    EXPECT_EQ(checkFighterFaces("2W6", "1W6", 1, {"6", "1", "20", " 1 "}), std::nullopt);
    // `field` counts from 0 within the fighter's own dice, while the message counts from 1: field
    // 1 is "2. W6".
    struct Case {
        int fighter;
        std::vector<std::string> texts;
        std::size_t field;
        std::string message;
    };
    // A list that is too short is reported at the first missing field, just like an empty text.
    // One that is too long has no field to blame, so it gives the expected count and field 0.
    const std::vector<Case> cases{
        {1,
         {"6", "7", "20", "1"},
         1,
         "Der Wurf „7“ im Feld „Kämpfer 1: Schaden, 2. W6“ liegt außerhalb: er muss eine ganze "
         "Zahl von 1 bis 6 sein."},
        {2,
         {"3", "", "4"},
         1,
         "Im Feld „Kämpfer 2: Angriff, W20“ fehlt der Wurf: er muss eine ganze Zahl von 1 bis 20 "
         "sein."},
        {2,
         {"3", "4"},
         2,
         "Im Feld „Kämpfer 2: Abwehr, W20“ fehlt der Wurf: er muss eine ganze Zahl von 1 bis 20 "
         "sein."},
        {2,
         {"3", "4", "x"},
         2,
         "Der Wurf „x“ im Feld „Kämpfer 2: Abwehr, W20“ ist keine ganze Zahl: er muss eine ganze "
         "Zahl von 1 bis 20 sein."},
        {2, {"3", "4", "5", "6"}, 0, "Die Runde braucht 3 Würfe von Kämpfer 2."},
    };
    for (const Case& c : cases) {
        const auto error = checkFighterFaces("2W6", "1W6", c.fighter, c.texts);
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(error->field, c.field);
        EXPECT_EQ(error->message, c.message);
    }
}

} // namespace
} // namespace kampf::table
