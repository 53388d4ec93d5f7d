#include "tools/kampfprognose/options.h"

#include "engine/dice.h"
#include "fightfile/fight_file.h"
#include "kampf_version.h"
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
        EXPECT_EQ(std::vector<std::int32_t>({v.lp, v.ap, v.attackValue, v.defenceValue, v.strength,
                                             v.dexterity, v.agility, v.armour, v.damage}),
                  std::vector<std::int32_t>({15, 15, 10, 10, 70, 70, 70, 0, 0}));
        EXPECT_EQ(f.damageText, "0");
    }
}

TEST(ForecastOptions, NumbersAreReadAsTheWindowReadsThem) {
    const auto result = parse({"--lp1=12", "--ap2", " -5", "--angriff1", "2147483647", "--abwehr2",
                               "-2147483648", "--jetzt-lp2", "9", "--schaden2", "2x(2W6-3)",
                               "--simulieren", "10", "--seed", "18446744073709551615"});
    ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result));
    const ForecastOptions& options = std::get<ForecastOptions>(result);
    EXPECT_EQ(options.mode, ForecastMode::Simulation);
    EXPECT_EQ(options.fight.fighters[0].values.lp, 12);
    EXPECT_EQ(options.fight.fighters[1].values.ap, -5);
    EXPECT_EQ(options.fight.fighters[0].values.attackValue, 2147483647);
    EXPECT_EQ(options.fight.fighters[1].values.defenceValue, -2147483647 - 1);
    EXPECT_EQ(options.enteredLp[1], 15);
    EXPECT_EQ(options.fight.fighters[1].values.lp, 9);
    EXPECT_EQ(options.fight.fighters[1].damageText, "2x(2W6-3)");
    EXPECT_EQ(options.fights, 10U);
    EXPECT_EQ(options.seed, 18446744073709551615ULL);
    EXPECT_EQ(options.roundLimit, 10000);
}

TEST(ForecastOptions, WeaponsGoThroughTheWeaponCheckAndTheirModes) {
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
        ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result))
            << std::get<OptionError>(result).message;
        const ForecastOptions& options = std::get<ForecastOptions>(result);
        EXPECT_EQ(options.fight.fighters[0].damageText, c.code1);
        EXPECT_EQ(options.fight.fighters[1].damageText, c.code2);
    }
}

struct BadInput {
    std::vector<std::string_view> args;
    std::string message;
};

const std::vector<BadInput> kBadInputs{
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
        EXPECT_EQ(runForecast(bad.args, out, err, false), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "kampfprognose: " + bad.message + "\nHilfe: kampfprognose --help\n");
    }
}

TEST(ForecastOptions, BeyondTheExactRangeASimulationStillRuns) {
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> args{
        "--lp1",      "5000", "--simulieren", "3",   "--angriff1",    "15", "--angriff2", "15",
        "--schaden1", "3W6",  "--schaden2",   "3W6", "--rundenlimit", "100"};
    EXPECT_EQ(runForecast(args, out, err, false), 0);
    EXPECT_NE(out.str().find("Keine genaue Rechnung"), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
}

// The real program, started as a user starts it.
struct ProgramRun {
    int status = -1;
    std::string output;
};

ProgramRun runProgram(const std::string& arguments) {
    const std::string command = std::string(KAMPFPROGNOSE_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run;
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int raw = pclose(pipe);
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
    EXPECT_EQ(help.output.rfind("Aufruf: kampfprognose", 0), 0U) << help.output;

    const ProgramRun version = runProgram("--rk1 99 --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "kampfprognose " + std::string(kVersion) + "\n");

    const ProgramRun odds = runProgram("--json --angriff1 15 --schaden1 1W6 --lp2 4");
    EXPECT_EQ(odds.status, 0);
    EXPECT_EQ(odds.output.rfind("{\"nur1verliert\":", 0), 0U) << odds.output;
}

// A saved fight in a file of its own; removed with the object.
struct FightFileOnDisk {
    explicit FightFileOnDisk(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~FightFileOnDisk() { std::remove(path.c_str()); }
    std::string path = ::testing::TempDir() + "kampfprognose_test.kampf";
};

TEST(ForecastOptions, AFightFileGivesBothFightersAndOtherOptionsOverrideSingleValues) {
    SavedFight saved;
    saved.roundLineBeforeFight = "Es ist die 0 Runde des Kampfes.";
    saved.panels[0].damageText = "3W6+3";
    saved.panels[1].damageText = "0";
    saved.session.fighter1 = {9, 4, 18, 10, 0, 0, 70, 70, 70, 1, 6, 0, 0};
    saved.session.fighter2 = {12, 15, 17, 3, 0, 0, 70, 70, 70, 0, 2, 0, 0};
    saved.session.roundCount = 1;
    CombatSession start = saved.session;
    start.fighter1.lp = 15;
    start.fighter2.lp = 20;
    saved.history.record({start, 1, saved.session});
    const FightFileOnDisk file(writeFightFile(saved));

    const auto result = parse({"--datei", file.path, "--angriff2", "5", "--jetzt-lp1", "8"});
    ASSERT_TRUE(std::holds_alternative<ForecastOptions>(result))
        << std::get<OptionError>(result).message;
    const ForecastOptions& options = std::get<ForecastOptions>(result);
    FighterState expected1 = saved.session.fighter1;
    expected1.lp = 8;
    FighterState expected2 = saved.session.fighter2;
    expected2.attackValue = 5;
    EXPECT_EQ(options.fight.fighters[0].values, expected1);
    EXPECT_EQ(options.fight.fighters[1].values, expected2);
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

TEST(ForecastOptions, ABadOrMissingFightFileNamesTheFileAndTheFault) {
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

} // namespace
} // namespace kampf
