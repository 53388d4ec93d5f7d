/*
 * Checks the JSON frames that tableFrame builds from a TableFrameInput, for fighter 0, who only
 * watches, or for the device rolling for fighter 1 or 2. The fixture plays 35 rounds with fixed
 * faces and records them in the input; a test may change the input before it asks for a frame. The
 * first option shows the fighters' values, the second the forecast. Hidden values are searched for
 * in the frame's raw text, so they are found under whatever key they might turn up.
 */
#include "table/table_view.h"

#include "engine/attack_sentence.h"
#include "engine/round.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kampf::table {
namespace {

using Json = nlohmann::json;

// A fight of a few rounds from typed faces, with values no other number of the fight has, so
// a test can look for them in a frame's text.
class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        FighterState one;
        one.lp = 40;
        one.ap = 40;
        one.attackValue = 4711;
        one.defenceValue = 4712;
        one.strength = 4713;
        one.dexterity = 4714;
        one.agility = 4715;
        one.armour = 4716;
        FighterState two = one;
        two.attackValue = 8811;
        two.defenceValue = 8812;
        two.strength = 8813;
        two.dexterity = 8814;
        two.agility = 8815;
        two.armour = 2; // low, so that fighter 1's hits cost LP
        session.fighter1 = one;
        session.fighter2 = two;
        // Six different faces, so a test can tell them apart: the third and fifth are the attack
        // rolls of fighters 1 and 2, expected in the frame as 15 and 9.
        for (int i = 0; i < 35; ++i)
            play({"3", "4", "15", "2", "9", "11"});
        // Only the last round gets devices, and it gets them before the rounds are recorded, so
        // the log has rows both with and without names.
        rounds.back().tableDevices = {"Anna", "Ben"};
        input.session = session;
        for (const PlayedRound& round : rounds)
            input.rounds.record(round);
        input.roundLine = "Es ist die 35 Runde des Kampfes";
        input.names = {"Anna", ""};
        input.damageTexts = {"1W6", "1W6+1"};
        input.forecastMessage = "Der Kampf ist entschieden.";
    }

    // The round takes the session before playTableRound changes it in place, and again afterwards,
    // since roundSentences compares the two states. Faces that cannot be read make std::get throw.
    void play(const std::vector<std::string>& texts) {
        const RoundDraw draw = std::get<RoundDraw>(readTableFaces("1W6", "1W6+1", texts));
        PlayedRound round{session, 0, {}, draw, {}};
        playTableRound(session, draw);
        round.after = session;
        rounds.push_back(round);
    }

    std::string frame(TableOptions options, int fighter,
                      std::optional<DiceRequest> dice = std::nullopt) {
        return tableFrame(input, options, fighter, dice, 9);
    }

    // The fight as played; input holds a copy made in SetUp, so a later change here does not reach
    // a frame.
    CombatSession session;
    std::vector<PlayedRound> rounds;
    TableFrameInput input;
};

// Finds part anywhere, even inside a longer number, which is why the fixture's values must be
// unusual: a chance match would fail a test for absence.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Frame, ShowsBothFightersTheLastRoundAndTheNewestLog) {
    // this-> is needed because the new variable frame already hides the method of that name within
    // its own initializer.
    const Json frame = Json::parse(this->frame({true, false}, 0));
    EXPECT_EQ(frame["art"], "ansicht");
    EXPECT_EQ(frame["stand"], 9);
    EXPECT_EQ(frame["rolle"], "schaut zu");
    EXPECT_EQ(frame["runde"], 35);
    EXPECT_EQ(frame["rundenzeile"], "Es ist die 35 Runde des Kampfes");
    const Json& one = frame["kaempferInfo"][0];
    EXPECT_EQ(one["name"], "Anna");
    EXPECT_EQ(one["titel"], "Kämpfer 1");
    EXPECT_EQ(one["lp"], session.fighter1.lp);
    EXPECT_EQ(one["lpStart"], 40);
    EXPECT_EQ(one["schaden"], "1W6");
    EXPECT_EQ(frame["kaempferInfo"][1]["name"], "");
    const Json& last = frame["letzteRunde"];
    EXPECT_EQ(last["runde"], 35);
    EXPECT_EQ(last["zahlen"][4]["titel"], "Angriff gewürfelt");
    EXPECT_EQ(last["zahlen"][4]["werte"], Json::array({15, 9}));
    EXPECT_EQ(last["zahlen"][3]["werte"], Json::array({4711, 8811}));
    const auto sentences = roundSentences(rounds.back().before, rounds.back().after);
    EXPECT_EQ(last["saetze"], Json::array({sentences[0], sentences[1]}));
    // The newest rounds of the log, every column.
    const Json& log = frame["verlauf"];
    EXPECT_EQ(log["runden"], 35);
    ASSERT_EQ(log["zeilen"].size(), kFrameLogRounds);
    // The log ends with round 35, so its first row is round 35 - kFrameLogRounds + 1; a limit of
    // 10 would make that 26.
    EXPECT_EQ(log["zeilen"][0][0], std::to_string(35 - kFrameLogRounds + 1));
    EXPECT_EQ(log["spalten"].size(), 31U);
    EXPECT_EQ(log["zeilen"].back()[28], "Tisch: Anna, Ben");
    EXPECT_EQ(log["zeilen"][0][28], "Tisch");
    EXPECT_FALSE(frame.contains("prognose"));
    EXPECT_FALSE(frame.contains("wuerfel"));
}

TEST_F(Frame, WhatTheGameMasterHidesIsNotInTheFrameAtAll) {
    const std::vector<std::string> ones{"4711", "4712", "4713", "4714", "4715", "4716"};
    // Fighter 2's armour is left out: a plain 2 stands in too many other numbers to be searched
    // for.
    const std::vector<std::string> twos{"8811", "8812", "8813", "8814", "8815"};
    const std::string viewer = frame({false, false}, 0);
    for (const auto& value : ones)
        EXPECT_FALSE(contains(viewer, value)) << value;
    for (const auto& value : twos)
        EXPECT_FALSE(contains(viewer, value)) << value;
    // Totals tell the values, the damage code tells the weapon, the sentences tell both.
    EXPECT_FALSE(contains(viewer, "1W6"));
    EXPECT_FALSE(contains(viewer, "greift an"));
    EXPECT_FALSE(contains(viewer, "gesamt K"));
    const Json parsed = Json::parse(viewer);
    // A hidden pair stays in its place as nulls, so the rows after it keep their index; the rolled
    // faces remain visible.
    EXPECT_EQ(parsed["letzteRunde"]["zahlen"][3]["werte"], Json::array({nullptr, nullptr}));
    EXPECT_EQ(parsed["letzteRunde"]["zahlen"][4]["werte"], Json::array({15, 9}));
    EXPECT_FALSE(parsed["letzteRunde"].contains("saetze"));
    // Hidden log columns are dropped, not blanked: 31 - 16 - 2 leaves 13.
    EXPECT_EQ(parsed["verlauf"]["spalten"].size(), 31U - 16U - 2U);

    // The device rolling for fighter 2 sees its own fighter's values, not the opponent's.
    const std::string second = frame({false, false}, 2);
    for (const auto& value : ones)
        EXPECT_FALSE(contains(second, value)) << value;
    for (const auto& value : twos)
        EXPECT_TRUE(contains(second, value)) << value;
    EXPECT_TRUE(contains(second, "1W6+1"));
    EXPECT_EQ(Json::parse(second)["rolle"], "würfelt für Kämpfer 2");

    // The counter-check: with the option on, the same numbers do appear, so not finding them above
    // means something.
    const std::string shown = frame({true, false}, 0);
    for (const auto& value : ones)
        EXPECT_TRUE(contains(shown, value)) << value;
}

TEST_F(Frame, TheForecastOnlyWhenAllowed) {
    EXPECT_FALSE(contains(frame({true, false}, 0), "entschieden"));
    EXPECT_EQ(Json::parse(frame({true, true}, 0))["prognose"]["meldung"],
              "Der Kampf ist entschieden.");
    ForecastText text;
    text.lines = {"Kämpfer 1 verliert: 10,0 %", "b", "c", "d", "e"};
    text.bars = {{"36", 0.5}};
    text.chartDescription = "36: 50,0 %";
    input.forecast = text;
    // Values hidden but forecast allowed: the two options work apart from each other.
    const Json forecast = Json::parse(frame({false, true}, 1))["prognose"];
    EXPECT_EQ(forecast["zeilen"][0], "Kämpfer 1 verliert: 10,0 %");
    EXPECT_EQ(forecast["diagramm"], "Der Kampf endet in Runde:");
    EXPECT_EQ(forecast["balken"][0]["label"], "36");
    EXPECT_EQ(forecast["beschreibung"], "36: 50,0 %");
}

TEST_F(Frame, TheDiceRequestGoesOnlyToItsFightersDevice) {
    const DiceRequest request{5, "2W6", "1W6"};
    EXPECT_FALSE(Json::parse(frame({true, true}, 0, request)).contains("wuerfel"));
    const Json dice = Json::parse(frame({true, true}, 2, request))["wuerfel"];
    EXPECT_EQ(dice["anfrage"], 5);
    // Fighter 2 has the code 1W6, which gives one damage die and two more fields, the last for
    // Abwehr. Fighter 1's 2W6 adds none.
    ASSERT_EQ(dice["felder"].size(), 3U);
    EXPECT_EQ(dice["felder"][0]["name"], "Kämpfer 2: Schaden, 1. W6");
    EXPECT_EQ(dice["felder"][0]["seiten"], 6);
    EXPECT_EQ(dice["felder"][2]["name"], "Kämpfer 2: Abwehr, W20");
    // One frame alone is the same as that device's among all three.
    const auto all = tableFrames(input, {false, true}, request, 9);
    for (int fighter = 0; fighter < 3; ++fighter)
        EXPECT_EQ(frame({false, true}, fighter, request), all[static_cast<std::size_t>(fighter)]);
}

TEST_F(Frame, ADecidedFightSaysWhoLostByName) {
    EXPECT_FALSE(Json::parse(frame({}, 0)).contains("ergebnis"));
    // The newest round as if it had left fighter 2 at 3 LP, and fighter 1 at `lp1`.
    const PlayedRound played = input.rounds.takeBack();
    const auto endWith = [&](std::int32_t lp1) {
        PlayedRound last = played;
        // Only the recorded round changes, not input.session, so the result must come from the
        // newest round's end state.
        last.after.fighter1.lp = lp1;
        last.after.fighter2.lp = 3;
        input.rounds.takeBack();
        input.rounds.record(last);
    };
    input.rounds.record(played);
    // 3 LP already count as lost and 20 do not. In the last case both have lost and both are
    // listed, fighter 2 by number for want of a name.
    const struct {
        std::array<std::string, 2> names;
        std::int32_t lp1;
        Json lines;
    } cases[] = {
        {{"Alrik", "Grimbold"}, 20, {"Grimbold hat verloren"}},
        {{"Alrik", ""}, 20, {"Kämpfer 2 hat verloren"}},
        {{"Alrik", ""}, -1, {"Alrik hat verloren", "Kämpfer 2 hat verloren"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.dump());
        input.names = c.names;
        endWith(c.lp1);
        for (int fighter = 0; fighter < 3; ++fighter) {
            const Json result = Json::parse(frame({}, fighter))["ergebnis"];
            EXPECT_EQ(result["titel"], "Kampfende");
            EXPECT_EQ(result["zeilen"], c.lines);
        }
    }
}

TEST(FrameBeforeTheFirstRound, HasNoLastRound) {
    TableFrameInput input;
    input.session.fighter1.lp = 20;
    // After "Neu" the window keeps its last round line; the table shows no round yet.
    input.roundLine = "Es ist die 12 Runde des Kampfes";
    const Json frame = Json::parse(tableFrame(input, {}, 0, std::nullopt, 1));
    EXPECT_TRUE(frame["letzteRunde"].is_null());
    EXPECT_EQ(frame["rundenzeile"], "");
    EXPECT_FALSE(frame.contains("ergebnis")); // fighter 2's LP of 0 are no loss before a round
    // With no round recorded, the starting LP are those of the session.
    EXPECT_EQ(frame["kaempferInfo"][0]["lpStart"], 20);
    EXPECT_TRUE(frame["verlauf"]["zeilen"].empty());
}

TEST(FrameInputOfTheDesk, CarriesTheFightAndTheRosterNames) {
    Desk desk;
    const KeptFighter kept{"Alrik",     initialPanel().numberTexts, 0, 3, std::nullopt, false,
                           std::nullopt};
    // Fighter 1 gets no roster entry, hence the empty first name below.
    desk.insertFighter(2, kept);
    desk.playRound();
    const TableFrameInput input = frameInput(desk);
    EXPECT_EQ(input.names, (std::array<std::string, 2>{"", "Alrik"}));
    EXPECT_EQ(input.rounds.size(), 1u);
    EXPECT_EQ(input.session, desk.session());
    EXPECT_EQ(input.damageTexts, desk.view().damageTexts);
    EXPECT_EQ(Json::parse(tableFrame(input, {}, 0, std::nullopt, 1))["kaempferInfo"][1]["name"],
              "Alrik");
}

} // namespace
} // namespace kampf::table
