// A round with the faces rolled at the table: the same round as from the generator, with the
// generator left alone, and the fields that ask for the faces.
#include "engine/round.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace kampf {
namespace {

// Both fighters start with values that let attacks miss, be parried or hit, depending on the
// rolls. The fields go in by position, with the armour tenth and the damage after it.
CombatSession aFight() {
    CombatSession session;
    session.fighter1 = {30, 30, 14, 9, 0, 0, 50, 50, 50, 2, 0, 0, 0};
    session.fighter2 = {28, 28, 13, 8, 0, 0, 50, 50, 50, 1, 0, 0, 0};
    return session;
}

TEST(TableDice, ATableRoundWithTheGeneratorsFacesIsTheSameRoundAndLeavesTheGeneratorAlone) {
    struct Case {
        const char* code1;
        const char* code2;
    };
    // No code keeps the damage of the round before; the longest codes draw twelve faces.
    for (const Case& c : {Case{"1W6", "2W6"}, Case{"0", "4W6"}, Case{"2x(2W6-3)", "0"},
                          Case{"4W6-3", "2x(2W6-3)"}, Case{"0", "0"}}) {
        SCOPED_TRACE(std::string(c.code1) + " / " + c.code2);
        CombatSession generated = aFight();
        CombatSession table = aFight();
        Dice dice(987654321);
        // The two sessions are carried from round to round, so a difference in a field that only
        // matters later, such as kept damage, would still come out.
        for (int round = 0; round < 40; ++round) {
            const RoundDraw draw = playGeneratedRound(generated, dice, c.code1, c.code2);
            ASSERT_EQ(draw.source, RollSource::Generator);
            RoundDraw atTable = draw;
            // Only the source is changed; the faces recorded from the generator are used as if
            // they had been typed in.
            atTable.source = RollSource::Table;
            const Dice untouched = dice;
            playTableRound(table, atTable);
            // Compares the whole sessions, round count, rolls and net damage included, not just
            // the losses.
            ASSERT_EQ(table, generated) << "round " << round + 1;
            ASSERT_EQ(dice.state(), untouched.state());
        }
    }
}

TEST(TableDice, RecordingTheFacesDrawsExactlyAsTheBareGenerator) {
    CombatSession recorded = aFight();
    CombatSession bare = aFight();
    Dice recordedDice;
    Dice bareDice;
    for (int round = 0; round < 50; ++round) {
        const RoundDraw draw = playGeneratedRound(recorded, recordedDice, "3W6+3", "1W6-3");
        resolveRound(bare, bareDice, "3W6+3", "1W6-3");
        // Three damage dice for fighter 1, one for fighter 2 and the four W20. The modifiers +3
        // and -3 add no face.
        ASSERT_EQ(draw.count, 3 + 1 + 4);
        ASSERT_EQ(recorded, bare);
        ASSERT_EQ(recordedDice.state(), bareDice.state());
    }
}

TEST(TableDice, TheWorkedExampleFromTypedFaces) {
    CombatSession session;
    session.fighter1 = {15, 15, 18, 10, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    session.fighter2 = {15, 15, 17, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Faces are typed as they lie on the table, counting from 1: damage 2, damage 1 and 3, then
    // attack and defence 5 and 13 for fighter 1, 4 and 17 for fighter 2. The blanks around "3" and
    // "13" must be accepted.
    const auto read = readTableFaces("1W6", "2W6", {"2", "1", " 3", "5", "13 ", "4", "17"});
    // Has to be fatal, because std::get throws if the result holds an error instead.
    ASSERT_TRUE(std::holds_alternative<RoundDraw>(read));
    playTableRound(session, std::get<RoundDraw>(read));
    EXPECT_EQ(session.fighter1.damage, 2);
    EXPECT_EQ(session.fighter2.damage, 4);
    EXPECT_EQ(session.fighter2.lp, 13);
    EXPECT_EQ(session.fighter2.ap, 13);
    EXPECT_EQ(session.fighter1.lp, 15);
    EXPECT_EQ(session.fighter1.ap, 11);
}

TEST(TableDice, TheFieldsAreTheRoundsDiceInItsOwnOrder) {
    const auto names = [](std::string_view code1, std::string_view code2) {
        std::vector<std::string> result;
        for (const TableDie& die : tableDice(code1, code2))
            result.push_back(die.name + " (W" + std::to_string(die.sides) + ")");
        return result;
    };
    // All damage dice come first, fighter 1's before fighter 2's, and then each fighter's attack
    // and defence. Typed faces are matched to the fields by this position. The modifier in "1W6+1"
    // gives no field.
    EXPECT_EQ(names("1W6+1", "2W6"),
              (std::vector<std::string>{
                  "Kämpfer 1: Schaden, 1. W6 (W6)", "Kämpfer 2: Schaden, 1. W6 (W6)",
                  "Kämpfer 2: Schaden, 2. W6 (W6)", "Kämpfer 1: Angriff, W20 (W20)",
                  "Kämpfer 1: Abwehr, W20 (W20)", "Kämpfer 2: Angriff, W20 (W20)",
                  "Kämpfer 2: Abwehr, W20 (W20)"}));
    // A damage text that is no code rolls no damage dice.
    EXPECT_EQ(names("0", "1w6").size(), 4U);
    // Four damage dice for the two blows plus the four W20.
    EXPECT_EQ(names("2x(2W6-3)", "0").size(), 8U);
}

TEST(TableDice, ABadFaceIsRefusedNamingItsField) {
    // The typed texts, the index of the field that must be refused and a part of the message. With
    // "1W6" and "0" field 0 is the damage die and fields 1 to 4 are the W20.
    struct Case {
        std::vector<std::string> texts;
        std::size_t field;
        const char* message;
    };
    // Three kinds of refusal are told apart: no face, not a whole number, and out of range. A text
    // of blanks counts as no face, and so does a list that ends too early, as in the last row.
    // "99999999999" is too large for 32 bits but is still reported as out of range. The limits 6
    // and 20 themselves pass.
    const std::vector<Case> cases{
        {{"", "1", "1", "1", "1"}, 0, "Im Feld „Kämpfer 1: Schaden, 1. W6“ fehlt der Wurf"},
        {{"  ", "1", "1", "1", "1"}, 0, "fehlt der Wurf: er muss eine ganze Zahl von 1 bis 6"},
        {{"7", "1", "1", "1", "1"}, 0, "Der Wurf „7“ im Feld „Kämpfer 1: Schaden, 1. W6“ liegt"},
        {{"0", "1", "1", "1", "1"}, 0, "liegt außerhalb: er muss eine ganze Zahl von 1 bis 6"},
        {{"6", "21", "1", "1", "1"}, 1, "„21“ im Feld „Kämpfer 1: Angriff, W20“ liegt außerhalb"},
        {{"6", "20", "-1", "1", "1"}, 2, "„Kämpfer 1: Abwehr, W20“ liegt außerhalb"},
        {{"6", "20", "1", "2,5", "1"},
         3,
         "„2,5“ im Feld „Kämpfer 2: Angriff, W20“ ist keine ganze"},
        {{"6", "20", "1", "2", "zehn"}, 4, "„Kämpfer 2: Abwehr, W20“ ist keine ganze Zahl"},
        {{"6", "20", "1", "2", "99999999999"},
         4,
         "liegt außerhalb: er muss eine ganze Zahl von "
         "1 bis 20 sein."},
        {{"6", "20", "1", "2"}, 4, "„Kämpfer 2: Abwehr, W20“ fehlt der Wurf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto read = readTableFaces("1W6", "0", c.texts);
        ASSERT_TRUE(std::holds_alternative<TableDiceError>(read));
        const TableDiceError& error = std::get<TableDiceError>(read);
        EXPECT_EQ(error.field, c.field);
        // Searches for a part only, so a row can check the field name, the reason or the range
        // without repeating the full message.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(TableDice, AReplayedGeneratorRoundMustDrawItsOwnFaces) {
    CombatSession session = aFight();
    Dice dice(42);
    // The copy has to be taken before the round is played, since the replay must start from the
    // same session.
    const CombatSession before = session;
    const RoundDraw draw = playGeneratedRound(session, dice, "2W6", "1W6");

    CombatSession again = before;
    // The same seed puts the generator where it stood before the round; the replay then has to
    // reach the same session and the same generator state.
    Dice replay(42);
    EXPECT_TRUE(replayRound(again, replay, draw));
    EXPECT_EQ(again, session);
    EXPECT_EQ(replay.state(), dice.state());

    RoundDraw tampered = draw;
    // Index 4 is fighter 1's defence roll, after three damage faces and the attack roll. The
    // formula turns 7 into 8 and 20 into 1, so the face always changes but stays between 1 and 20.
    // The replay is thus refused for differing from the generator, not for an impossible face.
    tampered.faces[4] = static_cast<std::uint8_t>(tampered.faces[4] % 20 + 1);
    CombatSession third = before;
    Dice replay2(42);
    EXPECT_FALSE(replayRound(third, replay2, tampered));
}

} // namespace
} // namespace kampf
