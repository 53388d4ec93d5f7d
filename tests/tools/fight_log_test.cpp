/*
 * Plays whole fights with seeded dice and checks both the recorded rounds and the text or JSON
 * written from them. Each test takes the same path: arguments are parsed into options,
 * playFightLog turns fight, dice and round limit into a log, and writeFightLog prints it. The
 * exact numbers hold only while the default seed and the order in which a round draws its dice
 * stay the same.
 */
#include "tools/kampfprognose/fight_log.h"

#include "engine/round.h"
#include "tools/kampfprognose/options.h"
#include "tools/kampfprognose/report.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kampf {
namespace {

// The worked example: from the program's fixed start its first round is fully known.
const std::vector<std::string_view> kWorkedExample{
    "--lp1", "15",         "--ap1",      "15",         "--angriff1", "18",    "--abwehr1",
    "10",    "--rk1",      "1",          "--schaden1", "1W6",        "--lp2", "15",
    "--ap2", "15",         "--angriff2", "17",         "--abwehr2",  "3",     "--rk2",
    "0",     "--schaden2", "2W6",        "--verlauf"};

ForecastOptions parsed(std::vector<std::string_view> args) {
    auto result = parseForecastOptions(args, 1);
    // This check only records a failure; with a parse error in `result`, std::get throws and ends
    // the test.
    EXPECT_TRUE(std::holds_alternative<ForecastOptions>(result));
    return std::get<ForecastOptions>(result);
}

TEST(FightLog, FromTheFixedStartTheWorkedExampleIsTheFirstRound) {
    const ForecastOptions options = parsed(kWorkedExample);
    const FightLog log = playFightLog(options.fight, Dice(options.seed), options.roundLimit);
    ASSERT_FALSE(log.rounds.empty());
    const CombatSession& s = log.rounds[0].after;
    EXPECT_EQ(s.roundCount, 1);
    EXPECT_EQ(s.fighter1.damage, 2);
    EXPECT_EQ(s.fighter2.damage, 4);
    // Totals are value plus roll: 18 + 5 = 23 and 10 + 13 = 23 for fighter 1, 17 + 4 = 21 and 3 +
    // 17 = 20 for fighter 2. An attack hits only above the other's defence, so 23 beats 20 while
    // 21 fails against 23.
    EXPECT_EQ(s.fighter1.attackTotal, 23);
    EXPECT_EQ(s.fighter1.defenceTotal, 23);
    EXPECT_EQ(s.fighter2.attackTotal, 21);
    EXPECT_EQ(s.fighter2.defenceTotal, 20);
    EXPECT_EQ(attackResult(s.fighter1, s.fighter2), AttackResult::Hit);
    EXPECT_EQ(attackResult(s.fighter2, s.fighter1), AttackResult::Parried);
    // The hit for 2 against armour 0 takes 2 LP and 2 AP from fighter 2, 15 to 13 each. The
    // parried blow for 4 costs fighter 1 only AP, 15 to 11.
    EXPECT_EQ(
        std::vector<std::int32_t>({s.fighter1.lp, s.fighter1.ap, s.fighter2.lp, s.fighter2.ap}),
        std::vector<std::int32_t>({15, 11, 13, 13}));

    std::ostringstream text;
    writeFightLog(text, options, log);
    const std::string out = text.str();
    // Cutting out the first round keeps a matching line from a later round from passing for it.
    const std::string round1 =
        out.substr(out.find("Runde 1\n"), out.find("Runde 2\n") - out.find("Runde 1\n"));
    EXPECT_NE(round1.find("Kämpfer 1   18 + 5 = 23   10 + 13 = 23   2 (1W6)   15   11"),
              std::string::npos)
        << round1;
    EXPECT_NE(round1.find("Kämpfer 2   17 + 4 = 21    3 + 17 = 20   4 (2W6)   13   13"),
              std::string::npos)
        << round1;
    EXPECT_NE(round1.find("Kämpfer 1 greift an: Treffer (23 über Abwehr 20), Schaden 2 gegen "
                          "RK 0: Kämpfer 2 verliert 2 AP und 2 LP"),
              std::string::npos)
        << round1;
    EXPECT_NE(round1.find("Kämpfer 2 greift an: pariert (21 ist nicht über Abwehr 23): "
                          "Kämpfer 1 verliert 4 AP"),
              std::string::npos)
        << round1;
    // A log ends for exactly one reason: somebody lost, or the round limit cut it off.
    EXPECT_EQ(log.lost1 || log.lost2, !log.cutOff);
}

TEST(FightLog, JsonRoundsCarryTheReportsNumbersUnderTheEngineNames) {
    ForecastOptions options = parsed(kWorkedExample);
    options.json = true;
    std::ostringstream out;
    // With a limit of 1 the fight stops while both still stand, so "verloren" is empty and
    // "rundenlimitErreicht" is true. The whole output is compared, which also fixes the order of
    // the keys and the final newline.
    writeFightLog(out, options, playFightLog(options.fight, Dice(options.seed), 1));
    EXPECT_EQ(out.str(),
              "{\"seed\":22695478,\"runden\":[{\"runde\":1,\"fighter1.lp\":15,\"fighter2.lp\":13,"
              "\"fighter1.ap\":11,\"fighter2.ap\":13,\"fighter1.damage\":2,\"fighter2.damage\":4,"
              "\"fighter1.attackValue\":18,\"fighter2.attackValue\":17,\"fighter1.attackRoll\":5,"
              "\"fighter2.attackRoll\":4,\"fighter1.attackTotal\":23,\"fighter2.attackTotal\":21,"
              "\"fighter1.defenceValue\":10,\"fighter2.defenceValue\":3,"
              "\"fighter1.defenceRoll\":13,\"fighter2.defenceRoll\":17,"
              "\"fighter1.defenceTotal\":23,\"fighter2.defenceTotal\":20,\"fighter1.armour\":1,"
              "\"fighter2.armour\":0,\"fighter1.strength\":70,\"fighter2.strength\":70,"
              "\"fighter1.dexterity\":70,\"fighter2.dexterity\":70,\"fighter1.agility\":70,"
              "\"fighter2.agility\":70}],\"verloren\":[],\"rundenlimitErreicht\":true}\n");
}

// Each case gives the arguments, the number of rounds played and the text the report must end
// with. Both fighters can lose in the same round, and then both are named, fighter 1 first.
TEST(FightLog, EndsWithTheLoserOrAtTheRoundLimit) {
    struct Case {
        std::vector<std::string_view> args;
        std::size_t rounds;
        std::string ending;
    } cases[] = {
        // Nobody can be wounded: the limit ends it.
        {{"--verlauf", "--rundenlimit", "5"}, 5, "Kein Ende nach 5 Runden (Rundenlimit).\n"},
        // Already down before the first round: that round still runs.
        {{"--verlauf", "--jetzt-lp2", "2"}, 1, "Kampfende nach 1 Runde:\nKämpfer 2 hat verloren\n"},
        {{"--verlauf", "--lp1", "-7", "--lp2", "0"},
         1,
         "Kampfende nach 1 Runde:\nKämpfer 1 hat verloren\nKämpfer 2 hat verloren\n"},
    };
    for (const Case& c : cases) {
        const ForecastOptions options = parsed(c.args);
        const FightLog log = playFightLog(options.fight, Dice(options.seed), options.roundLimit);
        EXPECT_EQ(log.rounds.size(), c.rounds);
        std::ostringstream out;
        writeFightLog(out, options, log);
        const std::string text = out.str();
        // The sizes are unsigned: with a text shorter than the ending, the subtraction below would
        // wrap to a huge position and substr would throw.
        ASSERT_GE(text.size(), c.ending.size());
        EXPECT_EQ(text.substr(text.size() - c.ending.size()), c.ending);
    }
}

} // namespace
} // namespace kampf
