#include "engine/dice.h"
#include "tools/kampfprognose/options.h"
#include "tools/kampfprognose/run.h"

#include <cstdio>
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

    const ProgramRun help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Aufruf: kampfprognose", 0), 0U) << help.output;

    const ProgramRun odds = runProgram("--json --angriff1 15 --schaden1 1W6 --lp2 4");
    EXPECT_EQ(odds.status, 0);
    EXPECT_EQ(odds.output.rfind("{\"nur1verliert\":", 0), 0U) << odds.output;
}

} // namespace
} // namespace kampf
