/*
 * Checks the command line of kampfprognose at three depths: parse() for the options alone,
 * runForecast() for streams and exit status within the process, and runProgram() for the built
 * binary in a shell. Tables pair arguments with the value or the German message expected; the bad
 * inputs go through the first two depths, so both have to agree on the text. Tests with a fight
 * file fill a SavedFight, write it with writeFightFile() and read it back through --datei. They
 * then compare the result with the state they saved or with rounds the engine plays on from it.
 */
#include "tools/kampfprognose/options.h"

#include "engine/dice.h"
#include "engine/round.h"
#include "fightfile/fight_file.h"
#include "kampf_version.h"
#include "tests/support/temporary_folder.h"
#include "tools/kampfprognose/fight_log.h"
#include "tools/kampfprognose/run.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kampf {
namespace {

// The result holds either the options or the error. The 4 is the thread count used when --threads
// is not given; it is fixed here so that the expected value does not depend on the machine.
std::variant<ForecastOptions, OptionError> parse(std::vector<std::string_view> args) {
    return parseForecastOptions(args, 4);
}

TEST(ForecastOptions, WithoutArgumentsBothFightersAreUntouchedPanels) {
    const auto result = parse({});
    ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result));
    const ForecastOptions& options = std::get<ForecastOptions>(result);
    EXPECT_EQ(options.mode, ForecastMode::Odds);
    EXPECT_EQ(options.seed, Dice::kStartState);
    EXPECT_EQ(options.threads, 4U);
    for (const FighterSetup& f : options.fight.fighters) {
        const FighterState& v = f.values;
        // LP and AP start at 15, attack and defence at 10, the three attributes at 70, armour and
        // damage at 0. Other cases in this file lean on these: Skhallanta is refused for a
        // Geschick of 70 that no argument set.
        EXPECT_EQ(std::vector<std::int32_t>({v.lp, v.ap, v.attackValue, v.defenceValue, v.strength,
                                             v.dexterity, v.agility, v.armour, v.damage}),
                  std::vector<std::int32_t>({15, 15, 10, 10, 70, 70, 70, 0, 0}));
        EXPECT_EQ(f.damageText, "0");
    }
}

TEST(ForecastOptions, NumbersAreReadAsTheWindowReadsThem) {
    // Covers both spellings, "--lp1=12" and "--ap2" with a separate value, and both ends of the
    // 32-bit range. A space in front of a number is accepted; kBadInputs has the refused
    // counterpart, a space after it.
    const auto result = parse({"--lp1=12", "--ap2", " -5", "--angriff1", "2147483647", "--abwehr2",
                               "-2147483648", "--jetzt-lp2", "9", "--schaden2", "2x(2W6-3)",
                               "--simulieren", "10", "--seed", "18446744073709551615"});
    ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result));
    const ForecastOptions& options = std::get<ForecastOptions>(result);
    EXPECT_EQ(options.mode, ForecastMode::Simulation);
    EXPECT_EQ(options.fight.fighters[0].values.lp, 12);
    EXPECT_EQ(options.fight.fighters[1].values.ap, -5);
    EXPECT_EQ(options.fight.fighters[0].values.attackValue, 2147483647);
    // Written as a difference because 2147483648 does not fit into an int, so the minus would be
    // applied to a wider type.
    EXPECT_EQ(options.fight.fighters[1].values.defenceValue, -2147483647 - 1);
    // --jetzt-lp2 changes the LP the fight starts from, here to 9, while the entered LP keep their
    // default of 15.
    EXPECT_EQ(options.enteredLp[1], 15);
    EXPECT_EQ(options.fight.fighters[1].values.lp, 9);
    EXPECT_EQ(options.fight.fighters[1].damageText, "2x(2W6-3)");
    EXPECT_EQ(options.fights, 10U);
    // The largest unsigned 64-bit number, 2^64 - 1, so the seed cannot have gone through a signed
    // type.
    EXPECT_EQ(options.seed, 18446744073709551615ULL);
    EXPECT_EQ(options.roundLimit, 10000);
}

TEST(ForecastOptions, WeaponsGoThroughTheWeaponCheckAndTheirModes) {
    // code1 and code2 are the damage codes expected for the two fighters; "0" belongs to the one
    // without a weapon. A weapon is found whatever the case of its letters, with its code
    // attached, or by the beginning of its name, as "Anderthalb" is. A mode can be given by its
    // name, by its code or by both. For the Lanze, "Sturmangriff" is an exact name and gives
    // 2W6+2, although "Sturmangriff zu Pferd" begins the same way.
    struct Case {
        std::vector<std::string_view> args;
        std::string code1;
        std::string code2;
    } cases[] = {
        {{"--waffe1", "Langschwert"}, "1W6+1", "0"},
        {{"--waffe1", "kurzschwert (1W6)"}, "1W6", "0"},
        // The minimum itself passes; an attribute the row does not test is not looked at.
        {{"--waffe1", "Fuchtel", "--st1", "61", "--gs1", "31"}, "1W6+1", "0"},
        {{"--waffe2", "Handaxt", "--st2", "11", "--gs2", "-100"}, "0", "1W6"},
        // Stärke given after the weapon still counts, as the window reads all fields first.
        {{"--waffe1", "Streitaxt", "--st1", "61", "--gs1", "11"}, "1W6+1", "0"},
        {{"--waffe2", "Anderthalb", "--modus2", "zweihändig"}, "0", "1W6+2"},
        {{"--waffe1", "Lanze", "--modus1", "Sturmangriff"}, "2W6+2", "0"},
        {{"--waffe1", "Lanze", "--modus1", "3W6+3"}, "3W6+3", "0"},
        {{"--waffe1", "Stielhammer", "--modus1", "normal"}, "2W6", "0"},
        {{"--waffe2", "Glefe", "--modus2", "Sturmmangriff stechend (1W6+2)"}, "0", "1W6+2"},
        {{"--waffe1", "Glefe", "--modus1", "1W6+2"}, "1W6+2", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args[0]) + " " + std::string(c.args[1]));
        const auto result = parse(c.args);
        // The text after << is evaluated only when the check fails, and then the variant does hold
        // an OptionError. Evaluated at any other time, std::get would throw.
        ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result))
            << std::get<OptionError>(result).message;
        const ForecastOptions& options = std::get<ForecastOptions>(result);
        EXPECT_EQ(options.fight.fighters[0].damageText, c.code1);
        EXPECT_EQ(options.fight.fighters[1].damageText, c.code2);
    }
}

// `message` is the bare text of the error; the program's name in front and the hint about --help
// are added when runForecast() prints it.
struct BadInput {
    std::vector<std::string_view> args;
    std::string message;
};

// Limits are tried one step outside: 11 for an armour of at most 10, 60 for a Stärke of at least
// 61. Only beginnings of names count, so "Säbel" does not find the Krummsäbel, while "Speer"
// begins two weapons and is refused. "Sturmangriff " with its space is no exact name and begins
// both "Sturmangriff (2W6+2)" and "Sturmangriff zu Pferd (3W6+3)". The exact range is applied to
// the LP the fight starts from: with --lp2 5000 and --jetzt-lp2 -1000001, only the second is
// named.
const std::vector<BadInput> kBadInputs{
    {{"--kaempfer", "2"}, "--kaempfer gilt nur mit --waffenvergleich"},
    {{"--waffenvergleich", "--kaempfer", "3"},
     "--kaempfer: Der Kämpfer muss zwischen 1 und 2 liegen, nicht 3"},
    {{"--waffenvergleich", "--verlauf"}, "--waffenvergleich und --verlauf schließen einander aus"},
    {{"--waffenvergleich", "--simulieren", "10"},
     "--waffenvergleich und --simulieren schließen einander aus"},
    {{"--waffenvergleich", "--kaempfer", "2", "--jetzt-lp2", "1001"},
     "--jetzt-lp2: die exakte Rechnung geht für LP von -1000000 bis 1000, nicht 1001 "
     "(--simulieren geht immer)"},
    {{"--lp1", "abc"}, "--lp1: 'abc' ist kein gültiger Integerwert"},
    {{"--lp2", "15 "}, "--lp2: '15 ' ist kein gültiger Integerwert"},
    {{"--angriff2", "2147483648"}, "--angriff2: '2147483648' ist kein gültiger Integerwert"},
    {{"--abwehr1="}, "--abwehr1: '' ist kein gültiger Integerwert"},
    {{"--st1", "+-3"}, "--st1: '+-3' ist kein gültiger Integerwert"},
    {{"--rk1", "11"}, "--rk1: Der Rüstungsschutz muss zwischen 0 und 10 liegen, nicht 11"},
    {{"--rk2", "-1"}, "--rk2: Der Rüstungsschutz muss zwischen 0 und 10 liegen, nicht -1"},
    {{"--schaden1", "1w6"},
     "--schaden1: '1w6' ist kein Schadenscode; möglich sind 0 (keine Waffe), 1W6-3, 1W6-2, "
     "1W6-1, 1W6, 1W6+1, 1W6+2, 1W6+3, 2W6-4, 2W6-2, 2W6-1, 2W6, 2W6+1, 2W6+2, 2W6+3, 3W6, "
     "3W6+3, 4W6-3, 4W6, 2x(2W6-3)"},
    {{"--waffe1", "Fuchtel", "--st1", "60", "--gs1", "31"},
     "--waffe1: Fuchtel (1W6+1): Sie haben nicht die erforderlichen Basiseigenschaften (Stärke "
     "mindestens 61, nicht 60)"},
    {{"--waffe2", "Skhallanta"},
     "--waffe2: Skhallanta (2x(2W6-3)): Sie haben nicht die erforderlichen Basiseigenschaften "
     "(Geschick mindestens 81, nicht 70)"},
    {{"--waffe1", "Faustkampf", "--st1", "100", "--gs1", "100"},
     "--waffe1: Faustkampf (1W6-4): Es tut mir leid, aber dieser Modus steht zur Zeit noch "
     "nicht zur Verfügung. Wir arbeiten daran."},
    {{"--waffe1", "Speer"},
     "--waffe1: 'Speer' ist mehrdeutig: Speer, leicher (1W6-1), Speerschleuder (1W6)"},
    {{"--waffe2", "Säbel"}, "--waffe2: keine Waffe heißt 'Säbel' oder beginnt so"},
    {{"--waffe1", "Krummsäbel"},
     "--waffe1: Krummsäbel (1W6/1W6+1) hat mehrere Angriffsarten; bitte mit --modus1 eine "
     "wählen: normal (1W6), reitend (1W6+1)"},
    {{"--waffe1", "Lanze", "--modus1", "zu Pferd"},
     "--modus1: 'zu Pferd' ist keine Angriffsart von Lanze; möglich sind normal (1W6), "
     "Sturmangriff (2W6+2), Sturmangriff zu Pferd (3W6+3)"},
    {{"--waffe1", "Lanze", "--modus1", "Sturmangriff "},
     "--modus1: 'Sturmangriff ' ist mehrdeutig; möglich sind normal (1W6), Sturmangriff "
     "(2W6+2), Sturmangriff zu Pferd (3W6+3)"},
    {{"--waffe1", "Dolch", "--modus1", "normal"},
     "--modus1 gilt nur für eine Waffe mit mehreren Angriffsarten"},
    {{"--schaden2", "1W6", "--modus2", "normal"},
     "--modus2 gilt nur für eine Waffe mit mehreren Angriffsarten (--waffe2)"},
    {{"--waffe1", "Dolch", "--schaden1", "1W6"}, "--waffe1 und --schaden1 schließen einander aus"},
    {{"--foo"}, "unbekannte Option '--foo'"},
    {{"--lp3", "5"}, "unbekannte Option '--lp3'"},
    {{"--lp1"}, "--lp1: Wert fehlt"},
    {{"Langschwert"}, "unerwartetes Argument 'Langschwert'"},
    {{"--json=ja"}, "--json erwartet keinen Wert"},
    {{"--simulieren", "10", "--verlauf"}, "--verlauf und --simulieren schließen einander aus"},
    {{"--simulieren", "0"},
     "--simulieren: Die Zahl der Kämpfe muss zwischen 1 und 1000000000 liegen, nicht 0"},
    {{"--threads", "x"}, "--threads: 'x' ist kein gültiger Integerwert"},
    {{"--rundenlimit", "1000001"},
     "--rundenlimit: Das Rundenlimit muss zwischen 1 und 1000000 liegen, nicht 1000001"},
    {{"--seed", "-1"}, "--seed: '-1' ist kein gültiger Startwert (0 bis 18446744073709551615)"},
    {{"--lp1", "1001"},
     "--lp1: die exakte Rechnung geht für LP von -1000000 bis 1000, nicht 1001 (--simulieren "
     "geht immer)"},
    {{"--lp2", "5000", "--jetzt-lp2", "-1000001"},
     "--jetzt-lp2: die exakte Rechnung geht für LP von -1000000 bis 1000, nicht -1000001 "
     "(--simulieren geht immer)"},
};

TEST(ForecastOptions, BadInputNamesTheOptionAndEndsWithStatusTwo) {
    for (const BadInput& bad : kBadInputs) {
        SCOPED_TRACE(bad.message);
        const auto result = parse(bad.args);
        ASSERT_TRUE(std::holds_alternative<OptionError>(result));
        EXPECT_EQ(std::get<OptionError>(result).message, bad.message);

        std::ostringstream out;
        std::ostringstream err;
        // The same arguments go through the whole run: status 2, an empty standard output and the
        // message on the error stream alone.
        EXPECT_EQ(runForecast(bad.args, out, err, false), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "kampfprognose: " + bad.message + "\nHilfe: kampfprognose --help\n");
    }
}

TEST(ForecastOptions, BeyondTheExactRangeASimulationStillRuns) {
    std::ostringstream out;
    std::ostringstream err;
    // 5000 LP are beyond the 1000 that the exact calculation takes; kBadInputs shows --lp1 1001
    // refused without --simulieren. With it, a sentence takes the place of the exact result, and
    // the run succeeds.
    const std::vector<std::string_view> args{
        "--lp1",      "5000", "--simulieren", "3",   "--angriff1",    "15", "--angriff2", "15",
        "--schaden1", "3W6",  "--schaden2",   "3W6", "--rundenlimit", "100"};
    EXPECT_EQ(runForecast(args, out, err, false), 0);
    EXPECT_NE(out.str().find("Keine genaue Rechnung"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
}

// The real program, started as a user starts it.
struct ProgramRun {
    // Stays -1 when the pipe cannot be opened, and is set to it when the command did not exit
    // normally. No real exit status is negative, so the two cannot be confused.
    int status = -1;
    std::string output;
};

ProgramRun runProgram(const std::string& arguments) {
    // popen() reads one stream only, so the error output is led into it as well. The shell splits
    // and expands the arguments, so a caller has to quote whatever should stay together.
    const std::string command = std::string(KAMPFPROGNOSE_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run;
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    // fread() returns 0 at the end of the output. The pipe is emptied before pclose(), since a
    // program with more to write than the pipe holds would otherwise not get it all out.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int raw = pclose(pipe);
    // pclose() returns a wait status, not the exit code: on Linux, exit code 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

TEST(KampfprognoseProgram, ExitStatusAndStreams) {
    const ProgramRun bad = runProgram("--rk1 12");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.output, "kampfprognose: --rk1: Der Rüstungsschutz muss zwischen 0 und 10 "
                          "liegen, nicht 12\nHilfe: kampfprognose --help\n");

    // Help wins over a mistake elsewhere on the line.
    const ProgramRun help = runProgram("--rk1 99 --help");
    EXPECT_EQ(help.status, 0);
    // rfind() with position 0 can only match at the very start, so 0 means "begins with". The same
    // test is used for the other outputs and messages of which only the beginning is fixed.
    EXPECT_EQ(help.output.rfind("Aufruf: kampfprognose", 0), 0U) << help.output;

    const ProgramRun version = runProgram("--rk1 99 --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "kampfprognose " + std::string(kVersion) + "\n");

    const ProgramRun odds = runProgram("--json --angriff1 15 --schaden1 1W6 --lp2 4");
    EXPECT_EQ(odds.status, 0);
    // Both streams are in this output, so nothing may have been printed ahead of the JSON, not
    // even a warning.
    EXPECT_EQ(odds.output.rfind("{\"nur1verliert\":", 0), 0U) << odds.output;
}

// A saved fight in a folder of its own; removed with the object.
struct FightFileOnDisk {
    explicit FightFileOnDisk(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before anyone reads it. Binary mode writes the text byte for byte.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Has to stay above `path`: members are initialised in the order they are declared, and `path`
    // is made from the folder.
    test::TemporaryFolder folder;
    std::string path = folder.file("kampfprognose_test.kampf");
};

TEST(ForecastOptions, AFightFileGivesBothFightersAndOtherOptionsOverrideSingleValues) {
    SavedFight saved;
    saved.roundLineBeforeFight = "Es ist die 0 Runde des Kampfes.";
    saved.panels[0].damageText = "3W6+3";
    saved.panels[1].damageText = "0";
    // LP come first in both lists: 9 and 12 are what the fighters have left after the saved round.
    saved.session.fighter1 = {9, 4, 18, 10, 0, 0, 70, 70, 70, 1, 6, 0, 0};
    saved.session.fighter2 = {12, 15, 17, 3, 0, 0, 70, 70, 70, 0, 2, 0, 0};
    saved.session.roundCount = 1;
    // The state before the round, in which the fighters still had 15 and 20 LP. The history needs
    // it because the session holds only what is left.
    CombatSession start = saved.session;
    start.fighter1.lp = 15;
    start.fighter2.lp = 20;
    saved.history.record({start, 1, saved.session, {}, {}});
    const FightFileOnDisk file(writeFightFile(saved));

    const auto result = parse({"--datei", file.path, "--angriff2", "5", "--jetzt-lp1", "8"});
    ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result))
        << std::get<OptionError>(result).message;
    const ForecastOptions& options = std::get<ForecastOptions>(result);
    // Built from the saved fighters with just the two overridden values changed, so the comparison
    // also shows that no other value was touched.
    FighterState expected1 = saved.session.fighter1;
    expected1.lp = 8;
    FighterState expected2 = saved.session.fighter2;
    expected2.attackValue = 5;
    EXPECT_EQ(options.fight.fighters[0].values, expected1);
    EXPECT_EQ(options.fight.fighters[1].values, expected2);
    // The entered LP come from the start of the file's first round, not from its current state,
    // and --jetzt-lp1 leaves them alone.
    EXPECT_EQ(options.enteredLp, (std::array<std::int32_t, 2>{15, 20}));
    EXPECT_EQ(options.currentLp[1], 12);
    EXPECT_EQ(options.fight.fighters[0].damageText, "3W6+3");
    EXPECT_EQ(options.fight.fighters[1].damageText, "0");
    EXPECT_EQ(options.roundsPlayed, 1);

    // A weapon given on the command line replaces the file's.
    const auto armed = parse({"--datei=" + file.path, "--waffe2", "Dolch"});
    ASSERT_TRUE(std::holds_alternative<ForecastOptions>(armed));
    EXPECT_EQ(std::get<ForecastOptions>(armed).fight.fighters[1].damageText, "1W6-1");
}

TEST(ForecastOptions, AFightFileLogPlaysOnWithTheFilesDiceAndRoundNumbers) {
    // Three rounds played as the window plays them, then saved; the window's next rounds are
    // the engine's rounds from the saved fight and generator.
    SavedFight saved;
    saved.roundLineBeforeFight = "Es ist die 0 Runde des Kampfes.";
    saved.panels[0].damageText = "1W6+1";
    saved.panels[0].weaponIndex = 6; // the Langschwert
    saved.panels[1].damageText = "3W6+3";
    saved.panels[1].weaponIndex = 12; // the Lanze, its third mode chosen
    // Modes count from zero, so 2 is the third one, "Sturmangriff zu Pferd" with 3W6+3. It has to
    // fit the damage text above.
    saved.panels[1].modeChoices[1] = 2;
    saved.session.fighter1 = {30, 30, 14, 9, 0, 0, 70, 70, 70, 2, 0, 0, 0};
    saved.session.fighter2 = {30, 30, 12, 10, 0, 0, 70, 70, 70, 3, 0, 0, 0};
    Dice dice(Dice::kStartState);
    for (int round = 0; round < 3; ++round) {
        // Session and generator state are copied before the round is played, because
        // playGeneratedRound() changes both in place. `after` is filled once it has returned.
        PlayedRound played{saved.session, dice.state(), {}, {}, {}};
        played.draw = playGeneratedRound(saved.session, dice, "1W6+1", "3W6+3");
        played.after = saved.session;
        saved.history.record(played);
    }
    // The generator as three rounds have left it. The forecast has to take it as its seed, or its
    // fourth round would roll other dice than the window's.
    saved.diceState = dice.state();
    const FightFileOnDisk file(writeFightFile(saved));

    const auto result = parse({"--datei", file.path, "--verlauf"});
    ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result))
        << std::get<OptionError>(result).message;
    const ForecastOptions& options = std::get<ForecastOptions>(result);
    EXPECT_EQ(options.seed, saved.diceState);
    EXPECT_EQ(options.weaponLabels[0], "Langschwert (1W6+1)");
    EXPECT_EQ(options.weaponLabels[1], "Lanze, Sturmangriff zu Pferd (3W6+3)");
    const FightLog log =
        playFightLog(options.fight, Dice(options.seed), options.roundLimit, options.startSession);
    // front() and back() are used further down and need at least one round.
    ASSERT_FALSE(log.rounds.empty());
    // Plays on with the same `dice` object, whose state is the one saved, so each logged round has
    // an engine round to match.
    CombatSession window = saved.session;
    for (const LoggedRound& round : log.rounds) {
        resolveRound(window, dice, "1W6+1", "3W6+3");
        ASSERT_EQ(round.after, window) << "round " << window.roundCount;
    }
    // Three rounds are in the file, so the first new one is number 4.
    EXPECT_EQ(log.rounds.front().after.roundCount, 4);

    // Through the program: the rounds are numbered on from the file's, and the weapon is named.
    std::ostringstream out;
    std::ostringstream err;
    const std::string path = file.path;
    const std::vector<std::string_view> args{"--datei", path, "--verlauf"};
    ASSERT_EQ(runForecast(args, out, err, false), 0) << err.str();
    // The file's own rounds come first, then the fight plays on from round 4.
    const std::size_t playedOn = out.str().find("Kampfverlauf, Startwert");
    ASSERT_NE(playedOn, std::string::npos) << out.str();
    EXPECT_LT(out.str().find("Gespielte Runden aus der Datei\n\nRunde 1\n"), playedOn);
    const std::string onwards = out.str().substr(playedOn);
    // The newline belongs to the search: without it, "Runde 1" would also be found in "Runde 10".
    EXPECT_NE(onwards.find("Runde 4\n"), std::string::npos) << out.str();
    EXPECT_EQ(onwards.find("Runde 1\n"), std::string::npos) << out.str();
    EXPECT_EQ(onwards.find("Runde 3\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Lanze, Sturmangriff zu Pferd (3W6+3)"), std::string::npos);
    // The round number counts the file's rounds too, the second number only the new ones: five
    // further rounds would end in round 8. The text breaks off at "Runde", which fits both the
    // singular and the plural.
    EXPECT_NE(out.str().find("Kampfende in Runde " +
                             std::to_string(log.rounds.back().after.roundCount) + ", nach " +
                             std::to_string(log.rounds.size()) + " weiteren Runde"),
              std::string::npos)
        << out.str();
    // --seed still chooses other dice.
    const auto reseeded = parse({"--datei", file.path, "--verlauf", "--seed", "5"});
    EXPECT_EQ(std::get<ForecastOptions>(reseeded).seed, 5U);
}

TEST(ForecastOptions, AnArmourIsTakenByItsListItemAsAWeaponIsByItsName) {
    struct Case {
        // A case with an `error` has to fail, and its armour1 is not looked at; an empty `error`
        // means that parsing succeeds. The message is compared by its beginning, so a long list of
        // choices can be cut short.
        std::vector<std::string_view> args;
        std::int32_t armour1;
        std::string error;
    };
    // The value is the item's place in the list, counted from Ohne Rüstung as 0: Kettenrüstung is
    // 3 and Ritterrüstung 6. As with weapons, the case of the letters does not matter and a
    // beginning is enough. --ruestung2 and --rk1 go together because they concern different
    // fighters; for the same fighter they exclude each other.
    const std::vector<Case> cases{
        {{"--ruestung1", "Kettenrüstung"}, 3, ""},
        {{"--ruestung1=ritter"}, 6, ""},
        {{"--ruestung1", "Ohne Rüstung"}, 0, ""},
        {{"--ruestung2", "Voll", "--rk1", "4"}, 4, ""},
        {{"--ruestung1", "Drachenhaut"},
         0,
         "--ruestung1: 'Drachenhaut' ist keine Rüstklasse; möglich sind Ohne Rüstung, "
         "Textilrüstung, Lederrüstung, Kettenrüstung, Plattenrüstung, Vollrüstung, "
         "Ritterrüstung"},
        {{"--ruestung1", ""}, 0, "--ruestung1: '' ist keine Rüstklasse; möglich sind Ohne"},
        {{"--ruestung1", "Leder", "--rk1", "2"}, 0, "--ruestung1 und --rk1 schließen einander aus"},
    };
    for (const Case& c : cases) {
        // A value joined on with '=' leaves a single argument, so the second may not be there.
        SCOPED_TRACE(std::string(c.args[0]) + " " +
                     std::string(c.args.size() > 1 ? c.args[1] : ""));
        const auto result = parse(c.args);
        if (!c.error.empty()) {
            ASSERT_TRUE(std::holds_alternative<OptionError>(result));
            EXPECT_EQ(std::get<OptionError>(result).message.rfind(c.error, 0), 0U)
                << std::get<OptionError>(result).message;
            // The variant holds no options in this case, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result))
            << std::get<OptionError>(result).message;
        EXPECT_EQ(std::get<ForecastOptions>(result).fight.fighters[0].values.armour, c.armour1);
    }
    // The table looks only at fighter 1, so the armour of fighter 2 is checked here.
    EXPECT_EQ(
        std::get<ForecastOptions>(parse({"--ruestung2", "Voll"})).fight.fighters[1].values.armour,
        5);
}

TEST(ForecastOptions, ABadOrMissingFightFileNamesTheFileAndTheFault) {
    // Valid JSON with a format and a version but no fighters, so the first fault named is the
    // missing field. The message puts the option and the path in front of it.
    const FightFileOnDisk file("{\"format\": \"Kampfgenerator-Kampf\", \"version\": 7}");
    const auto bad = parse({"--datei", file.path});
    ASSERT_TRUE(std::holds_alternative<OptionError>(bad));
    EXPECT_EQ(std::get<OptionError>(bad).message,
              "--datei: '" + file.path + "': Das Feld „kaempfer1“ fehlt.");
    const auto missing = parse({"--datei", "/kein/ordner/kampf.kampf"});
    ASSERT_TRUE(std::holds_alternative<OptionError>(missing));
    EXPECT_EQ(std::get<OptionError>(missing).message,
              "--datei: '/kein/ordner/kampf.kampf' lässt sich nicht lesen");
}

TEST(ForecastOptions, TheLogOfAFileShowsItsRoundsAndMarksThoseFromTheTable) {
    SavedFight saved;
    saved.roundLineBeforeFight = "Es ist die 0 Runde des Kampfes.";
    saved.panels[0].damageText = "2W6";
    saved.panels[1].damageText = "1W6";
    CombatSession session;
    session.fighter1 = {30, 30, 14, 9, 0, 0, 70, 70, 70, 1, 0, 0, 0};
    session.fighter2 = {30, 30, 13, 8, 0, 0, 70, 70, 70, 0, 0, 0, 0};
    Dice dice;
    for (int round = 0; round < 2; ++round) {
        // As in the test above, the state before the round is kept first, since both ways of
        // playing change `session` in place.
        PlayedRound played{session, dice.state(), {}, {}, {}};
        if (round == 1) {
            // 2W6 against 1W6 needs three damage dice and four further throws, seven faces in all.
            // If they were refused, std::get would throw here and the test would fail.
            played.draw = std::get<RoundDraw>(
                readTableFaces("2W6", "1W6", {"6", "6", "4", "20", "1", "2", "19"}));
            playTableRound(session, played.draw);
        } else {
            played.draw = playGeneratedRound(session, dice, "2W6", "1W6");
        }
        played.after = session;
        saved.history.record(played);
    }
    saved.session = session;
    // The table round takes no dice from the generator, so this is still the state that the first
    // round left.
    saved.diceState = dice.state();
    const FightFileOnDisk file(writeFightFile(saved));

    const ProgramRun text = runProgram("--datei " + file.path + " --verlauf");
    EXPECT_EQ(text.status, 0) << text.output;
    const std::size_t fileRounds = text.output.find("Gespielte Runden aus der Datei\n\nRunde 1\n");
    const std::size_t tableRound = text.output.find("Runde 2 (Würfel vom Tisch)\n");
    const std::size_t newLog = text.output.find("Kampfverlauf, Startwert");
    EXPECT_EQ(fileRounds, 0U) << text.output;
    EXPECT_LT(fileRounds, tableRound);
    EXPECT_LT(tableRound, newLog);
    // npos is larger than any position, so the comparison above would also pass if the new log
    // were missing. This check rules that out.
    EXPECT_NE(newLog, std::string::npos);

    const ProgramRun json = runProgram("--datei " + file.path + " --verlauf --json");
    EXPECT_EQ(json.status, 0) << json.output;
    // The file holds one round of each kind, so both values of the mark have to appear.
    EXPECT_NE(json.output.find("\"tisch\":false"), std::string::npos) << json.output;
    EXPECT_NE(json.output.find("\"tisch\":true"), std::string::npos);
}

} // namespace
} // namespace kampf
